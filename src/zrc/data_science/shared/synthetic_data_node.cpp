#include "zrc/data_science/shared/synthetic_data_node.hpp"

#include "json/schema.hpp"
#include "zrc/error/error.hpp"

namespace zrc::data_science::shared {

namespace sd = synthetic_data_worker;

ZRC_JSON_DEFINE(MaskType, json::enumeration("MaskType", "genericString", "genericNumber", "name", "address", "postcode",
                                            "phoneNumber", "socialSecurityNumber", "email", "date", "timestamp", "iban"));

ZRC_JSON_DEFINE(SyntheticNodeColumn,
                json::record("SyntheticNodeColumn", json::field("index", &SyntheticNodeColumn::index),
                             json::field("name", &SyntheticNodeColumn::name),
                             json::field("shouldMaskColumn", &SyntheticNodeColumn::shouldMaskColumn),
                             json::field("dataFormat", &SyntheticNodeColumn::dataFormat),
                             json::field("maskType", &SyntheticNodeColumn::maskType)));

using N = SyntheticDataComputationNode;
ZRC_JSON_DEFINE(N, json::record("SyntheticDataComputationNode",
                                json::field("staticContentSpecificationId", &N::staticContentSpecificationId),
                                json::field("synthSpecificationId", &N::synthSpecificationId),
                                json::field("columns", &N::columns),
                                json::field("dependency", &N::dependency),
                                json::field("outputOriginalDataStatistics", &N::outputOriginalDataStatistics),
                                json::field("epsilon", &N::epsilon),
                                json::field("enableLogsOnError", &N::enableLogsOnError),
                                json::field("enableLogsOnSuccess", &N::enableLogsOnSuccess)));

namespace {

// The worker numbers the data types in another order than the documents name them.
std::int32_t worker_data_type(ColumnDataType type) {
    switch (type) {
        case ColumnDataType::integer: return 0;
        case ColumnDataType::string: return 1;
        case ColumnDataType::float_: return 2;
    }
    error::invariant_violated("unknown column data type");
}

}  // namespace

sd::SyntheticDataWorkerConfiguration synthetic_data_worker_configuration(const SyntheticDataComputationNode& node) {
    sd::SyntheticDataWorkerConfiguration config{.columns = {},
                                               .output_original_data_statistics = node.outputOriginalDataStatistics,
                                               .epsilon = node.epsilon};
    for (const auto& column : node.columns) {
        if (!column.shouldMaskColumn) continue;
        config.columns.push_back(sd::SyntheticDataColumn{
            .index = static_cast<std::uint32_t>(column.index),
            .data_format = sd::SyntheticDataColumnFormat{worker_data_type(column.dataFormat.dataType),
                                                         column.dataFormat.isNullable},
            .mask = sd::SyntheticDataColumnMask{static_cast<std::int32_t>(column.maskType)},
        });
    }
    return config;
}

}  // namespace zrc::data_science::shared
