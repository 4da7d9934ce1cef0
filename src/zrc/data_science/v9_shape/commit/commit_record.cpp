#include "zrc/data_science/v9_shape/commit/commit_record.hpp"

#include "json/schema.hpp"

namespace zrc::data_science::v9_shape::commit {

ZRC_JSON_DEFINE(AddComputationCommitV9,
                json::record("AddComputationCommitV9", json::field("node", &AddComputationCommitV9::node),
                             json::field("analysts", &AddComputationCommitV9::analysts),
                             json::field("enclaveSpecifications", &AddComputationCommitV9::enclaveSpecifications)));

ZRC_JSON_DEFINE(DataScienceCommitKindV9, json::one_key_union("DataScienceCommitKindV9", json::newtype("addComputation")));

ZRC_JSON_DEFINE_FIELDS(CommitFields,
                       json::record<CommitFields>({}, json::field("id", &CommitFields::id),
                                                  json::field("name", &CommitFields::name),
                                                  json::field("enclaveDataRoomId", &CommitFields::enclaveDataRoomId),
                                                  json::field("historyPin", &CommitFields::historyPin),
                                                  json::field("kind", &CommitFields::kind)));

}  // namespace zrc::data_science::v9_shape::commit
