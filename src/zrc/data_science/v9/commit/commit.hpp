#pragma once
// Commits of v9 rooms, and of every version that keeps their shape: a commit record per version
// (its name in reader messages is the only difference) with its compile and verify against the
// version's commit compile context.
#include "json/json.hpp"
#include "messages/data_room/data_room.hpp"
#include "zrc/data_science/v9/commit/commit_compile_context.hpp"
#include "zrc/data_science/v9/commit/commit_record.hpp"
#include "zrc/data_science/v9/commit/version.hpp"

namespace zrc::data_science::v9::commit {

// Compiles COMMIT against STATE, which grows by it: the commit's node, specifications and
// analysts, and one compiled commit with its new pin. Throws error::CompileError; STATE is then
// unusable (the caller drops it).
kelvo_data_room_api::proto::data_room::ConfigurationCommit compile_commit(const CommitFields& commit,
                                                                          shared::CommitCompileState& state);

// Compiles COMMIT against STATE and requires the result to equal EXPECTED. Throws
// error::VerificationError: the compile error in its encoding form, or "Expected: <expected> but
// got: <compiled>".
void verify_commit(const kelvo_data_room_api::proto::data_room::ConfigurationCommit& expected, const CommitFields& commit,
                   shared::CommitCompileState state);

template <class Version>
struct Commit : CommitFields {
    using Context = shared::CommitCompileContextOf<Version>;

    struct CompileOutput {
        kelvo_data_room_api::proto::data_room::ConfigurationCommit commit;
        Context context;  // grown by the commit
    };

    static CompileOutput compile(const Commit& commit, Context context) {
        auto compiled = compile_commit(commit, context);
        return {std::move(compiled), std::move(context)};
    }

    static void verify(const kelvo_data_room_api::proto::data_room::ConfigurationCommit& expected, const Commit& commit,
                       Context context) {
        verify_commit(expected, commit, std::move(context));
    }

    bool operator==(const Commit&) const = default;
};

template <class Version>
void json_read(json::Source& source, Commit<Version>& commit) {
    read_commit_fields(source, commit, Version::names.commit);
}

template <class Version>
void json_write(json::Writer& writer, const Commit<Version>& commit) {
    write_commit_fields(writer, commit);
}

using DataScienceCommitV9 = Commit<V9>;

}  // namespace zrc::data_science::v9::commit

namespace zrc::data_science::v9::shared {
using CommitCompileContextV9 = CommitCompileContextOf<V9>;
}  // namespace zrc::data_science::v9::shared
