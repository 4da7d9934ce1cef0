#pragma once
// The synthetic data computation node: a container generates a table shaped like its dependency's,
// with the values of chosen columns replaced by generated ones.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "messages/synthetic_data/synthetic_data.hpp"
#include "zrc/data_science/shared/node_v2_parts.hpp"

namespace zrc::data_science::shared {

// The kind of generated value; the worker configuration carries the member's number (0 to 10).
enum class MaskType {
    genericString,
    genericNumber,
    name,
    address,
    postcode,
    phoneNumber,
    socialSecurityNumber,
    email,
    date,
    timestamp,
    iban,
};
ZRC_JSON_TYPE(MaskType);

// Only masked columns reach the worker; the mask type is kept for every column. An absent name is
// written as null.
struct SyntheticNodeColumn {
    std::int32_t index = 0;
    std::optional<std::string> name;
    bool shouldMaskColumn = false;
    ColumnDataFormat dataFormat;
    MaskType maskType = MaskType::genericString;
    bool operator==(const SyntheticNodeColumn&) const = default;
};
ZRC_JSON_TYPE(SyntheticNodeColumn);

struct SyntheticDataComputationNode {
    std::string staticContentSpecificationId;
    std::string synthSpecificationId;
    std::vector<SyntheticNodeColumn> columns;
    std::string dependency;
    bool outputOriginalDataStatistics = false;
    float epsilon = 0.0f;
    bool enableLogsOnError = false;
    bool enableLogsOnSuccess = false;
    bool operator==(const SyntheticDataComputationNode&) const = default;
};
ZRC_JSON_TYPE(SyntheticDataComputationNode);

// The worker configuration of a node: its masked columns in document order (without their names),
// the statistics flag and epsilon.
synthetic_data_worker::SyntheticDataWorkerConfiguration synthetic_data_worker_configuration(
    const SyntheticDataComputationNode& node);

}  // namespace zrc::data_science::shared
