#pragma once
// Audience Builder v0: the first computation. Its rooms ingest every table with a script of its
// own (ingest_graph/), the advertiser's audiences validated by the version 7 builder; its creation
// payload has 26 members.
#include <string_view>

#include "zrc/ab_media/ingest_graph/graph.hpp"
#include "zrc/ab_media/shared/records.hpp"

namespace zrc::ab_media::v0 {

struct V0 {
    static constexpr std::string_view key = "v0";
    static constexpr shared::RecordNames names{"AbMediaComputeV0", "CreateAbMediaV0"};
    static constexpr shared::Creation creation{};
    using Compute = shared::ComputeOf<V0>;
    using Create = shared::CreateOf<V0>;
    static constexpr auto compile = ingest_graph::compile;
    static constexpr ingest_graph::Graph graph = {
        .validate = media::validate_table<validation::v7::add_nodes_for_validation>,
        .archive = "ab_media/v0/zt_media_dav.tar.gz",
        // Both run-create triggers, in every version, run one text (shared::script_of). Running
        // one has the user list it mounts computed; it hands none of it on, since the roles that
        // may run it are not all roles that may read the list.
        .scripts = media::Scripts("ab_media", "v0"),
    };
};

using AbMediaComputeV0 = V0::Compute;
using CreateAbMediaV0 = V0::Create;

}  // namespace zrc::ab_media::v0
