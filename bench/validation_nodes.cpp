// The validation nodes of a room's table leaves, written straight to their encoding. The argument
// is the number of tables; the builder is the latest, whose tables share one Python environment.
#include <benchmark/benchmark.h>

#include <string>

#include "zrc/elements/writer.hpp"
#include "zrc/validation/builders.hpp"

namespace {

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

void add_tables(zrc::elements::Writer& elements, const vc::ValidationConfig& config, int tables) {
    for (int i = 0; i < tables; ++i) {
        const std::string table = "table_" + std::to_string(i);
        zrc::validation::v15::add_nodes_for_validation(elements, table, table, config,
                                                       "attestation_specification-driver", 1,
                                                       "attestation_specification-python", 1, false, false, true);
    }
}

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
