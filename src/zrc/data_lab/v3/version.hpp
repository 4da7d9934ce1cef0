#pragma once
// Data lab v3: the package zt_media_dav profiles the datasets on Spark, validated into Parquet
// with a log node each.
#include <utility>

#include "zrc/data_lab/v2/version.hpp"

namespace zrc::data_lab::v3 {

struct V3 {
    static constexpr std::string_view key = "v3";
    static constexpr shared::RecordNames names{"DataLabComputeV3", "CreateDataLabComputeV3"};
    using Compute = shared::ComputeOf<V3>;
    using Create = shared::CreateOf<shared::CreateFieldsV2, V3>;
    static constexpr shared::Pipeline pipeline = [] {
        shared::Pipeline p = v2::V2::pipeline;
        p.archive = "media_insights/v3/zt_media_dav.tar.gz";  // the same build as media insights v3
        p.script = "data_lab/v3/scripts/publisher_data_statistics.py";
        p.builder = shared::Builder::v4;
        return p;
    }();

    static shared::Room compile_compute(const Compute& compute, shared::FeatureSet features,
                                        const feature::Requirements& provides) {
        return shared::compile(compute, std::move(features), provides, pipeline);
    }
};

using DataLabComputeV3 = V3::Compute;
using CreateDataLabComputeV3 = V3::Create;
using DatLabComputeCompilerV3 = shared::Compiler;

inline shared::Room compile_compute(const DataLabComputeV3& compute, shared::FeatureSet features,
                                    const feature::Requirements& provides) {
    return V3::compile_compute(compute, std::move(features), provides);
}

}  // namespace zrc::data_lab::v3
