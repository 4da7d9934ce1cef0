// The JSON engine's reading and writing speed on large documents: a validation configuration of
// many columns (records, enumerations, optional floats), requirement lists (unions tagged by type
// and value, read through buffered values), the same text as a buffered value, and skipped; a
// large data science room read as the module reads it, and written; and a lookalike media room
// whose requirements hold many flags of details the reader does not know (each read, refused and
// read again buffered), whose time per flag must not grow with their number.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/schema.hpp"
#include "zrc/data_science/data_room/data_room.hpp"
#include "zrc/feature/requirement.hpp"
#include "zrc/lookalike_media/data_room/data_room.hpp"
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

// ---- a data science room ----------------------------------------------------------------------
// Written as Python's json.dumps writes it (", " and ": " between items), as rooms reach the
// module: the room of bench/ds_compile.py's generate(nodes, "v16").

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
    }
    return out + '"';
}

std::string object(std::initializer_list<std::pair<std::string_view, std::string>> members) {
    std::string out = "{";
    for (const auto& [key, value] : members) {
        if (out.size() > 1) out += ", ";
        out += quoted(key) + ": " + value;
    }
    return out + "}";
}

std::string array(const std::vector<std::string>& items) {
    std::string out = "[";
    for (const auto& item : items) {
        if (out.size() > 1) out += ", ";
        out += item;
    }
    return out + "]";
}

std::string id(int i) { return quoted("n" + std::to_string(i)); }

std::string node(int i, std::string_view kind, std::string record) {
    return object({{"id", id(i)}, {"name", id(i)}, {"kind", object({{kind, std::move(record)}})}});
}

std::string computation(int i, std::string_view tag, std::string record) {
    return node(i, "computation", object({{"kind", object({{tag, std::move(record)}})}}));
}

std::string table_leaf(int i) {
    std::vector<std::string> columns;
    for (int c = 0; c < 4; ++c) {
        const std::string name = quoted("c" + std::to_string(c));
        const std::string nullable = c > 0 ? "true" : "false";
        columns.push_back(object({{"name", name},
                                  {"dataFormat", object({{"isNullable", nullable}, {"dataType", quoted("string")}})},
                                  {"validation", object({{"name", name}, {"formatType", quoted("STRING")}, {"allowNull", nullable}})}}));
    }
    const std::string validation_node = object({{"staticContentSpecificationId", quoted("static")},
                                                {"pythonSpecificationId", quoted("python")},
                                                {"validation", object({{"allowEmpty", "false"}})}});
    return node(i, "leaf", object({{"isRequired", "true"},
                                   {"kind", object({{"table", object({{"columns", array(columns)}, {"validationNode", validation_node}})}})}}));
}

std::string dependency(std::string_view table, int node) {
    return object({{"tableName", quoted(table)}, {"nodeId", id(node)}});
}

