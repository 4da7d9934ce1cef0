#include <gtest/gtest.h>

#include "core/ds_shared_json.hpp"
#include "zrc/data_science/shared/participant.hpp"
#include "zrc/data_science/shared/permissions.hpp"

namespace dr = kelvo_data_room_api::proto::data_room;
namespace ds = zrc::data_science::shared;
using ds_shared_test::Case;
using ds_shared_test::rewrite;

namespace {

TEST(Participant, ReadsLenientlyAndWritesStrictly) {
    const Case cases[] = {
        {R"({"user":"u1","permissions":[]})", R"({"user":"u1","permissions":[]})"},
        {R"({"permissions":[{"manager":{}}],"user":"u1","note":{"a":[1,null]}})",
         R"({"user":"u1","permissions":[{"manager":{}}]})"},
        {R"(["u1",[{"analyst":{"nodeId":"c1"}},{"dataOwner":["n"]}]])",
         R"({"user":"u1","permissions":[{"analyst":{"nodeId":"c1"}},{"dataOwner":{"nodeId":"n"}}]})"},
        {R"(["u1"])", "error: invalid length 1, expected struct Participant with 2 elements"},
        {R"(["u1",[],3])", "error: trailing characters"},
        {R"({"note":1})", "error: missing field `user`"},
        {R"({"user":"u1"})", "error: missing field `permissions`"},
        {R"({"user":"u1","permissions":[],"user":"u2"})", "error: duplicate field `user`"},
        {R"({"user":1,"permissions":[]})", "error: invalid type: integer `1`, expected a string"},
        {"5", "error: invalid type: integer `5`, expected struct Participant"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewrite<ds::Participant>(c.input), c.expected) << c.input;
}

TEST(ParticipantPermission, OneKeyUnionOfRoles) {
    const Case cases[] = {
        {R"({"dataOwner":{"nodeId":"n","x":[]}})", R"({"dataOwner":{"nodeId":"n"}})"},
        {R"({"dataOwner":["n"]})", R"({"dataOwner":{"nodeId":"n"}})"},
        {R"({"analyst":{"nodeId":"c"}})", R"({"analyst":{"nodeId":"c"}})"},
        // The manager role accepts any object and the empty array, and is always written empty.
        {R"({"manager":{"x":1}})", R"({"manager":{}})"},
        {R"({"manager":[]})", R"({"manager":{}})"},
        {R"({"manager":[1]})", "error: trailing characters"},
        {R"({"manager":null})", "error: invalid type: null, expected struct ManagerPermission"},
        {R"({"manager":"x"})", "error: invalid type: string \"x\", expected struct ManagerPermission"},
        {R"("manager")", "error: invalid type: unit variant, expected newtype variant"},
        {R"("boss")", "error: unknown variant `boss`, expected one of `dataOwner`, `analyst`, `manager`"},
        {R"({"boss":{}})", "error: unknown variant `boss`, expected one of `dataOwner`, `analyst`, `manager`"},
        {R"({"analyst":{"nodeId":"n"},"manager":{}})", "error: expected value"},
        {"{}", "error: expected value"},
        {"[]", "error: expected value"},
        {"null", "error: expected value"},
        {R"({"analyst":{"nodeId":"n"})", "error: EOF while parsing an object"},
        {R"({"dataOwner":{}})", "error: missing field `nodeId`"},
        {R"({"dataOwner":[]})", "error: invalid length 0, expected struct DataOwnerPermission with 1 element"},
        {R"({"analyst":[]})", "error: invalid length 0, expected struct AnalystPermission with 1 element"},
        {R"({"analyst":{"nodeId":"a","nodeId":"b"}})", "error: duplicate field `nodeId`"},
        {R"({"analyst":true})", "error: invalid type: boolean `true`, expected struct AnalystPermission"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewrite<ds::ParticipantPermission>(c.input), c.expected) << c.input;
}

TEST(ParticipantPermission, ReaderErrorsCarryTheirPosition) {
    try {
        zrc::json::from_str<ds::Participant>("{\"user\":\"u\",\n\"permissions\":[{\"dataOwner\":{}}]}");
        FAIL() << "read";
    } catch (const zrc::json::Error& e) {
        EXPECT_EQ(e.text(), "missing field `nodeId` at line 2 column 30");
    }
}

TEST(CloneParticipantsIntoMap, LaterParticipantReplacesEarlierWhole) {
    const std::vector<ds::Participant> list{
        {"a", {ds::ManagerPermission{}}},
        {"b", {}},
        {"a", {ds::AnalystPermission{"n"}}},
    };
    const auto by_user = ds::clone_participants_into_map(list);
    ASSERT_EQ(by_user.size(), 2u);
    EXPECT_EQ(by_user.at("a"), list[2]);
    EXPECT_EQ(by_user.at("b"), list[1]);
}

TEST(BasicPermissions, DependOnDevelopmentAndInteractive) {
    // The permission union's case index of each kind (0 is "not set").
    const std::vector<std::size_t> basic{5, 4, 3, 7, 8, 13, 14};
    struct Flags {
        bool development;
        bool interactive;
        std::vector<std::size_t> tail;
    };
    const Flags cases[] = {
        {false, false, {}},
        {true, false, {10}},
        {false, true, {9, 11}},
        {true, true, {10, 9, 11}},
    };
    for (const auto& c : cases) {
        std::vector<std::size_t> got;
        for (const auto& p : ds::get_basic_permissions(c.development, c.interactive)) got.push_back(p.permission.index());
        auto want = basic;
        want.insert(want.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(got, want) << c.development << c.interactive;
    }
    EXPECT_TRUE(std::holds_alternative<dr::RetrieveDataRoomStatusPermission>(ds::get_basic_permissions(false, false)[0].permission));
}

}  // namespace
