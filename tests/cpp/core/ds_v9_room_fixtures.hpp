#pragma once
// Small documents of v9 and v10 rooms and commits, built from JSON pieces, for the room, commit
// and front-end tests.
#include <string>
#include <string_view>

#include "codec/hex.hpp"
#include "zrc/data_science/shared/history_pin.hpp"

namespace ds_room_test {

// A worker protocol per enclave specification: SQL nodes run on "driver", containers on "python",
// static content on "static". "AA==" is an empty attestation specification, length-delimited.
inline const std::string specifications =
    R"([{"id":"driver","attestationProtoBase64":"AA==","workerProtocol":3},)"
    R"({"id":"python","attestationProtoBase64":"AA==","workerProtocol":4},)"
    R"({"id":"static","attestationProtoBase64":"AA==","workerProtocol":5}])";

inline std::string raw_leaf(std::string_view id) {
    return R"({"id":")" + std::string(id) + R"(","name":")" + std::string(id) +
           R"(","kind":{"leaf":{"isRequired":true,"kind":{"raw":{}}}}})";
}

inline std::string table_leaf(std::string_view id) {
    return R"({"id":")" + std::string(id) + R"(","name":")" + std::string(id) +
           R"(","kind":{"leaf":{"isRequired":true,"kind":{"table":{"columns":[{"name":"c","dataFormat":)"
           R"({"isNullable":false,"dataType":"string"},"validation":{"formatType":"STRING","allowNull":false}}],)"
           R"("validationNode":{"staticContentSpecificationId":"static","pythonSpecificationId":"python",)"
           R"("validation":{}}}}}}})";
}

// An SQL node reading table "t" from node FROM (none when empty).
inline std::string sql_node(std::string_view id, std::string_view from = "") {
    const std::string deps = from.empty() ? "[]" : R"([{"tableName":"t","nodeId":")" + std::string(from) + R"("}])";
    return R"({"id":")" + std::string(id) + R"(","name":")" + std::string(id) +
           R"(","kind":{"computation":{"kind":{"sql":{"specificationId":"driver","statement":"SELECT 1",)"
           R"("privacyFilter":null,"dependencies":)" + deps + "}}}}}";
}

struct Config {
    std::string id = "room";
    std::string participants = "[]";
    std::string nodes = "[]";
    std::string specifications = ds_room_test::specifications;
    std::string dav_secret = "null";
    bool development = false;
    bool force_spark = false;
    bool airlock = false;

    std::string json() const {
        auto flag = [](bool b) { return b ? std::string("true") : std::string("false"); };
        return R"({"id":")" + id + R"(","title":"Title","description":"Description","participants":)" + participants +
               R"(,"nodes":)" + nodes + R"(,"enableDevelopment":)" + flag(development) +
               R"(,"enclaveRootCertificatePem":"PEM","enclaveSpecifications":)" + specifications +
               R"(,"davSecretIdBase64":)" + dav_secret +
               R"(,"enableServersideWasmValidation":false,"enableTestDatasets":false,"enablePostWorker":false,)"
               R"("enableSqliteWorker":false,"enableSafePythonWorkerStacktrace":false,)"
               R"("enableAllowEmptyFilesInValidation":false,"enableAirlock":)" + flag(airlock) +
               R"(,"enableForceSparkValidation":)" + flag(force_spark) + "}";
    }
};

// The hex room id of the commits below, and the pin of its state before any commit.
inline const std::string room_id = "0a0b0c";
inline std::string initial_pin() {
    const auto id = zrc::codec::hex_decode(room_id);
    return zrc::codec::hex_encode(zrc::data_science::shared::sha256(id));
}

// A commit adding NODE for ANALYSTS (a JSON array), made on PIN.
inline std::string commit(std::string_view id, std::string_view pin, std::string_view node,
                          std::string_view analysts = "[]", std::string_view specs = "[]",
                          std::string_view room = room_id) {
    return R"({"id":")" + std::string(id) + R"(","name":"Commit )" + std::string(id) + R"(","enclaveDataRoomId":")" +
           std::string(room) + R"(","historyPin":")" + std::string(pin) + R"(","kind":{"addComputation":{"node":)" +
           std::string(node) + R"(,"analysts":)" + std::string(analysts) + R"(,"enclaveSpecifications":)" +
           std::string(specs) + "}}}";
}

// A room of one version: {"static": ...} or {"interactive": ...}.
inline std::string static_body(const Config& config) { return R"({"static":)" + config.json() + "}"; }

inline std::string interactive_body(const Config& config, std::string_view commits = "[]", bool automerge = false) {
    return R"({"interactive":{"initialConfiguration":)" + config.json() + R"(,"commits":)" + std::string(commits) +
           R"(,"enableAutomergeFeature":)" + (automerge ? "true" : "false") + "}}";
}

// A versioned room document.
inline std::string static_room(std::string_view version, const Config& config) {
    return R"({")" + std::string(version) + R"(":)" + static_body(config) + "}";
}

inline std::string interactive_room(std::string_view version, const Config& config, std::string_view commits = "[]",
                                    bool automerge = false) {
    return R"({")" + std::string(version) + R"(":)" + interactive_body(config, commits, automerge) + "}";
}

}  // namespace ds_room_test
