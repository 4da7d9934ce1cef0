#include <gtest/gtest.h>

#include "messages/data_room/data_room.hpp"
#include "wire/support.hpp"

namespace dr = kelvo_data_room_api::proto::data_room;
namespace w = zrc::wire;
using wire_test::bytes;
using wire_test::decode_error;
using wire_test::expect_encoding;
using wire_test::framed;

namespace {

const std::string prefix = "failed to decode Protobuf message: ";

dr::DataRoom with_policy(dr::governance_protocol::Policy policy) {
    return dr::DataRoom{.governance_protocol = dr::GovernanceProtocol{std::move(policy)}};
}

TEST(DataRoom, Encoding) {
    expect_encoding(dr::DataRoom{}, {});
    expect_encoding(with_policy({}), bytes({0x22, 0x00}));
    expect_encoding(with_policy(dr::StaticDataRoomPolicy{}), bytes({0x22, 0x02, 0x0a, 0x00}));
    expect_encoding(with_policy(dr::AffectedDataOwnersApprovePolicy{}), bytes({0x22, 0x02, 0x12, 0x00}));
    expect_encoding(dr::DataRoom{.initial_configuration = dr::DataRoomConfiguration{}}, bytes({0x2a, 0x00}));
    expect_encoding(dr::DataRoom{.initial_configuration = dr::DataRoomConfiguration{{dr::ConfigurationElement{}}}},
                    bytes({0x2a, 0x02, 0x0a, 0x00}));
    expect_encoding(dr::DataRoom{.id = "i", .name = "n", .description = "d"},
                    bytes({0x0a, 0x01, 'i', 0x12, 0x01, 'n', 0x1a, 0x01, 'd'}));

    dr::DataRoom room{
        .initial_configuration = dr::DataRoomConfiguration{{
            dr::ConfigurationElement{"c", dr::ComputeNode{.node_name = "c", .node = dr::ComputeNodeLeaf{true}}},
            dr::ConfigurationElement{"a", kelvo_attestation_api::proto::attestation::AttestationSpecification{}},
            dr::ConfigurationElement{"u", dr::UserPermission{}},
            dr::ConfigurationElement{"m", dr::AuthenticationMethod{}},
        }},
    };
    expect_encoding(room, bytes({0x2a, 0x23,                                                      //
                                 0x0a, 0x0c, 0x0a, 0x01, 'c', 0x12, 0x07, 0x0a, 0x01, 'c', 0x12, 0x02, 0x08, 0x01,  //
                                 0x0a, 0x05, 0x0a, 0x01, 'a', 0x1a, 0x00,                          //
                                 0x0a, 0x05, 0x0a, 0x01, 'u', 0x22, 0x00,                          //
                                 0x0a, 0x05, 0x0a, 0x01, 'm', 0x2a, 0x00}));
}

TEST(DataRoom, Decoding) {
    // A repeated governance protocol merges: its policy case is replaced.
    EXPECT_EQ(w::decode_length_delimited<dr::DataRoom>(framed(bytes({0x22, 0x02, 0x0a, 0x00, 0x22, 0x02, 0x12, 0x00}))),
              with_policy(dr::AffectedDataOwnersApprovePolicy{}));
    // A repeated configuration merges: elements of both, in order.
    auto merged = w::decode_length_delimited<dr::DataRoom>(
        framed(bytes({0x2a, 0x05, 0x0a, 0x03, 0x0a, 0x01, 'x', 0x2a, 0x05, 0x0a, 0x03, 0x0a, 0x01, 'y'})));
    ASSERT_TRUE(merged.initial_configuration);
    ASSERT_EQ(merged.initial_configuration->elements.size(), 2u);
    EXPECT_EQ(merged.initial_configuration->elements[0].id, "x");
    EXPECT_EQ(merged.initial_configuration->elements[1].id, "y");
    // Unknown fields are skipped at every level and dropped on encoding.
    auto skipped = w::decode_length_delimited<dr::DataRoom>(
        framed(bytes({0x30, 0x01, 0x2a, 0x07, 0x0a, 0x03, 0x3a, 0x01, 0x00, 0x10, 0x02, 0x0a, 0x01, 'i'})));
    EXPECT_EQ(skipped, (dr::DataRoom{.id = "i", .initial_configuration = dr::DataRoomConfiguration{{dr::ConfigurationElement{}}}}));
    EXPECT_EQ(wire_test::hex(w::encode_length_delimited(skipped)), "07 0a 01 69 2a 02 0a 00");
}

TEST(DataRoom, DecodeErrors) {
    EXPECT_EQ(decode_error<dr::DataRoom>(framed(bytes({0x12, 0x01, 0xff}))),
              prefix + "DataRoom.name: invalid string value: data is not UTF-8 encoded");
    try {
        w::decode_length_delimited<dr::DataRoom>(framed(bytes({0x12, 0x01, 0xff})));
        FAIL();
    } catch (const w::DecodeError& e) {
        EXPECT_EQ(e.debug(),
                  "DecodeError { description: \"invalid string value: data is not UTF-8 encoded\", stack: [(\"DataRoom\", "
                  "\"name\")] }");
    }
    // A node name deep inside the configuration: every enclosing pair, innermost first.
    EXPECT_EQ(decode_error<dr::DataRoom>(framed(bytes({0x2a, 0x07, 0x0a, 0x05, 0x12, 0x03, 0x0a, 0x01, 0xc3}))),
              prefix +
                  "ComputeNode.node_name: ConfigurationElement.element: DataRoomConfiguration.elements: "
                  "DataRoom.initial_configuration: invalid string value: data is not UTF-8 encoded");
    EXPECT_EQ(decode_error<dr::DataRoom>(framed(bytes({0x22, 0x02, 0x08, 0x00}))),
              prefix + "GovernanceProtocol.policy: DataRoom.governance_protocol: invalid wire type: Varint (expected LengthDelimited)");
}

TEST(ConfigurationCommit, EncodingAndDecoding) {
    using Mod = dr::ConfigurationModification;
    dr::ConfigurationCommit commit{
        .id = "c",
        .data_room_id = {0xff, 0x00},
        .data_room_history_pin = {0x80},
        .modifications = {Mod{dr::DeleteModification{}}, Mod{}, Mod{dr::AddModification{}},
                          Mod{dr::ChangeModification{dr::ConfigurationElement{.id = "e"}}}},
    };
    expect_encoding(commit, bytes({0x0a, 0x01, 'c', 0x1a, 0x02, 0xff, 0x00, 0x22, 0x01, 0x80,  //
                                   0x2a, 0x02, 0x1a, 0x00,                                    // delete with an empty id
                                   0x2a, 0x00,                                                // unset modification
                                   0x2a, 0x02, 0x0a, 0x00,                                    // add without element
                                   0x2a, 0x07, 0x12, 0x05, 0x0a, 0x03, 0x0a, 0x01, 'e'}));
    // Bytes that are not UTF-8 pass in the byte fields and fail in the text fields.
    EXPECT_EQ(decode_error<dr::ConfigurationCommit>(framed(bytes({0x12, 0x01, 0xff}))),
              prefix + "ConfigurationCommit.name: invalid string value: data is not UTF-8 encoded");
    EXPECT_EQ(decode_error<dr::ConfigurationCommit>(framed(bytes({0x2a, 0x05, 0x1a, 0x03, 0x0a, 0x01, 0xff}))),
              prefix +
                  "DeleteModification.id: ConfigurationModification.modification: ConfigurationCommit.modifications: "
                  "invalid string value: data is not UTF-8 encoded");
    EXPECT_EQ(decode_error<dr::ConfigurationCommit>(framed(bytes({0x2a, 0x07, 0x0a, 0x05, 0x0a, 0x03, 0x0a, 0x01, 0xff}))),
              prefix +
                  "ConfigurationElement.id: AddModification.element: ConfigurationModification.modification: "
                  "ConfigurationCommit.modifications: invalid string value: data is not UTF-8 encoded");
}

TEST(DataRoom, Diagnostic) {
    dr::DataRoom room{
        .id = "r",
        .governance_protocol = dr::GovernanceProtocol{dr::StaticDataRoomPolicy{}},
        .initial_configuration = dr::DataRoomConfiguration{{dr::ConfigurationElement{"e", dr::AuthenticationMethod{}}}},
    };
    EXPECT_EQ(w::debug(room),
              "DataRoom { id: \"r\", name: \"\", description: \"\", governance_protocol: Some(GovernanceProtocol { "
              "policy: Some(StaticDataRoomPolicy(StaticDataRoomPolicy)) }), initial_configuration: "
              "Some(DataRoomConfiguration { elements: [ConfigurationElement { id: \"e\", element: "
              "Some(AuthenticationMethod(AuthenticationMethod { personal_pki: None, zt_pki: None, dav_secret: None })) }] }) }");
    EXPECT_EQ(w::debug_pretty(room),
              "DataRoom {\n"
              "    id: \"r\",\n"
              "    name: \"\",\n"
              "    description: \"\",\n"
              "    governance_protocol: Some(\n"
              "        GovernanceProtocol {\n"
              "            policy: Some(\n"
              "                StaticDataRoomPolicy(\n"
              "                    StaticDataRoomPolicy,\n"
              "                ),\n"
              "            ),\n"
              "        },\n"
              "    ),\n"
              "    initial_configuration: Some(\n"
              "        DataRoomConfiguration {\n"
              "            elements: [\n"
              "                ConfigurationElement {\n"
              "                    id: \"e\",\n"
              "                    element: Some(\n"
              "                        AuthenticationMethod(\n"
              "                            AuthenticationMethod {\n"
              "                                personal_pki: None,\n"
              "                                zt_pki: None,\n"
              "                                dav_secret: None,\n"
              "                            },\n"
              "                        ),\n"
              "                    ),\n"
              "                },\n"
              "            ],\n"
              "        },\n"
              "    ),\n"
              "}");
    dr::ConfigurationCommit commit{.data_room_id = {1}, .modifications = {dr::ConfigurationModification{dr::DeleteModification{"x"}}}};
    EXPECT_EQ(w::debug(commit),
              "ConfigurationCommit { id: \"\", name: \"\", data_room_id: [1], data_room_history_pin: [], modifications: "
              "[ConfigurationModification { modification: Some(Delete(DeleteModification { id: \"x\" })) }] }");
}

}  // namespace
