#pragma once
// The content of a commit before v9: one change to an interactive room, which always adds one
// computation. Commits of v4 and v5 add a node of model V2, those of v6 to v8 a node of model V6;
// each version's record is Commit<Version>.
#include <string>
#include <variant>
#include <vector>

#include "json/json.hpp"
#include "zrc/data_science/shared/enclave_specification.hpp"
#include "zrc/data_science/shared/node_v2.hpp"
#include "zrc/data_science/shared/node_v6.hpp"
#include "zrc/data_science/v9_shape/shape.hpp"

namespace zrc::data_science::v4_shape::commit {

// The node to add, the users who may run it (analysts) and the enclave specifications it needs.
template <class Node>
struct AddComputationCommit {
    Node node;
    std::vector<std::string> analysts;
    std::vector<data_science::shared::EnclaveSpecification> enclaveSpecifications;
    bool operator==(const AddComputationCommit&) const = default;
};
using AddComputationCommitV2 = AddComputationCommit<shared::NodeV2>;
ZRC_JSON_TYPE(AddComputationCommitV2);
using AddComputationCommitV6 = AddComputationCommit<shared::NodeV6>;
ZRC_JSON_TYPE(AddComputationCommitV6);

// {"addComputation": AddComputationCommit}.
template <class Node>
struct CommitKind : std::variant<AddComputationCommit<Node>> {
    using std::variant<AddComputationCommit<Node>>::variant;
};
using DataScienceCommitKindV2 = CommitKind<shared::NodeV2>;
ZRC_JSON_TYPE(DataScienceCommitKindV2);
using DataScienceCommitKindV6 = CommitKind<shared::NodeV6>;
ZRC_JSON_TYPE(DataScienceCommitKindV6);

// The members of a commit, in their written order. The two identifiers are hex texts, kept
// exactly as read; the commit compile decodes them.
template <class Node>
struct CommitFields {
    std::string id;
    std::string name;
    std::string enclaveDataRoomId;  // hex of the data room id bytes
    std::string historyPin;         // hex of the pin of the history the commit was made on
    CommitKind<Node> kind;
    bool operator==(const CommitFields&) const = default;
};
ZRC_JSON_FIELDS_TYPE(CommitFields<shared::NodeV2>);
ZRC_JSON_FIELDS_TYPE(CommitFields<shared::NodeV6>);

// The commit of VERSION, under its name.
template <class Version>
struct Commit : json::Named<CommitFields<typename Version::Node>, Version, &v9_shape::RecordNames::commit> {};

}  // namespace zrc::data_science::v4_shape::commit
