#pragma once
// Data lab v15: the reference of computations v7 to v15 (v15/compiler.hpp); the newest version.
#include "zrc/data_lab/TEMP_front.hpp"
#include "zrc/data_lab/v15/compiler.hpp"
#include "zrc/validation/builders.hpp"

namespace zrc::data_lab::v15 {

struct V15 {
    static constexpr std::string_view key = "v15";
    static constexpr v7::RecordNames names{"DataLabComputeV15", "CreateDataLabComputeV15"};
    using Compute = json::Named<v7::ComputeFields, V15, &v7::RecordNames::compute>;
    using Create = json::Named<v7::CreateFields, V15, &v7::RecordNames::create>;

    static constexpr Graph graph{
        .archive = "data_lab/v15/zt_media_dav.tar.gz",
        .api_archive = "data_lab/v13/zt_media_dav_api.tar.gz",
        .script = "data_lab/v13/scripts/publisher_data_statistics.py",
        .environment_requirements = "pydantic==2.9.2",
        .validate = validate_with<validation::v15::add_nodes_for_validation>,
        .embeddings_config = embeddings_validation_config,
        .validation_env_report_id = shared_validation_env_report_id,
    };
};

using DataLabComputeV15 = V15::Compute;
using CreateDataLabComputeV15 = V15::Create;

inline dr::DataRoom compile_compute(const DataLabComputeV15& compute, Features features,
                                    const feature::Requirements& provides) {
    return compile(V15::graph, compute, std::move(features), provides);
}

}  // namespace zrc::data_lab::v15
