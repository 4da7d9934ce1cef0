#pragma once
// Data lab v4: validation on Spark when the lab asks for it.
#include <utility>

#include "zrc/data_lab/v3/version.hpp"

namespace zrc::data_lab::v4 {

struct V4 {
    static constexpr std::string_view key = "v4";
    static constexpr shared::RecordNames names{"DataLabComputeV4", "CreateDataLabComputeV4"};
    using Compute = shared::ComputeOf<V4>;
    using Create = shared::CreateOf<shared::CreateFieldsV4, V4>;
    static constexpr shared::Pipeline pipeline = [] {
        shared::Pipeline p = v3::V3::pipeline;
        p.builder = shared::Builder::v5;
        return p;
    }();

    static shared::Room compile_compute(const Compute& compute, shared::FeatureSet features,
                                        const feature::Requirements& provides) {
        return shared::compile(compute, std::move(features), provides, pipeline);
    }
};

using DataLabComputeV4 = V4::Compute;
using CreateDataLabComputeV4 = V4::Create;
using DatLabComputeCompilerV4 = shared::Compiler;

inline shared::Room compile_compute(const DataLabComputeV4& compute, shared::FeatureSet features,
                                    const feature::Requirements& provides) {
    return V4::compile_compute(compute, std::move(features), provides);
}

}  // namespace zrc::data_lab::v4
