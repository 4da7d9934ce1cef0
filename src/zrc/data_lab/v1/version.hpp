#pragma once
// Data lab v1: a user may carry several matching ids.
#include <utility>

#include "zrc/data_lab/v0/version.hpp"

namespace zrc::data_lab::v1 {

struct V1 {
    static constexpr std::string_view key = "v1";
    static constexpr shared::RecordNames names{"DataLabComputeV1", "CreateDataLabComputeV1"};
    using Compute = shared::ComputeOf<V1>;
    using Create = shared::CreateOf<shared::CreateFieldsV0, V1>;
    static constexpr shared::Pipeline pipeline = [] {
        shared::Pipeline p = v0::V0::pipeline;
        p.unique_matching_ids = false;
        p.script = "data_lab/v1/scripts/publisher_data_statistics.py";
        return p;
    }();

    static shared::Room compile_compute(const Compute& compute, shared::FeatureSet features,
                                        const feature::Requirements& provides) {
        return shared::compile(compute, std::move(features), provides, pipeline);
    }
};

using DataLabComputeV1 = V1::Compute;
using CreateDataLabComputeV1 = V1::Create;
using DatLabComputeCompilerV1 = shared::Compiler;

inline shared::Room compile_compute(const DataLabComputeV1& compute, shared::FeatureSet features,
                                    const feature::Requirements& provides) {
    return V1::compile_compute(compute, std::move(features), provides);
}

}  // namespace zrc::data_lab::v1
