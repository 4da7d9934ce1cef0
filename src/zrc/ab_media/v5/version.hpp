#pragma once
// Audience Builder v5: v4's rooms validated by the version 10 builder, created with the feature of the
// validation's fixed duplicate rows under pandas.
#include "zrc/ab_media/v4/version.hpp"

namespace zrc::ab_media::v5 {

struct V5 {
    static constexpr std::string_view key = "v5";
    static constexpr shared::RecordNames names{"AbMediaComputeV5", "CreateAbMediaV5"};
    using Compute = shared::ComputeOf<V5>;
    using Create = shared::CreateOf<shared::CreateFieldsDropInvalidRows, V5>;
    static constexpr bool fixed_pandas_duplicates = true;
    static constexpr v4::Graph graph = [] {
        v4::Graph g = v4::V4::graph;
        g.validate = validation::v10::add_nodes_for_validation;
        return g;
    }();
};

using AbMediaComputeV5 = V5::Compute;
using CreateAbMediaV5 = V5::Create;

data_room::AbMediaDav create_wrapper(CreateAbMediaV5 create);
media::Room compile(const AbMediaComputeV5& compute, const std::vector<std::string>& features,
                    const media::compatibility::ConsumerRequirements& consumes);

}  // namespace zrc::ab_media::v5
