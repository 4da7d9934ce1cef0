#include "zrc/data_science/v9/commit/commit_record.hpp"

#include "json/schema.hpp"

namespace zrc::data_science::v9::commit {

ZRC_JSON_DEFINE(AddComputationCommitV9,
                json::record("AddComputationCommitV9", json::field("node", &AddComputationCommitV9::node),
                             json::field("analysts", &AddComputationCommitV9::analysts),
                             json::field("enclaveSpecifications", &AddComputationCommitV9::enclaveSpecifications)));

ZRC_JSON_DEFINE(DataScienceCommitKindV9, json::one_key_union("DataScienceCommitKindV9", json::newtype("addComputation")));

namespace {

constexpr auto commit_record(std::string_view name) {
    return json::record<CommitFields>(name, json::field("id", &CommitFields::id), json::field("name", &CommitFields::name),
                                      json::field("enclaveDataRoomId", &CommitFields::enclaveDataRoomId),
                                      json::field("historyPin", &CommitFields::historyPin),
                                      json::field("kind", &CommitFields::kind));
}

}  // namespace

void read_commit_fields(json::Source& source, CommitFields& commit, std::string_view record_name) {
    json::read_schema(source, commit, commit_record(record_name));
}

void write_commit_fields(json::Writer& writer, const CommitFields& commit) {
    json::write_schema(writer, commit, commit_record({}));
}

}  // namespace zrc::data_science::v9::commit
