#include <gtest/gtest.h>

#include "core/ds_shared_json.hpp"
#include "core/elements_messages.hpp"
#include "zrc/data_science/shared/enclave_specification.hpp"
#include "zrc/error/error.hpp"

namespace at = kelvo_attestation_api::proto::attestation;
namespace dr = kelvo_data_room_api::proto::data_room;
namespace ds = zrc::data_science::shared;
using ds_shared_test::Case;
using ds_shared_test::rewrite;

namespace {

TEST(EnclaveSpecification, Json) {
    const Case cases[] = {
        {R"({"id":"s1","attestationProtoBase64":"AA==","workerProtocol":1})",
         R"({"id":"s1","attestationProtoBase64":"AA==","workerProtocol":1})"},
        // Keys in any order, unknown ones dropped; the base64 text is kept exactly as read.
        {R"({"workerProtocol":0,"x":{"y":[]},"attestationProtoBase64":" not base64 ","id":""})",
         R"({"id":"","attestationProtoBase64":" not base64 ","workerProtocol":0})"},
        {R"(["s","AA",4294967295])", R"({"id":"s","attestationProtoBase64":"AA","workerProtocol":4294967295})"},
        {R"(["s","AA"])", "error: invalid length 2, expected struct EnclaveSpecification with 3 elements"},
        {R"(["s","AA",1,2])", "error: trailing characters"},
        {R"({"id":"s","attestationProtoBase64":"AA"})", "error: missing field `workerProtocol`"},
        {R"({"attestationProtoBase64":"AA"})", "error: missing field `id`"},
        {R"({"id":"s","id":"t"})", "error: duplicate field `id`"},
        {R"({"id":"s","attestationProtoBase64":"AA","workerProtocol":4294967296})",
         "error: invalid value: integer `4294967296`, expected u32"},
        {R"({"id":"s","attestationProtoBase64":"AA","workerProtocol":-1})",
         "error: invalid value: integer `-1`, expected u32"},
        {R"({"id":"s","attestationProtoBase64":"AA","workerProtocol":1.5})",
         "error: invalid type: floating point `1.5`, expected u32"},
        {R"({"id":"s","attestationProtoBase64":"AA","workerProtocol":"1"})",
         "error: invalid type: string \"1\", expected u32"},
        {R"({"id":"s","attestationProtoBase64":null,"workerProtocol":1})",
         "error: invalid type: null, expected a string"},
        {"true", "error: invalid type: boolean `true`, expected struct EnclaveSpecification"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewrite<ds::EnclaveSpecification>(c.input), c.expected) << c.input;
}

using Elements = std::vector<dr::ConfigurationElement>;
using elements_test::messages_of;

// The elements and contexts after adding one specification to one existing entry, or the error.
struct Added {
    Elements elements;
    ds::EnclaveSpecificationContexts contexts;
    std::string error;
};

Added add(std::string base64, std::uint32_t protocol = 7) {
    zrc::elements::Writer elements;
    elements.add({"old", at::AttestationSpecification{}});
    Added a{{}, {{"old", {1}}}, {}};
    try {
        ds::add_enclave_specification_configuration_elements({"s1", std::move(base64), protocol}, elements, a.contexts);
    } catch (const zrc::error::CompileError& e) {
        a.error = e.text();
    }
    a.elements = messages_of(elements);
    return a;
}

TEST(AddEnclaveSpecification, AppendsTheDecodedSpecificationAndRecordsItsProtocol) {
    const at::AttestationSpecification dcap{at::AttestationSpecificationIntelDcap{.mrenclave = {1, 2}}};
    struct Ok {
        std::string base64;
        at::AttestationSpecification decoded;
    };
    const Ok cases[] = {
        // The single byte 0: a delimited message of length zero, with no attestation kind.
        {"AA==", {}},
        {"AA", {}},
        // Bytes after the delimited message are ignored.
        {"BhIECgIBAv//", dcap},
    };
    for (const auto& c : cases) {
        const auto a = add(c.base64);
        EXPECT_EQ(a.error, "") << c.base64;
        EXPECT_EQ(a.elements, (Elements{{"old", at::AttestationSpecification{}}, {"s1", c.decoded}})) << c.base64;
        EXPECT_EQ(a.contexts, (ds::EnclaveSpecificationContexts{{"old", {1}}, {"s1", {7}}})) << c.base64;
    }
}

TEST(AddEnclaveSpecification, FailuresNameTheSpecificationAndChangeNothing) {
    const std::string base64 = "Failed to decode base64 attestation spec 's1': ";
    const std::string proto = "Failed to decode attestation spec 's1': failed to decode Protobuf message: ";
    const Case cases[] = {
        {"A", "Encoded text cannot have a 6-bit remainder."},
        {"AA A", "Invalid byte 32, offset 2."},
        {"AA-A", "Invalid byte 45, offset 2."},
        {"AA=A", "Invalid byte 61, offset 2."},
        {"AB==", "Invalid last symbol 66, offset 1."},
    };
    for (const auto& c : cases) {
        const auto a = add(std::string(c.input));
        EXPECT_EQ(a.error, base64 + std::string(c.expected)) << c.input;
        EXPECT_EQ(a.elements.size(), 1u);
        EXPECT_EQ(a.contexts.size(), 1u);
    }
    const Case decoding[] = {
        // No bytes at all: not even the length.
        {"", "invalid varint"},
        {"AggA", "AttestationSpecification.attestation_specification: invalid wire type: Varint (expected LengthDelimited)"},
    };
    for (const auto& c : decoding) {
        const auto a = add(std::string(c.input));
        EXPECT_EQ(a.error, proto + std::string(c.expected)) << c.input;
        EXPECT_EQ(a.elements.size(), 1u);
        EXPECT_EQ(a.contexts.size(), 1u);
    }
}

TEST(AddEnclaveSpecification, RepeatedIdAddsTwoElementsAndKeepsTheLaterProtocol) {
    zrc::elements::Writer elements;
    ds::EnclaveSpecificationContexts contexts;
    ds::add_enclave_specification_configuration_elements({"s", "AA==", 1}, elements, contexts);
    ds::add_enclave_specification_configuration_elements({"s", "AA==", 2}, elements, contexts);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements.id(0), "s");
    EXPECT_EQ(elements.id(1), "s");
    EXPECT_EQ(contexts, (ds::EnclaveSpecificationContexts{{"s", {2}}}));
}

}  // namespace
