#pragma once
// Audience Builder v6: v5's rooms validated by the version 11 builder.
#include "zrc/ab_media/v5/version.hpp"

namespace zrc::ab_media::v6 {

struct V6 {
    static constexpr std::string_view key = "v6";
    static constexpr shared::RecordNames names{"AbMediaComputeV6", "CreateAbMediaV6"};
    using Compute = shared::ComputeOf<V6>;
    using Create = shared::CreateOf<shared::CreateFieldsDropInvalidRows, V6>;
    static constexpr bool fixed_pandas_duplicates = v5::V5::fixed_pandas_duplicates;
    static constexpr v4::Graph graph = [] {
        v4::Graph g = v5::V5::graph;
        g.validate = validation::v11::add_nodes_for_validation;
        return g;
    }();
};

using AbMediaComputeV6 = V6::Compute;
using CreateAbMediaV6 = V6::Create;

data_room::AbMediaDav create_wrapper(CreateAbMediaV6 create);
media::Room compile(const AbMediaComputeV6& compute, const std::vector<std::string>& features,
                    const media::compatibility::ConsumerRequirements& consumes);

}  // namespace zrc::ab_media::v6
