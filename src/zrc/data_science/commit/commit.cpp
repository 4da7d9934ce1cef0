#include "zrc/data_science/commit/commit.hpp"

#include <utility>

#include "zrc/error/error.hpp"

namespace zrc::data_science::commit {

namespace dr = kelvo_data_room_api::proto::data_room;
using error::CompileError;
using error::VerificationError;

namespace {

VerificationError fail(std::string text) { return VerificationError(VerificationError::Other{CompileError(std::move(text))}); }

// Calls F with the descriptor of COMMIT's version (a type tag), the commit and CONTEXT's own
// context, which must be of the same version: F(tag, commit, context).
template <class F>
void with_version(const DataScienceCommit& commit, shared::CommitCompileContext& context, F&& f) {
    versioned::with_index<Versions::count>(commit.index(), [&](auto I) {
        using V = Versions::At<I>;
        f(std::type_identity<V>{}, std::get<I>(commit), &context.get<typename V::Context>());
    });
}

}  // namespace

DataScienceCommitCompileOutput DataScienceCommit::compile(const DataScienceCommit& commit,
                                                          shared::CommitCompileContext context) {
    DataScienceCommitCompileOutput out;
    try {
        out.high_level = commit.to_json_bytes();
    } catch (const json::Error& e) {
        throw CompileError("failed to serialize DataScienceCommit into JSON: " + e.debug());
    }
    // A context serves only commits of its own version; nothing converts either to another.
    if (commit.index() != context.index()) throw CompileError("Incompatible compile context");
    with_version(commit, context, [&]<class V>(std::type_identity<V>, const auto& c, auto* own) {
        auto compiled = V::compile_commit(c, std::move(*own));
        out.commit = std::move(compiled.commit);
        out.commit_context = shared::CommitCompileContext(commit.index(), std::move(compiled.context));
    });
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
        commit = from_json(high_level);
    } catch (const json::Error& e) {
        throw fail("Failed to decode input header: " + e.debug());
    }
    if (commit.index() != context.index()) throw fail("Incompatible commit version");
    with_version(commit, context, [&]<class V>(std::type_identity<V>, const auto& c, auto* own) {
        V::verify_commit(expected, c, std::move(*own));
    });
    return commit;
}

}  // namespace zrc::data_science::commit
