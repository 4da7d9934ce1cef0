#pragma once
// Helpers for the JSON cases of the shared data science records.
#include <string>
#include <string_view>

#include "json/json.hpp"

namespace ds_shared_test {

// TEXT read as T and written back, or "error: " and the reader's message.
template <class T>
std::string rewrite(std::string_view text) {
    try {
        return zrc::json::to_string(zrc::json::from_str<T>(text));
    } catch (const zrc::json::Error& e) {
        return "error: " + e.message();
    }
}

// The whole text of the error of reading TEXT as T, its position included, or "no error".
template <class T>
std::string error_text(std::string_view text) {
    try {
        zrc::json::from_str<T>(text);
        return "no error";
    } catch (const zrc::json::Error& e) {
        return e.text();
    }
}

// A case of a reader: the input and what rewrite() gives for it.
struct Case {
    std::string_view input;
    std::string_view expected;
};

// The same for inputs built from pieces, which the case owns.
struct OwnedCase {
    std::string input;
    std::string expected;
};

// A node "n" named "N" whose computation kind TAG has the JSON RECORD (node models V6 and V9).
inline std::string computation_node(const std::string& tag, const std::string& record) {
    return R"({"id":"n","name":"N","kind":{"computation":{"kind":{")" + tag + R"(":)" + record + "}}}}";
}

// One written record of each computation kind that node models V6 and V9 share.
inline const std::string record_sql =
    R"({"specificationId":"s","statement":"SELECT 1","privacyFilter":null,"dependencies":[{"tableName":"t","nodeId":"a"}]})";
inline const std::string record_sqlite =
    R"({"staticContentSpecificationId":"c","sqliteSpecificationId":"l","statement":"q","dependencies":[],"enableLogsOnError":true,"enableLogsOnSuccess":false})";
inline const std::string record_synthetic_data =
    R"({"staticContentSpecificationId":"c","synthSpecificationId":"y","columns":[{"index":-1,"name":null,"shouldMaskColumn":true,"dataFormat":{"isNullable":true,"dataType":"float"},"maskType":"iban"}],"dependency":"a","outputOriginalDataStatistics":true,"epsilon":1.5,"enableLogsOnError":false,"enableLogsOnSuccess":false})";
inline const std::string record_s3_sink =
    R"({"specificationId":"s","endpoint":"e","region":"","credentialsDependencyId":"c","uploadDependencyId":"u","s3Provider":"Gcs"})";
inline const std::string record_match =
    R"({"staticContentSpecificationId":"c","specificationId":"s","output":"o","dependencies":["a","b"],"config":"{\"query\":{\"var\":\"a.x\"}}","enableLogsOnError":true,"enableLogsOnSuccess":true})";
inline const std::string record_post =
    R"({"specificationId":"s","dependency":"a","useMockBackend":true})";
inline const std::string record_preview =
    R"({"dependency":"a","quotaBytes":18446744073709551615})";

}  // namespace ds_shared_test
