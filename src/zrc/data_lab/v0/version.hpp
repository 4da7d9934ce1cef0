#pragma once
// Data lab v0: users (one matching id per user) and segments always, demographics and embeddings when provided; validated as CSV, profiled by a pandas script.
#include <utility>

#include "zrc/data_lab/shared/pipeline.hpp"
#include "zrc/data_lab/shared/records.hpp"
#include "zrc/data_lab/validation_configs.hpp"

namespace zrc::data_lab::v0 {

// The permissions that name a node, for every data lab version.
namespace P = shared::P;
struct V0 {
    static constexpr std::string_view key = "v0";
    static constexpr shared::RecordNames names{"DataLabComputeV0", "CreateDataLabComputeV0"};
    using Compute = shared::ComputeOf<V0>;
    using Create = shared::CreateOf<shared::CreateFieldsV0, V0>;
    static constexpr shared::Pipeline pipeline = {
        .script = "data_lab/v0/scripts/publisher_data_statistics.py",
        .archive = {},
        .segments_optional = false,
        .unique_matching_ids = true,
        .builder = shared::Builder::v2,
    };

    static shared::Room compile_compute(const Compute& compute, shared::FeatureSet features,
                                        const feature::Requirements& provides) {
        return shared::compile(compute, std::move(features), provides, pipeline);
    }
};

using DataLabComputeV0 = V0::Compute;
using CreateDataLabComputeV0 = V0::Create;
using DatLabComputeCompilerV0 = shared::Compiler;

inline shared::Room compile_compute(const DataLabComputeV0& compute, shared::FeatureSet features,
                                    const feature::Requirements& provides) {
    return V0::compile_compute(compute, std::move(features), provides);
}

}  // namespace zrc::data_lab::v0
