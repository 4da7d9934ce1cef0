#include "zrc/validation/builders.hpp"

#include "zrc/python_env/python_env.hpp"

namespace zrc::validation {

void BuilderWithoutFlags::operator()(Elements& elements, std::string_view table_id, std::string_view data_node_id,
                                     const Config& config, std::string_view static_content_specification_id,
                                     std::uint32_t static_content_protocol, std::string_view python_specification_id,
                                     std::uint32_t python_protocol) const {
    frame::add_nodes(
        version, elements, table_id, data_node_id, config,
        {static_content_specification_id, static_content_protocol, python_specification_id, python_protocol}, {});
}

void BuilderWithParquet::operator()(Elements& elements, std::string_view table_id, std::string_view data_node_id,
                                    const Config& config, std::string_view static_content_specification_id,
                                    std::uint32_t static_content_protocol, std::string_view python_specification_id,
                                    std::uint32_t python_protocol, bool write_parquet) const {
    frame::add_nodes(
        version, elements, table_id, data_node_id, config,
        {static_content_specification_id, static_content_protocol, python_specification_id, python_protocol},
        {.write_parquet = write_parquet});
}

void BuilderWithSpark::operator()(Elements& elements, std::string_view table_id, std::string_view data_node_id,
                                  const Config& config, std::string_view static_content_specification_id,
                                  std::uint32_t static_content_protocol, std::string_view python_specification_id,
                                  std::uint32_t python_protocol, bool write_parquet, bool force_spark) const {
    frame::add_nodes(
        version, elements, table_id, data_node_id, config,
        {static_content_specification_id, static_content_protocol, python_specification_id, python_protocol},
        {.write_parquet = write_parquet, .force_spark = force_spark});
}

void BuilderWithTableEnvironment::operator()(Elements& elements, std::string_view table_id,
                                             std::string_view data_node_id, const Config& config,
                                             std::string_view static_content_specification_id,
                                             std::uint32_t static_content_protocol,
                                             std::string_view python_specification_id, std::uint32_t python_protocol,
                                             bool should_write_parquet, bool force_spark_validation,
                                             bool should_drop_invalid_rows) const {
    frame::add_nodes(
        version, elements, table_id, data_node_id, config,
        {static_content_specification_id, static_content_protocol, python_specification_id, python_protocol},
        {should_write_parquet, force_spark_validation, should_drop_invalid_rows});
}

void BuilderWithSharedEnvironment::operator()(Elements& elements, std::string_view data_node_id,
                                              std::string_view table_id, const Config& config,
                                              std::string_view static_content_specification_id,
                                              std::uint32_t static_content_protocol,
                                              std::string_view python_specification_id, std::uint32_t python_protocol,
                                              bool should_write_parquet, bool force_spark_validation,
                                              bool should_drop_invalid_rows) const {
    frame::add_nodes(
        version, elements, table_id, data_node_id, config,
        {static_content_specification_id, static_content_protocol, python_specification_id, python_protocol},
        {should_write_parquet, force_spark_validation, should_drop_invalid_rows});
}

std::string common::get_validation_report_id(std::string_view table_id) { return frame::report_id(table_id); }

std::string common::get_validation_env_report_id() {
    return python_env::get_env_report_id(frame::SHARED_ENVIRONMENT_ID);
}

std::string v8::get_validation_env_report_id(std::string_view table_id) {
    return python_env::get_env_report_id(std::string(table_id) + "_validation");
}

}  // namespace zrc::validation
