// The JSON engine's reading and writing speed on large documents: a validation configuration of
// many columns (records, enumerations, optional floats), requirement lists (unions tagged by type
// and value, read through buffered values), the same text as a buffered value, and skipped.
#include <benchmark/benchmark.h>

#include <string>

#include "json/schema.hpp"
#include "zrc/feature/requirement.hpp"
#include "zrc/validation_config/validation_config.hpp"

namespace {

namespace json = zrc::json;
namespace vc = validation_config::v0;
using format_types::v0::FormatType;
using format_types::v0::HashingAlgorithm;

std::string columns_document(int columns) {
    vc::ValidationConfigV0 config;
    for (int i = 0; i < columns; ++i) {
        vc::ColumnValidationV0 c;
        c.name = "column_" + std::to_string(i) + "_with \"quoted\" text";
        c.formatType = static_cast<FormatType>(i % 7);
        c.allowNull = i % 2 == 0;
        if (i % 3 == 0) c.hashWith = HashingAlgorithm::SHA256_HEX;
        if (i % 4 == 0) c.inRange = vc::NumericRangeRule{i * 0.25, {}, 1e16 + i, -1.5e-7 * i};
        config.columns.push_back(std::move(c));
    }
    vc::UniquenessValidationRule unique;
    for (int i = 0; i + 1 < columns; i += 2) unique.uniqueKeys.push_back({{std::uint64_t(i), std::uint64_t(i + 1)}});
    config.table = vc::TableValidationV0{true, unique, vc::NumRowsValidationRule{1, 1000000}};
    return json::to_string(config);
}

std::string requirements_document(int flags) {
    zrc::feature::Requirements r;
    for (int i = 0; i < flags; ++i) {
        auto& list = i % 2 ? r.optional : r.required;
        if (i % 3 == 0) {
            list.push_back(zrc::feature::RequirementFlag::from_supported("FEATURE_" + std::to_string(i)));
        } else {
            list.push_back(zrc::feature::RequirementFlag::from_matching_id_format(static_cast<FormatType>(i % 7)));
        }
    }
    return json::to_string(r);
}

struct Nothing {};
ZRC_JSON_TYPE(Nothing);
ZRC_JSON_DEFINE(Nothing, json::record<Nothing>("Nothing"));

template <class T>
void read(benchmark::State& state, const std::string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(json::from_str<T>(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

template <class T>
void write(benchmark::State& state, const std::string& text) {
    const T value = json::from_str<T>(text);
    for (auto _ : state) benchmark::DoNotOptimize(json::to_string(value));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

const std::string& columns() {
    static const std::string text = columns_document(20000);
    return text;
}

const std::string& requirements() {
    static const std::string text = requirements_document(20000);
    return text;
}

void ReadColumns(benchmark::State& s) { read<vc::ValidationConfigV0>(s, columns()); }
void WriteColumns(benchmark::State& s) { write<vc::ValidationConfigV0>(s, columns()); }
void ReadRequirements(benchmark::State& s) { read<zrc::feature::Requirements>(s, requirements()); }
void WriteRequirements(benchmark::State& s) { write<zrc::feature::Requirements>(s, requirements()); }
void ReadBufferedValue(benchmark::State& s) { read<json::Value>(s, columns()); }
void WriteBufferedValue(benchmark::State& s) { write<json::Value>(s, columns()); }
void ReadFromBufferedValue(benchmark::State& s) {
    const auto value = json::from_str<json::Value>(columns());
    for (auto _ : s) benchmark::DoNotOptimize(json::from_value<vc::ValidationConfigV0>(value));
    s.SetBytesProcessed(static_cast<std::int64_t>(s.iterations() * columns().size()));
}
void SkipEverything(benchmark::State& s) { read<Nothing>(s, columns()); }

BENCHMARK(ReadColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRequirements)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteRequirements)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBufferedValue)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteBufferedValue)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFromBufferedValue)->Unit(benchmark::kMillisecond);
BENCHMARK(SkipEverything)->Unit(benchmark::kMillisecond);

}  // namespace
