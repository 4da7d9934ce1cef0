#pragma once
// The versioned data science commit document: a one-key JSON object whose key names the schema
// version ("v4" to "v16") and whose value is the commit of that version. A commit compiles only
// against a commit compile context of its own version; the front end pairs them by index and
// dispatches to the version.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "wire/message.hpp"
#include "zrc/data_science/shared/commit_compile_context.hpp"
#include "zrc/data_science/versions.hpp"

namespace zrc::data_science::commit {

struct DataScienceCommitCompileOutput {
    wire::Bytes commit;                           // the ConfigurationCommit, length-delimited
    wire::Bytes high_level;                       // the document as compact JSON
    shared::CommitCompileContext commit_context;  // grown by the commit, for the room's next one
};

// One alternative per version, in the order of data_science::Versions.
// Its compact JSON (to_json) is the high-level representation.
struct DataScienceCommit : versioned::Document<Versions, CommitOf, "DataScienceCommit">,
                           versioned::JsonText<DataScienceCommit> {
    using Document::Document;

    // Writes the document, then compiles it against CONTEXT (of the same version). Throws
    // error::CompileError.
    static DataScienceCommitCompileOutput compile(const DataScienceCommit& commit, shared::CommitCompileContext context);

    // Decodes LOW_LEVEL, reads HIGH_LEVEL and requires its compilation against CONTEXT (the one
    // that preceded the commit) to give exactly the decoded commit; returns the document read.
    // Throws error::VerificationError.
    static DataScienceCommit verify(std::span<const std::uint8_t> low_level, std::span<const std::uint8_t> high_level,
                                    shared::CommitCompileContext context);
};

}  // namespace zrc::data_science::commit
