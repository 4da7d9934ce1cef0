#pragma once
// Data lab v6: the next build of the package.
#include <utility>

#include "zrc/data_lab/v5/version.hpp"

namespace zrc::data_lab::v6 {

struct V6 {
    static constexpr std::string_view key = "v6";
    static constexpr shared::RecordNames names{"DataLabComputeV6", "CreateDataLabComputeV6"};
    using Compute = shared::ComputeOf<V6>;
    using Create = shared::CreateOf<shared::CreateFieldsV4, V6>;
    static constexpr shared::Pipeline pipeline = [] {
        shared::Pipeline p = v5::V5::pipeline;
        p.archive = "media_insights/v5/zt_media_dav.tar.gz";  // the same build as media insights v5
        return p;
    }();

    static shared::Room compile_compute(const Compute& compute, shared::FeatureSet features,
                                        const feature::Requirements& provides) {
        return shared::compile(compute, std::move(features), provides, pipeline);
    }
};

using DataLabComputeV6 = V6::Compute;
using CreateDataLabComputeV6 = V6::Create;
using DatLabComputeCompilerV6 = shared::Compiler;

inline shared::Room compile_compute(const DataLabComputeV6& compute, shared::FeatureSet features,
                                    const feature::Requirements& provides) {
    return V6::compile_compute(compute, std::move(features), provides);
}

}  // namespace zrc::data_lab::v6
