#pragma once
// The content of a v9 commit: one change to an interactive room, which in v9 and v10 always adds
// one computation. The record here carries no version name: each version's is Commit<Version>
// (shape.hpp).
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/json.hpp"
#include "zrc/data_science/shared/enclave_specification.hpp"
#include "zrc/data_science/v9_shape/shared/node.hpp"

namespace zrc::data_science::v9_shape::commit {

// The node to add, the users who may run it (analysts) and the enclave specifications it needs.
struct AddComputationCommitV9 {
    v9_shape::shared::NodeV9 node;
    std::vector<std::string> analysts;
    std::vector<data_science::shared::EnclaveSpecification> enclaveSpecifications;
    bool operator==(const AddComputationCommitV9&) const = default;
};
ZRC_JSON_TYPE(AddComputationCommitV9);

// {"addComputation": AddComputationCommitV9}.
struct DataScienceCommitKindV9 : std::variant<AddComputationCommitV9> {
    using variant::variant;
};
ZRC_JSON_TYPE(DataScienceCommitKindV9);

// The members of a commit, in their written order. The two identifiers are hex texts, kept
// exactly as read; the commit compile decodes them.
struct CommitFields {
    std::string id;
    std::string name;
    std::string enclaveDataRoomId;  // hex of the data room id bytes
    std::string historyPin;         // hex of the pin of the history the commit was made on
    DataScienceCommitKindV9 kind;
    bool operator==(const CommitFields&) const = default;
};

ZRC_JSON_FIELDS_TYPE(CommitFields);

}  // namespace zrc::data_science::v9_shape::commit
