#pragma once
// The versioned data science commit document: a one-key JSON object whose key names the schema
// version ("v4" to "v16") and whose value is the commit of that version. A commit compiles only
// against a commit compile context of its own version; the front end pairs them by index and
// dispatches to the version's commit type.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "json/json.hpp"
#include "wire/message.hpp"
#include "zrc/data_science/shared/commit_compile_context.hpp"
#include "zrc/data_science/shared/versions.hpp"
#include "zrc/data_science/v10/commit/commit.hpp"
#include "zrc/data_science/v9/commit/commit.hpp"

namespace zrc::data_science::commit {

using shared::NotBuilt;

struct DataScienceCommitCompileOutput {
    wire::Bytes commit;                           // the ConfigurationCommit, length-delimited
    wire::Bytes high_level;                       // the document as compact JSON
    shared::CommitCompileContext commit_context;  // grown by the commit, for the room's next one
};

// One alternative per version, in the order of shared::version_keys.
struct DataScienceCommit
    : std::variant<NotBuilt<0>, NotBuilt<1>, NotBuilt<2>, NotBuilt<3>, NotBuilt<4>, v9::commit::DataScienceCommitV9,
                   v10::commit::DataScienceCommitV10, NotBuilt<7>, NotBuilt<8>, NotBuilt<9>, NotBuilt<10>, NotBuilt<11>,
                   NotBuilt<12>> {
    using variant::variant;

    // Reads one document; only whitespace may follow it. Throws json::Error.
    static DataScienceCommit from_json(std::string_view text);
    // The compact JSON of the document (the high-level representation). Throws json::Error.
    std::string to_json() const;

    // Writes the document, then compiles it against CONTEXT (of the same version). Throws
    // error::CompileError.
    static DataScienceCommitCompileOutput compile(const DataScienceCommit& commit, shared::CommitCompileContext context);

    // Decodes LOW_LEVEL, reads HIGH_LEVEL and requires its compilation against CONTEXT (the one
    // that preceded the commit) to give exactly the decoded commit; returns the document read.
    // Throws error::VerificationError.
    static DataScienceCommit verify(std::span<const std::uint8_t> low_level, std::span<const std::uint8_t> high_level,
                                    shared::CommitCompileContext context);
};
ZRC_JSON_TYPE(DataScienceCommit);

static_assert(std::variant_size_v<DataScienceCommit::variant> == shared::version_count);

}  // namespace zrc::data_science::commit
