// A compiled room's encoding, which writes each role's shared permissions once, is byte for byte
// that of its data room, whose participants each hold a copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "messages/data_room/data_room.hpp"
#include "wire/message.hpp"
#include "mi_support.hpp"
#include "zrc/media/compiler.hpp"
#include "zrc/elements/writer.hpp"
#include "zrc/media/room.hpp"

namespace {

namespace dr = kelvo_data_room_api::proto::data_room;
using zrc::media::Participants;
using zrc::media::Room;

std::vector<dr::Permission> permission_list(std::size_t count) {
    std::vector<dr::Permission> out{{dr::RetrieveDataRoomPermission{}}};
    for (std::size_t i = 0; i < count; ++i) out.push_back({dr::ExecuteComputePermission{"node_" + std::to_string(i)}});
    return out;
}

zrc::wire::Bytes permissions(std::size_t count) {
    zrc::wire::Bytes out;
    for (const dr::Permission& p : permission_list(count)) zrc::elements::append_permission(out, p);
    return out;
}

dr::DataRoom base(std::string id) {
    dr::ConfigurationElement leaf{"leaf", dr::ComputeNode{"leaf", dr::ComputeNodeLeaf{true}, std::nullopt}};
    return {.id = std::move(id),
            .name = "Room",
            .description = "Room",
            .governance_protocol = dr::GovernanceProtocol{dr::AffectedDataOwnersApprovePolicy{}},
            .initial_configuration = dr::DataRoomConfiguration{{leaf}}};
}

TEST(MediaRoom, EncodingIsTheDataRooms) {
    // Lengths of one, two and three varint bytes: a long address, and a permission list whose
    // elements pass 16 KiB; an empty address (left out of the user permission), a role without
    // participants, one without permissions, and no participants at all.
    const std::string long_email(200, 'x');
    const struct {
        const char* name;
        std::string id;
        std::vector<Participants> participants;
    } cases[] = {
        {"roles", "room", {{"permission_a_", {"a@a", "b@b"}, permissions(3)}, {"permission_b_", {}, permissions(1)},
                           {"permission_c_", {"c@c"}, {}}}},
        {"empty address", "room", {{"permission_a_", {"", "a@a"}, permissions(2)}}},
        {"long lengths", std::string(300, 'r'), {{"permission_a_", {long_email, "a@a"}, permissions(1500)}}},
        {"no participants", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Room room(base(c.id), c.participants, "authentication_method");
        const dr::DataRoom whole = Room(room).data_room();
        const auto expected = zrc::wire::encode_length_delimited(whole);
        EXPECT_EQ(Room(room).encode(), expected);
        // The elements given encoded behind a gap: none, the one the room's fields fill when
        // their lengths take three bytes, and one the fields leave partly unused.
        dr::DataRoom fields = base(c.id);
        zrc::wire::Bytes encoded;
        zrc::wire::encode_fields(*fields.initial_configuration, encoded);
        fields.initial_configuration.reset();
        for (const std::size_t gap : {std::size_t{0}, Room::gap_for(fields), Room::gap_for(fields) + 7}) {
            SCOPED_TRACE(gap);
            zrc::wire::Bytes behind(gap, 0xFF);
            behind.insert(behind.end(), encoded.begin(), encoded.end());
            const Room gapped(fields, behind, gap, c.participants, "authentication_method");
            EXPECT_EQ(Room(gapped).encode(), expected);
            EXPECT_EQ(Room(gapped).data_room(), whole);
        }
        const auto& elements = whole.initial_configuration->elements;
        std::size_t users = 0;
        for (const Participants& p : c.participants) users += p.emails.size();
        ASSERT_EQ(elements.size(), 1 + users);
        if (users) {
            const auto& first = std::get<dr::UserPermission>(elements[1].element);
            EXPECT_EQ(elements[1].id, std::string(c.participants[0].prefix) + c.participants[0].emails[0]);
            zrc::wire::Bytes listed;
            for (const dr::Permission& p : first.permissions) zrc::elements::append_permission(listed, p);
            EXPECT_EQ(listed, c.participants[0].permissions);
            EXPECT_EQ(first.authentication_method_id, "authentication_method");
        }
    }
}

// A whole room: several participants in each role, data partners and the model quality service.
TEST(MediaRoom, CompiledRoomsEncodeTheirDataRoom) {
    using namespace mi_test;
    const Members members = {{"publisherEmails", R"(["pub@p","second@p"])"},
                             {"advertiserEmails", R"(["adv@a","second@a","third@a"])"},
                             {"observerEmails", "[]"},
                             {"dataPartnerEmails", R"(["partner@d"])"},
                             {"modelEvaluation", R"({"preScopeMerge":["ROC_CURVE"],"postScopeMerge":[]})"}};
    for (const char* version : {"v2", "v5"}) {
        SCOPED_TRACE(version);
        const std::string document =
            room(version, {"ENABLE_LOOKALIKE", "ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_DEBUG_MODE",
                           "ENABLE_DATA_PARTNER", "ENABLE_INSIGHTS"}, members);
        EXPECT_EQ(mi::compile_serialized(document), zrc::wire::encode_length_delimited(compile(document)));
    }
}

}  // namespace
