#pragma once
// Data lab v5: the package chooses the Spark settings from the input files; a newer validation
// builder.
#include <utility>

#include "zrc/data_lab/v4/version.hpp"

namespace zrc::data_lab::v5 {

struct V5 {
    static constexpr std::string_view key = "v5";
    static constexpr shared::RecordNames names{"DataLabComputeV5", "CreateDataLabComputeV5"};
    using Compute = shared::ComputeOf<V5>;
    using Create = shared::CreateOf<shared::CreateFieldsV4, V5>;
    static constexpr shared::Pipeline pipeline = [] {
        shared::Pipeline p = v4::V4::pipeline;
        p.archive = "media_insights/v4/zt_media_dav.tar.gz";  // the same build as media insights v4
        p.script = "data_lab/v7/scripts/publisher_data_statistics.py";  // first carried by v5, kept with v7's
        p.builder = shared::Builder::v6;
        return p;
    }();

    static shared::Room compile_compute(const Compute& compute, shared::FeatureSet features,
                                        const feature::Requirements& provides) {
        return shared::compile(compute, std::move(features), provides, pipeline);
    }
};

using DataLabComputeV5 = V5::Compute;
using CreateDataLabComputeV5 = V5::Create;
using DatLabComputeCompilerV5 = shared::Compiler;

inline shared::Room compile_compute(const DataLabComputeV5& compute, shared::FeatureSet features,
                                    const feature::Requirements& provides) {
    return V5::compile_compute(compute, std::move(features), provides);
}

}  // namespace zrc::data_lab::v5
