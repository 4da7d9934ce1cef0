#pragma once
// Commits of v9 rooms, and of every version that keeps their shape: the compile and verify of one
// commit against the state its room's compile left. Each version's commit record is
// Commit<Version> (shape.hpp); its context, CommitCompileContextOf<Version>.
#include "messages/data_room/data_room.hpp"
#include "wire/message.hpp"
#include "zrc/data_science/v9_shape/commit/commit_record.hpp"
#include "zrc/data_science/v9_shape/shared/commit_compile_context.hpp"
#include "zrc/data_science/v9_shape/shared/node_compiler.hpp"

namespace zrc::data_science::v9_shape::commit {

// Compiles COMMIT against STATE, which grows by it: the commit's node (compiled as NODE_COMPILER says),
// specifications and analysts, and one compiled commit with its new pin. Returns the
// ConfigurationCommit, length-delimited: made once for its pin and for output. Throws
// error::CompileError; STATE is then unusable (the caller drops it).
wire::Bytes compile_commit(const CommitFields& commit, shared::CommitCompileState& state,
                             const shared::NodeCompilerVersion& node_compiler);
// The same, taking over COMMIT's node for STATE instead of copying it.
wire::Bytes compile_commit(CommitFields&& commit, shared::CommitCompileState& state,
                           const shared::NodeCompilerVersion& node_compiler);

// Compiles COMMIT against STATE and requires the result to equal EXPECTED. Throws
// error::VerificationError: the compile error in its encoding form, or "Expected: <expected> but
// got: <compiled>".
void verify_commit(const kelvo_data_room_api::proto::data_room::ConfigurationCommit& expected, const CommitFields& commit,
                   shared::CommitCompileState state, const shared::NodeCompilerVersion& node_compiler);

}  // namespace zrc::data_science::v9_shape::commit
