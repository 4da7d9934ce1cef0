#pragma once
// How a data lab version validates a dataset: the validation builder its descriptor names
// (validate_with<validation::vN::add_nodes_for_validation>), called with the argument list of the
// builder's kind. Every dataset is its own table and data node, validated into Parquet where the
// builder can write it.
#include <string_view>
#include <type_traits>

#include "zrc/data_lab/shared/compiler.hpp"
#include "zrc/elements/writer.hpp"
#include "zrc/python_env/python_env.hpp"
#include "zrc/validation/builders.hpp"
#include "zrc/validation_config/validation_config.hpp"

namespace zrc::data_lab::shared {

// The enclaves that run a room's nodes: static content on the driver, containers on Python.
struct Workers {
    python_env::Specification driver;
    python_env::Specification python;
};

inline Workers workers(const Compiler& c) {
    return {{c.driver_attestation_id, c.driver_worker_protocol}, {c.python_attestation_id, c.python_worker_protocol}};
}

// One dataset's validation, as a version's builder is handed it.
struct DatasetValidation {
    std::string_view dataset;  // its leaf, the table of its validation nodes and their prefix
    const validation_config::ValidationConfig& config;
    Workers workers;
    bool force_spark_validation = false;
    bool drop_invalid_rows = false;
};
using ValidateDataset = void (*)(elements::Writer& elements, const DatasetValidation& dataset);

template <const auto& Builder>
void validate_with(elements::Writer& elements, const DatasetValidation& d) {
    using B = std::decay_t<decltype(Builder)>;
    const python_env::Specification &driver = d.workers.driver, &python = d.workers.python;
    if constexpr (std::is_same_v<B, validation::BuilderWithoutFlags>) {
        Builder(elements, d.dataset, d.dataset, d.config, driver.id, driver.worker_protocol, python.id,
                python.worker_protocol);
    } else if constexpr (std::is_same_v<B, validation::BuilderWithParquet>) {
        Builder(elements, d.dataset, d.dataset, d.config, driver.id, driver.worker_protocol, python.id,
                python.worker_protocol, true);
    } else if constexpr (std::is_same_v<B, validation::BuilderWithSpark>) {
        Builder(elements, d.dataset, d.dataset, d.config, driver.id, driver.worker_protocol, python.id,
                python.worker_protocol, true, d.force_spark_validation);
    } else {
        Builder(elements, d.dataset, d.dataset, d.config, driver.id, driver.worker_protocol, python.id,
                python.worker_protocol, true, d.force_spark_validation, d.drop_invalid_rows);
    }
}

}  // namespace zrc::data_lab::shared