std::string room_document(int size) {
    std::vector<std::string> nodes;
    std::vector<int> leaves, tables, computations;
    for (int i = 0; i < size; ++i) {
        const int kind = i % 8;
        if (kind == 0 || tables.empty()) {
            nodes.push_back(table_leaf(i));
            tables.push_back(i);
            leaves.push_back(i);
            continue;
        }
        if (kind == 1) {
            nodes.push_back(node(i, "leaf", object({{"isRequired", "false"}, {"kind", object({{"raw", "{}"}})}})));
            leaves.push_back(i);
            continue;
        }
        if (kind == 2 || kind == 5) {
            nodes.push_back(computation(i, "sql", object({
                {"specificationId", quoted("driver")},
                {"statement", quoted("SELECT c0, COUNT(*) FROM t" + std::to_string(i) + " GROUP BY c0")},
                {"privacyFilter", object({{"minimumRowsCount", "10"}})},
                {"dependencies", array({dependency("t" + std::to_string(i), tables.back())})}})));
        } else if (kind == 3) {
            nodes.push_back(computation(i, "sqlite", object({
                {"staticContentSpecificationId", quoted("static")}, {"sqliteSpecificationId", quoted("python")},
                {"statement", quoted("SELECT * FROM t")}, {"dependencies", array({dependency("t", i - 1)})},
                {"enableLogsOnError", "true"}, {"enableLogsOnSuccess", "false"}})));
        } else if (kind == 4) {
            std::string script;
            for (int k = 0; k < 20; ++k) script += "print(" + std::to_string(i) + ")\n";
            nodes.push_back(computation(i, "scripting", object({
                {"staticContentSpecificationId", quoted("static")}, {"scriptingSpecificationId", quoted("python")},
                {"scriptingLanguage", i % 16 == 4 ? object({{"python", object({{"customVirtualEnvironmentId", "null"}})}}) : quoted("r")},
                {"output", quoted("/output")},
                {"mainScript", object({{"name", quoted("main.py")}, {"content", quoted(script)}})},
                {"additionalScripts", "[]"}, {"dependencies", array({id(i - 2)})},
                {"enableLogsOnError", "true"}, {"enableLogsOnSuccess", "false"}})));
        } else if (kind == 6 && i % 16 == 6) {
            nodes.push_back(computation(i, "importConnector", object({
                {"kind", object({{"snowflake", object({
                    {"warehouseName", quoted("WH")}, {"databaseName", quoted("DB")}, {"schemaName", quoted("PUBLIC")},
                    {"tableName", quoted("T" + std::to_string(i))}, {"stageName", quoted("S" + std::to_string(i))}})}})},
                {"credentialsDependency", quoted("n1")}, {"specificationId", quoted("python")}})));
        } else if (kind == 6) {
            nodes.push_back(computation(i, "preview", object({{"dependency", id(i - 1)}, {"quotaBytes", "1048576"}})));
        } else {
            nodes.push_back(computation(i, "datasetSink", object({
                {"input", object({{"dependency", id(i - 2)}, {"datasetName", quoted("d" + std::to_string(i))},
                                  {"inputDataType", object({{"raw", "[]"}})}})},
                {"encryptionKeyDependency", object({{"dependency", id(leaves.back())}, {"isKeyHexEncoded", "true"}})},
                {"specificationId", quoted("driver")}, {"datasetImportId", "null"}})));
        }
        computations.push_back(i);
    }
    auto permissions = [](std::string_view kind, const std::vector<int>& of) {
        std::vector<std::string> out;
        for (const int i : of) out.push_back(object({{kind, object({{"nodeId", id(i)}})}}));
        return array(out);
    };
    const std::string participants = array({
        object({{"user", quoted("owner@example.com")}, {"permissions", permissions("dataOwner", leaves)}}),
        object({{"user", quoted("analyst@example.com")}, {"permissions", permissions("analyst", computations)}}),
        object({{"user", quoted("manager@example.com")}, {"permissions", array({object({{"manager", "{}"}})})}})});
    std::vector<std::string> specs;
    for (const char* s : {"driver", "python", "static", "zantrel.driver"}) {
        specs.push_back(object({{"id", quoted(s)},
                                {"attestationProtoBase64", quoted("JhIkCiC03vghfK2uJtTaYz/SpOWOMmy7XVcK/cOYlITaB681eRgB")},
                                {"workerProtocol", "1"}}));
    }
    const std::string config = object({
        {"id", quoted("room-" + std::to_string(size))}, {"title", quoted("Generated")},
        {"description", quoted(std::to_string(size) + " nodes")}, {"participants", participants},
        {"nodes", array(nodes)}, {"enableDevelopment", "false"}, {"enclaveRootCertificatePem", quoted("PEM")},
        {"enclaveSpecifications", array(specs)}, {"davSecretIdBase64", "null"},
        {"enableServersideWasmValidation", "false"}, {"enableTestDatasets", "false"}, {"enablePostWorker", "false"},
        {"enableSqliteWorker", "true"}, {"enableSafePythonWorkerStacktrace", "true"},
        {"enableAllowEmptyFilesInValidation", "false"}, {"enableAirlock", "true"},
        {"enableForceSparkValidation", "false"}});
    // The room's id and history pin as hexadecimal digests (their values matter to compiling only).
    const std::string room_id = quoted(std::string(64, 'a'));
    const std::string pin = quoted(std::string(64, 'b'));
    std::vector<std::string> commits;
    for (int k = 0; k < size / 10; ++k) {
        const std::string added = computation(size + k, "sql", object({
            {"specificationId", quoted("driver")}, {"statement", quoted("SELECT 1")}, {"privacyFilter", "null"},
            {"dependencies", array({dependency("t", tables[static_cast<std::size_t>(k) % tables.size()])})}}));
        commits.push_back(object({
            {"id", quoted("c" + std::to_string(k))}, {"name", quoted("commit " + std::to_string(k))},
            {"enclaveDataRoomId", room_id}, {"historyPin", pin},
            {"kind", object({{"addComputation", object({{"node", added},
                                                        {"analysts", array({quoted("analyst" + std::to_string(k) + "@example.com")})},
                                                        {"enclaveSpecifications", "[]"}})}})}}));
    }
    return object({{"v16", object({{"interactive", object({{"initialConfiguration", config}, {"commits", array(commits)},
                                                           {"enableAutomergeFeature", "false"}})}})}});
}

