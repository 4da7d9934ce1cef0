#include "zrc/data_science/commit/commit.hpp"

#include <utility>

#include "json/schema.hpp"
#include "zrc/error/error.hpp"

namespace zrc::data_science::commit {

namespace dr = kelvo_data_room_api::proto::data_room;
using error::CompileError;
using error::VerificationError;

ZRC_JSON_DEFINE(DataScienceCommit,
                json::one_key_union("DataScienceCommit", json::newtype("v4"), json::newtype("v5"), json::newtype("v6"),
                                    json::newtype("v7"), json::newtype("v8"), json::newtype("v9"), json::newtype("v10"),
                                    json::newtype("v11"), json::newtype("v12"), json::newtype("v13"), json::newtype("v14"),
                                    json::newtype("v15"), json::newtype("v16")));

namespace {

VerificationError fail(std::string text) { return VerificationError(VerificationError::Other{CompileError(std::move(text))}); }

}  // namespace

DataScienceCommit DataScienceCommit::from_json(std::string_view text) { return json::from_str<DataScienceCommit>(text); }

std::string DataScienceCommit::to_json() const {
    json::Writer writer;
    json_write(writer, *this);
    return writer.take();
}

DataScienceCommitCompileOutput DataScienceCommit::compile(const DataScienceCommit& commit,
                                                          shared::CommitCompileContext context) {
    DataScienceCommitCompileOutput out;
    try {
        out.high_level = wire::to_bytes(commit.to_json());
    } catch (const json::Error& e) {
        throw CompileError("failed to serialize DataScienceCommit into JSON: " + e.debug());
    }
    // A context serves only commits of its own version; nothing converts either to another.
    if (commit.index() != context.index()) throw CompileError("Incompatible compile context");
    std::visit(
        [&](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (shared::is_not_built<C>) {
                throw CompileError(shared::not_built_text(commit.index()));
            } else {
                auto compiled = C::compile(c, std::move(std::get<typename C::Context>(context)));
                out.commit = wire::encode_length_delimited(compiled.commit);
                out.commit_context = shared::CommitCompileContext(std::move(compiled.context));
            }
        },
        commit);
    return out;
}

DataScienceCommit DataScienceCommit::verify(std::span<const std::uint8_t> low_level, std::span<const std::uint8_t> high_level,
                                            shared::CommitCompileContext context) {
    dr::ConfigurationCommit expected;
    try {
        expected = wire::decode_length_delimited<dr::ConfigurationCommit>(low_level);
    } catch (const wire::DecodeError& e) {
        throw fail("failed to decode ConfigurationCommit: " + e.debug());
    }
    DataScienceCommit commit;
    try {
        commit = from_json({reinterpret_cast<const char*>(high_level.data()), high_level.size()});
    } catch (const json::Error& e) {
        throw fail("Failed to decode input header: " + e.debug());
    }
    if (commit.index() != context.index()) throw fail("Incompatible commit version");
    std::visit(
        [&](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (shared::is_not_built<C>) {
                throw fail(shared::not_built_text(commit.index()));
            } else {
                C::verify(expected, c, std::move(std::get<typename C::Context>(context)));
            }
        },
        commit);
    return commit;
}

}  // namespace zrc::data_science::commit
