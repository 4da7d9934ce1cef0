// The validation nodes of a room's table leaves, appended to a list of messages that is then
// encoded and freed, against the same nodes written straight to their encoding. The argument is
// the number of tables; the builder is the latest, whose tables share one Python environment.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "messages/data_room/data_room.hpp"
#include "wire/message.hpp"
#include "zrc/elements/writer.hpp"
#include "zrc/validation/builders.hpp"

namespace {

namespace dr = kelvo_data_room_api::proto::data_room;
namespace vc = validation_config;
using format_types::v0::FormatType;

// Three columns, the first unique.
vc::ValidationConfig table_config() {
    vc::v0::ValidationConfigV0 config;
    config.columns.push_back({.name = "id", .formatType = FormatType::INTEGER, .allowNull = false});
    config.columns.push_back({.name = "email", .formatType = FormatType::EMAIL, .allowNull = true});
    config.columns.push_back({.name = "score", .formatType = FormatType::FLOAT, .allowNull = true});
    config.table = vc::v0::TableValidationV0{.uniqueness = vc::v0::UniquenessValidationRule{{{{0}}}}};
    return vc::ValidationConfig{std::move(config)};
}

template <class List>
void add_tables(List& elements, const vc::ValidationConfig& config, int tables) {
    for (int i = 0; i < tables; ++i) {
        const std::string table = "table_" + std::to_string(i);
        zrc::validation::v15::add_nodes_for_validation(elements, table, table, config,
                                                       "attestation_specification-driver", 1,
                                                       "attestation_specification-python", 1, false, false, true);
    }
}

void BM_ValidationAsMessages(benchmark::State& state) {
    const vc::ValidationConfig config = table_config();
    for (auto _ : state) {
        dr::DataRoomConfiguration configuration;
        add_tables(configuration.elements, config, static_cast<int>(state.range(0)));
        zrc::wire::Bytes out;
        zrc::wire::encode_fields(configuration, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ValidationAsMessages)->Arg(1)->Arg(125);

void BM_ValidationWritten(benchmark::State& state) {
    const vc::ValidationConfig config = table_config();
    for (auto _ : state) {
        zrc::elements::Writer writer;
        add_tables(writer, config, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(writer.bytes().data());
    }
}
BENCHMARK(BM_ValidationWritten)->Arg(1)->Arg(125);

}  // namespace