// ---- a lookalike media room with many flags of unknown details --------------------------------

std::string lookalike_room(int flags) {
    const std::string spec = R"({"id":"e","attestationProtoBase64":"AA==","workerProtocol":1})";
    const std::string payload =
        R"({"v3":{"v1":{"id":"room","name":"Generated","mainPublisherEmail":"p@example.com",)"
        R"("mainAdvertiserEmail":"a@example.com","publisherEmails":["p@example.com"],"advertiserEmails":["a@example.com"],)"
        R"("observerEmails":[],"agencyEmails":[],"authenticationRootCertificatePem":"PEM","matchingIdFormat":"STRING",)"
        R"("driverEnclaveSpecification":)" + spec + R"(,"pythonEnclaveSpecification":)" + spec +
        R"(,"enableAuditLogRetrieval":false,"enableDevComputations":false,"enableDebugMode":false}}})";
    auto room = json::from_str<json::Value>(zrc::lookalike_media::data_room::create_lookalike_media_data_room_serialized(payload));
    auto member = [](json::Value& object, std::string_view key) -> json::Value& {
        for (auto& m : object.members()) {
            if (m.key == key) return m.value;
        }
        throw json::Error("no member " + std::string(key));
    };
    auto& optional = member(member(member(room, "v3"), "consumes"), "optional").items();
    for (int i = 0; i < flags; ++i) {
        std::vector<json::Member> details;
        details.push_back({"type", json::Value::string("NOT_A_KNOWN_TYPE")});
        details.push_back({"value", json::Value::string("detail " + std::to_string(i))});
        std::vector<json::Member> flag;
        flag.push_back({"name", json::Value::string("FLAG_" + std::to_string(i))});
        flag.push_back({"details", json::Value::object(std::move(details))});
        optional.push_back(json::Value::object(std::move(flag)));
    }
    return json::to_string(room);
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

const std::string& room() {
    static const std::string text = room_document(2000);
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
void ReadDataScienceRoom(benchmark::State& s) {
    using zrc::data_science::data_room::DataScienceDataRoom;
    for (auto _ : s) benchmark::DoNotOptimize(DataScienceDataRoom::from_json(room()));
    s.SetBytesProcessed(static_cast<std::int64_t>(s.iterations() * room().size()));
}
void WriteDataScienceRoom(benchmark::State& s) { write<zrc::data_science::data_room::DataScienceDataRoom>(s, room()); }
// The room read as the module's features function reads it; items are flags.
void ReadUnknownFlags(benchmark::State& s) {
    const std::string text = lookalike_room(static_cast<int>(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(zrc::lookalike_media::data_room::get_lookalike_media_data_room_features_serialized(text));
    s.SetItemsProcessed(s.iterations() * s.range(0));
    s.SetBytesProcessed(static_cast<std::int64_t>(s.iterations() * text.size()));
}

BENCHMARK(ReadColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRequirements)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteRequirements)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBufferedValue)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteBufferedValue)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFromBufferedValue)->Unit(benchmark::kMillisecond);
BENCHMARK(SkipEverything)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadDataScienceRoom)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteDataScienceRoom)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadUnknownFlags)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
