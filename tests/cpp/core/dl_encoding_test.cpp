// Data lab rooms are written straight to their encoding: the pieces written by hand give the
// engine's bytes, and a compiled room's encoding is the engine's encoding of its data room.
#include <gtest/gtest.h>

#include <string>

#include "dl_late_support.hpp"
#include "messages/static_content/static_content.hpp"
#include "wire/message.hpp"
#include "zrc/assets.hpp"
#include "zrc/data_lab/v3/version.hpp"

namespace {

using namespace dl_late_test;
using dl::shared::NodePermission;

TEST(DlEncoding, NodePermissionsAsTheEngineWritesThem) {
    const struct {
        NodePermission kind;
        dr::Permission (*message)(std::string_view);
    } kinds[] = {
        {NodePermission::execute_compute, zrc::media::P::execute_compute},
        {NodePermission::leaf_crud, zrc::media::P::leaf_crud},
        {NodePermission::retrieve_compute_result, zrc::media::P::retrieve_compute_result},
    };
    // Empty ids are left out; 200 bytes take two-byte lengths at both levels.
    for (const std::string& node : {std::string(), std::string("matching_validation"), std::string(200, 'n')}) {
        for (const auto& k : kinds) {
            SCOPED_TRACE(node.size());
            zrc::wire::Bytes expected{0xAA}, written{0xAA};  // appended, not replaced
            zrc::media::append_permission(expected, k.message(node));
            dl::shared::append_node_permission(written, k.kind, node);
            EXPECT_EQ(written, expected);
        }
    }
}

TEST(DlEncoding, AssetConfigurationEncodedOnce) {
    const std::string_view path = "data_lab/v0/scripts/publisher_data_statistics.py";
    const auto content = zrc::assets::get(path);
    const auto first = zrc::assets::static_content_config(path);
    const auto expected = zrc::encode_static_content_worker_configuration(
        std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
    EXPECT_TRUE(std::ranges::equal(first, expected));
    EXPECT_EQ(zrc::assets::static_content_config(path).data(), first.data());
    EXPECT_NE(zrc::assets::static_content_config("data_lab/v1/scripts/publisher_data_statistics.py").data(),
              first.data());
}

// Compiled rooms of both algorithms, with long names and the publisher's address empty (left out
// of its user permission): the encoding matches the engine's of the data room.
TEST(DlEncoding, RoomEncodingIsTheDataRoomsEncoding) {
    for (const std::string& email : {std::string("pub@p"), std::string()}) {
        auto c = compute();
        c.publisherEmail = email;
        c.name = std::string(300, 'L');
        const auto p = provides(ALL_DATASETS);
        for (auto room : {dl::v15::compile_compute({c}, {"DROP_INVALID_ROWS"}, p),
                          dl::v7::compile_compute({c}, {}, p),
                          dl::v3::compile_compute({c}, {"FORCE_SPARK_VALIDATION"}, p)}) {
            const auto expected = zrc::wire::encode_length_delimited(dr::DataRoom(room));
            EXPECT_EQ(std::move(room).encode(), expected);
        }
    }
}

}  // namespace
