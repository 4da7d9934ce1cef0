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

dr::ComputeNode node(dr::compute_node::Node kind) { return dr::ComputeNode{.node = std::move(kind)}; }

TEST(ComputeNode, Encoding) {
    SCOPED_TRACE("leaf and parameter");
    expect_encoding(node(dr::ComputeNodeLeaf{}), bytes({0x12, 0x00}));
    expect_encoding(node(dr::ComputeNodeLeaf{true}), bytes({0x12, 0x02, 0x08, 0x01}));
    expect_encoding(node(dr::ComputeNodeParameter{}), bytes({0x22, 0x00}));
    expect_encoding(node(dr::ComputeNodeParameter{true}), bytes({0x22, 0x02, 0x08, 0x01}));

    SCOPED_TRACE("the node kind goes out before the rate limit");
    dr::ComputeNode airlock{
        .node_name = "n",
        .node = dr::ComputeNodeAirlock{.quota_bytes = 5, .airlocked_dependency = "d"},
        .rate_limiting = dr::RateLimitingConfig{dr::WindowRateLimitingConfig{60, 3}},
    };
    expect_encoding(airlock, bytes({0x0a, 0x01, 'n', 0x32, 0x05, 0x08, 0x05, 0x12, 0x01, 'd', 0x2a, 0x06, 0x0a, 0x04, 0x08,
                                    0x3c, 0x10, 0x03}));

    SCOPED_TRACE("a rate limit without method");
    expect_encoding(dr::ComputeNode{.rate_limiting = dr::RateLimitingConfig{}}, bytes({0x2a, 0x00}));

    SCOPED_TRACE("an airlock quota above 32 bits");
    expect_encoding(node(dr::ComputeNodeAirlock{.quota_bytes = 1ull << 32}),
                    bytes({0x32, 0x06, 0x08, 0x80, 0x80, 0x80, 0x80, 0x10}));
}

TEST(ComputeNodeBranch, Encoding) {
    using F = dr::ComputeNodeOutputFormat;
    expect_encoding(dr::ComputeNodeBranch{}, {});
    expect_encoding(dr::ComputeNodeBranch{.protocol = dr::ComputeNodeProtocol{}}, bytes({0x22, 0x00}));
    expect_encoding(dr::ComputeNodeBranch{.protocol = dr::ComputeNodeProtocol{2}}, bytes({0x22, 0x02, 0x08, 0x02}));
    expect_encoding(dr::ComputeNodeBranch{.output_format = F::Zip}, bytes({0x18, 0x01}));
    expect_encoding(dr::ComputeNodeBranch{.output_format = static_cast<F>(7)}, bytes({0x18, 0x07}));
    expect_encoding(dr::ComputeNodeBranch{.output_format = static_cast<F>(-1)},
                    bytes({0x18, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}));
    expect_encoding(dr::ComputeNodeBranch{.dependencies = {"a", "", "b"}},
                    bytes({0x12, 0x01, 'a', 0x12, 0x00, 0x12, 0x01, 'b'}));
    expect_encoding(dr::ComputeNodeBranch{.config = {0x00, 0xff}, .attestation_specification_id = "s"},
                    bytes({0x0a, 0x02, 0x00, 0xff, 0x2a, 0x01, 's'}));
    // Inside its node, the branch sits on field 3.
    expect_encoding(node(dr::ComputeNodeBranch{.output_format = F::Zip}), bytes({0x1a, 0x02, 0x18, 0x01}));
}

TEST(ComputeNode, Decoding) {
    // A window field whose varint exceeds 32 bits keeps the low 32 bits.
    auto window = w::decode_length_delimited<dr::WindowRateLimitingConfig>(
        framed(bytes({0x08, 0x85, 0x80, 0x80, 0x80, 0x10, 0x10, 0x01})));
    EXPECT_EQ(window, (dr::WindowRateLimitingConfig{5, 1}));

    // Either order of fields 5 and 6 is read.
    auto reordered = w::decode_length_delimited<dr::ComputeNode>(framed(bytes({0x2a, 0x00, 0x32, 0x00})));
    EXPECT_EQ(reordered, (dr::ComputeNode{.node = dr::ComputeNodeAirlock{}, .rate_limiting = dr::RateLimitingConfig{}}));

    // Another kind replaces the set one; the same kind merges.
    EXPECT_EQ(w::decode_length_delimited<dr::ComputeNode>(framed(bytes({0x12, 0x02, 0x08, 0x01, 0x22, 0x00}))),
              node(dr::ComputeNodeParameter{false}));
    EXPECT_EQ(w::decode_length_delimited<dr::ComputeNode>(
                  framed(bytes({0x1a, 0x03, 0x12, 0x01, 'a', 0x1a, 0x05, 0x12, 0x01, 'b', 0x18, 0x01}))),
              node(dr::ComputeNodeBranch{.dependencies = {"a", "b"}, .output_format = dr::ComputeNodeOutputFormat::Zip}));

    EXPECT_EQ(decode_error<dr::ComputeNode>(framed(bytes({0x12, 0x02, 0x0a, 0x00}))),
              prefix + "ComputeNodeLeaf.is_required: ComputeNode.node: invalid wire type: LengthDelimited (expected Varint)");
    EXPECT_EQ(decode_error<dr::ComputeNode>(framed(bytes({0x1a, 0x04, 0x22, 0x02, 0x08, 0x80}))),
              prefix + "ComputeNodeProtocol.version: ComputeNodeBranch.protocol: ComputeNode.node: invalid varint");
    EXPECT_EQ(decode_error<dr::ComputeNode>(framed(bytes({0x2a, 0x04, 0x0a, 0x02, 0x10, 0x80}))),
              prefix +
                  "WindowRateLimitingConfig.num_max_executions: RateLimitingConfig.method: ComputeNode.rate_limiting: "
                  "invalid varint");
}

TEST(ComputeNode, Diagnostic) {
    dr::ComputeNode branch{
        .node_name = "n",
        .node = dr::ComputeNodeBranch{.config = {1, 2},
                                      .dependencies = {"a"},
                                      .output_format = dr::ComputeNodeOutputFormat::Zip,
                                      .protocol = dr::ComputeNodeProtocol{1}},
    };
    EXPECT_EQ(w::debug(branch),
              "ComputeNode { node_name: \"n\", node: Some(Branch(ComputeNodeBranch { config: [1, 2], "
              "dependencies: [\"a\"], output_format: Zip, protocol: Some(ComputeNodeProtocol { version: 1 }), "
              "attestation_specification_id: \"\" })), rate_limiting: None }");
    dr::ComputeNode limited{
        .node = dr::ComputeNodeBranch{.output_format = static_cast<dr::ComputeNodeOutputFormat>(7)},
        .rate_limiting = dr::RateLimitingConfig{dr::WindowRateLimitingConfig{1, 2}},
    };
    EXPECT_EQ(w::debug(limited),
              "ComputeNode { node_name: \"\", node: Some(Branch(ComputeNodeBranch { config: [], dependencies: [], "
              "output_format: 7, protocol: None, attestation_specification_id: \"\" })), rate_limiting: "
              "Some(RateLimitingConfig { method: Some(Window(WindowRateLimitingConfig { time_window_seconds: 1, "
              "num_max_executions: 2 })) }) }");
}

}  // namespace
