#pragma once
// Data lab v2: segments only when provided.
#include <utility>

#include "zrc/data_lab/v1/version.hpp"

namespace zrc::data_lab::v2 {

struct V2 {
    static constexpr std::string_view key = "v2";
    static constexpr shared::RecordNames names{"DataLabComputeV2", "CreateDataLabComputeV2"};
    using Compute = shared::ComputeOf<V2>;
    using Create = shared::CreateOf<shared::CreateFieldsV2, V2>;
    static constexpr shared::Pipeline pipeline = [] {
        shared::Pipeline p = v1::V1::pipeline;
        p.segments_optional = true;
        p.script = "data_lab/v2/scripts/publisher_data_statistics.py";
        return p;
    }();

    static shared::Room compile_compute(const Compute& compute, shared::FeatureSet features,
                                        const feature::Requirements& provides) {
        return shared::compile(compute, std::move(features), provides, pipeline);
    }
};

using DataLabComputeV2 = V2::Compute;
using CreateDataLabComputeV2 = V2::Create;
using DatLabComputeCompilerV2 = shared::Compiler;

inline shared::Room compile_compute(const DataLabComputeV2& compute, shared::FeatureSet features,
                                    const feature::Requirements& provides) {
    return V2::compile_compute(compute, std::move(features), provides);
}

}  // namespace zrc::data_lab::v2
