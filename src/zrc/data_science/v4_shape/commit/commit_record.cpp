#include "zrc/data_science/v4_shape/commit/commit_record.hpp"

#include "json/schema.hpp"

namespace zrc::data_science::v4_shape::commit {

namespace {

template <class C>
constexpr auto add_computation_record(std::string_view name) {
    return json::record(name, json::field("node", &C::node), json::field("analysts", &C::analysts),
                        json::field("enclaveSpecifications", &C::enclaveSpecifications));
}

template <class C>
constexpr auto commit_record() {
    return json::record<C>({}, json::field("id", &C::id), json::field("name", &C::name),
                           json::field("enclaveDataRoomId", &C::enclaveDataRoomId),
                           json::field("historyPin", &C::historyPin), json::field("kind", &C::kind));
}

using CommitFieldsV2 = CommitFields<shared::NodeV2>;
using CommitFieldsV6 = CommitFields<shared::NodeV6>;

}  // namespace

ZRC_JSON_DEFINE(AddComputationCommitV2, add_computation_record<AddComputationCommitV2>("AddComputationCommitV2"));
ZRC_JSON_DEFINE(AddComputationCommitV6, add_computation_record<AddComputationCommitV6>("AddComputationCommitV6"));

ZRC_JSON_DEFINE(DataScienceCommitKindV2, json::one_key_union("DataScienceCommitKindV2", json::newtype("addComputation")));
ZRC_JSON_DEFINE(DataScienceCommitKindV6, json::one_key_union("DataScienceCommitKindV6", json::newtype("addComputation")));

ZRC_JSON_DEFINE_FIELDS(CommitFieldsV2, commit_record<CommitFieldsV2>());
ZRC_JSON_DEFINE_FIELDS(CommitFieldsV6, commit_record<CommitFieldsV6>());

}  // namespace zrc::data_science::v4_shape::commit
