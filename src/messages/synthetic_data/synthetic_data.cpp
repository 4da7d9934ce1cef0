#include "messages/synthetic_data/synthetic_data.hpp"

#include "wire/schema.hpp"

namespace zrc::synthetic_data_worker {

namespace w = zrc::wire;

const w::MessageInfo& SyntheticDataColumnFormat::wire_info() {
    static const auto info = w::message<SyntheticDataColumnFormat>("SyntheticDataColumnFormat",
        w::field(1, "data_type", &SyntheticDataColumnFormat::data_type),
        w::field(2, "nullable", &SyntheticDataColumnFormat::nullable));
    return info;
}

const w::MessageInfo& SyntheticDataColumnMask::wire_info() {
    static const auto info = w::message<SyntheticDataColumnMask>("SyntheticDataColumnMask",
        w::field(1, "mask_type", &SyntheticDataColumnMask::mask_type));
    return info;
}

const w::MessageInfo& SyntheticDataColumn::wire_info() {
    static const auto info = w::message<SyntheticDataColumn>("SyntheticDataColumn",
        w::field(1, "index", &SyntheticDataColumn::index),
        w::field(2, "data_format", &SyntheticDataColumn::data_format),
        w::field(3, "mask", &SyntheticDataColumn::mask));
    return info;
}

const w::MessageInfo& SyntheticDataWorkerConfiguration::wire_info() {
    using M = SyntheticDataWorkerConfiguration;
    static const auto info = w::message<M>("SyntheticDataWorkerConfiguration",
        w::field(1, "columns", &M::columns),
        w::field(2, "output_original_data_statistics", &M::output_original_data_statistics),
        w::field(3, "epsilon", &M::epsilon));
    return info;
}

}  // namespace zrc::synthetic_data_worker

namespace zrc {

wire::Bytes encode_synthetic_data_worker_configuration(const synthetic_data_worker::SyntheticDataWorkerConfiguration& c) {
    return wire::encode_length_delimited(c);
}

}  // namespace zrc
