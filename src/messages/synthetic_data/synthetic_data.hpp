#pragma once
// Configuration of the synthetic data worker, which generates data shaped like its input with
// some columns masked.
#include <cstdint>
#include <optional>
#include <vector>

#include "wire/message.hpp"

namespace zrc::synthetic_data_worker {

struct SyntheticDataColumnFormat {
    std::int32_t data_type = 0;  // 0 integer, 1 string, 2 float
    bool nullable = false;
    ZRC_WIRE_MESSAGE(SyntheticDataColumnFormat);
};

struct SyntheticDataColumnMask {
    std::int32_t mask_type = 0;  // the position of the mask type among the node's mask types
    ZRC_WIRE_MESSAGE(SyntheticDataColumnMask);
};

struct SyntheticDataColumn {
    // Unsigned on the wire: a negative column index goes out as the five-byte varint of its
    // two's-complement value, which is what the worker reads.
    std::uint32_t index = 0;
    std::optional<SyntheticDataColumnFormat> data_format;
    std::optional<SyntheticDataColumnMask> mask;
    ZRC_WIRE_MESSAGE(SyntheticDataColumn);
};

struct SyntheticDataWorkerConfiguration {
    std::vector<SyntheticDataColumn> columns;
    bool output_original_data_statistics = false;
    float epsilon = 0.0f;  // written unless equal to 0, so a NaN is written and -0.0 is not
    ZRC_WIRE_MESSAGE(SyntheticDataWorkerConfiguration);
};

}  // namespace zrc::synthetic_data_worker

namespace zrc {

// The configuration, length-delimited: the bytes of a synthetic data node's `config`.
wire::Bytes encode_synthetic_data_worker_configuration(const synthetic_data_worker::SyntheticDataWorkerConfiguration& c);

}  // namespace zrc
