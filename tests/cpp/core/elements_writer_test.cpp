// The element writer frames branch and leaf nodes by hand: each must be the bytes the message
// engine writes for the same element, down to the fields of implicit presence left out when
// empty or zero, and its lookups must find what it wrote.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "messages/data_room/data_room.hpp"
#include "wire/message.hpp"
#include "zrc/elements/writer.hpp"

namespace {

namespace dr = kelvo_data_room_api::proto::data_room;
using zrc::elements::Writer;

zrc::wire::Bytes engine_encoding(const std::vector<dr::ConfigurationElement>& elements, std::size_t gap) {
    zrc::wire::Bytes out(gap, 0);
    zrc::wire::encode_fields(dr::DataRoomConfiguration{elements}, out);
    return out;
}

TEST(ElementsWriter, BranchesEncodeAsTheirMessage) {
    const zrc::wire::Bytes long_config(300, 7);  // lengths of two varint bytes
    const zrc::wire::Bytes config = {1, 2, 3};
    const dr::RateLimitingConfig limit{dr::WindowRateLimitingConfig{3600, 10}};
    const struct {
        const char* label;
        std::string id;
        std::string name;
        zrc::wire::Bytes config;
        std::vector<std::string> dependencies;
        dr::ComputeNodeOutputFormat format;
        std::uint32_t protocol;
        std::string attestation;
        std::optional<dr::RateLimitingConfig> limit;
    } cases[] = {
        {"static", "script.py", "script.py", config, {}, dr::ComputeNodeOutputFormat::Raw, 1, "attestation_specification-d", {}},
        {"container", "node_container", "node", long_config, {"a", "", std::string(200, 'b')},
         dr::ComputeNodeOutputFormat::Zip, 300, "attestation_specification-p", limit},
        {"all empty", "", "", {}, {}, dr::ComputeNodeOutputFormat::Raw, 0, "", {}},
        {"long id", std::string(130, 'n'), "n", config, {"x"}, dr::ComputeNodeOutputFormat::Zip, 0, "a", limit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Writer writer(3);  // appends after a gap the caller fills
        // The configuration given as a head and the rest, and again whole; the dependencies as
        // strings, and again as views of them.
        const std::size_t split = c.config.size() / 3;
        const std::vector<std::string_view> views(c.dependencies.begin(), c.dependencies.end());
        writer.add_branch({.id = c.id,
                           .name = c.name,
                           .config = std::span(c.config).subspan(split),
                           .config_head = std::span(c.config).first(split),
                           .dependencies = c.dependencies,
                           .output_format = c.format,
                           .protocol = c.protocol,
                           .attestation_specification_id = c.attestation,
                           .rate_limiting = c.limit ? &*c.limit : nullptr});
        writer.add_branch({.id = c.id,
                           .name = c.name,
                           .config = c.config,
                           .dependencies = std::span<const std::string_view>(views),
                           .output_format = c.format,
                           .protocol = c.protocol,
                           .attestation_specification_id = c.attestation,
                           .rate_limiting = c.limit ? &*c.limit : nullptr});
        const dr::ConfigurationElement element{
            c.id, dr::ComputeNode{c.name,
                                  dr::ComputeNodeBranch{.config = c.config,
                                                        .dependencies = c.dependencies,
                                                        .output_format = c.format,
                                                        .protocol = dr::ComputeNodeProtocol{c.protocol},
                                                        .attestation_specification_id = c.attestation},
                                  c.limit}};
        EXPECT_EQ(writer.bytes(), engine_encoding({element, element}, 3));
        EXPECT_EQ(writer.id(0), c.id);
    }
}

TEST(ElementsWriter, LeavesAndEngineElementsKeepTheirOrderAndIds) {
    const std::vector<dr::ConfigurationElement> elements = {
        {"t_leaf", dr::ComputeNode{"t_leaf", dr::ComputeNodeLeaf{true}, std::nullopt}},
        {"authentication_method", dr::AuthenticationMethod{std::nullopt, dr::PkiPolicy{{1, 2}}, std::nullopt}},
        {"", dr::ComputeNode{"", dr::ComputeNodeLeaf{false}, std::nullopt}},
        {std::string(200, 'l'), dr::ComputeNode{"optional", dr::ComputeNodeLeaf{false}, std::nullopt}},
    };
    Writer writer;
    writer.add_leaf("t_leaf", "t_leaf", true);
    writer.add(elements[1]);
    writer.add_leaf("", "", false);
    writer.add_leaf(elements[3].id, "optional", false);
    EXPECT_EQ(writer.bytes(), engine_encoding(elements, 0));

    ASSERT_EQ(writer.size(), elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        EXPECT_EQ(writer.id(i), elements[i].id);
        zrc::wire::Bytes fields;
        zrc::wire::encode_fields(elements[i], fields);
        const auto element = writer.element(i);
        EXPECT_EQ(zrc::wire::Bytes(element.begin(), element.end()), fields);
    }
    std::size_t hint = 99;
    EXPECT_TRUE(writer.contains("authentication_method", hint));
    EXPECT_EQ(hint, 1u);
    EXPECT_TRUE(writer.contains("authentication_method", hint));
    EXPECT_TRUE(writer.contains("", hint));  // the element whose id is left out
    EXPECT_FALSE(writer.contains("t", hint));
}

TEST(ElementsWriter, PermissionEntriesAreTheEnginesEncoding) {
    // Every kind, those that name a node with an empty, a short and a long id (a two-byte length),
    // and the permission of no kind.
    const std::string long_id(200, 'n');
    std::vector<dr::Permission> all = {
        {},
        {dr::RetrieveDataRoomPermission{}},
        {dr::RetrieveAuditLogPermission{}},
        {dr::RetrieveDataRoomStatusPermission{}},
        {dr::UpdateDataRoomStatusPermission{}},
        {dr::RetrievePublishedDatasetsPermission{}},
        {dr::DryRunPermission{}},
        {dr::GenerateMergeSignaturePermission{}},
        {dr::ExecuteDevelopmentComputePermission{}},
        {dr::MergeConfigurationCommitPermission{}},
        {dr::CasAuxiliaryStatePermission{}},
        {dr::ReadAuxiliaryStatePermission{}},
    };
    for (const std::string& id : {std::string(), std::string("node"), long_id}) {
        all.push_back({dr::ExecuteComputePermission{id}});
        all.push_back({dr::LeafCrudPermission{id}});
        all.push_back({dr::RetrieveComputeResultPermission{id}});
    }
    for (const dr::Permission& p : all) {
        SCOPED_TRACE(p.permission.index());
        zrc::wire::Bytes written;
        zrc::elements::append_permission(written, p);
        written.push_back(0xAA);  // appended, not replaced
        zrc::elements::append_permission(written, p);
        zrc::wire::Bytes expected = {2 << 3 | 2};  // UserPermission.permissions
        const auto encoded = zrc::wire::encode_length_delimited(p);
        expected.insert(expected.end(), encoded.begin(), encoded.end());
        zrc::wire::Bytes twice = expected;
        twice.push_back(0xAA);
        twice.insert(twice.end(), expected.begin(), expected.end());
        EXPECT_EQ(written, twice);
    }
}

TEST(ElementsWriter, UserPermissionsEncodeAsTheirMessage) {
    const std::string long_id(200, 'x');  // lengths of two varint bytes
    const struct {
        const char* label;
        std::string id;
        std::string email;
        std::vector<std::pair<std::uint32_t, std::string>> rights;  // Permission case and node id
        std::string authentication;
    } cases[] = {
        {"rights", "participant_a@x", "a@x", {{1, "q"}, {12, "q"}, {2, "t_leaf"}, {6, ""}, {14, ""}}, "authentication_method"},
        {"node ids left out when empty", "p", "", {{1, ""}, {12, long_id}}, ""},
        {"id left out when empty", "", "a@x", {{1, "q"}}, "m"},
        {"no rights", long_id, long_id, {}, "m"},
    };
    auto right = [](std::uint32_t kind, const std::string& node) -> dr::Permission {
        switch (kind) {
            case 1: return {dr::ExecuteComputePermission{node}};
            case 2: return {dr::LeafCrudPermission{node}};
            case 6: return {dr::UpdateDataRoomStatusPermission{}};
            case 12: return {dr::RetrieveComputeResultPermission{node}};
            default: return {dr::ReadAuxiliaryStatePermission{}};
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        zrc::wire::Bytes permissions;
        std::vector<dr::Permission> messages;
        for (const auto& [kind, node] : c.rights) {
            zrc::elements::append_permission(permissions, kind, node);
            messages.push_back(right(kind, node));
        }
        // The id whole, and split into a prefix and the rest.
        Writer writer(2);
        writer.add_user_permission(
            {.id = c.id, .email = c.email, .permissions = permissions, .authentication_method_id = c.authentication});
        const std::size_t split = c.id.size() / 2;
        writer.add_user_permission({.id_prefix = std::string_view(c.id).substr(0, split),
                                    .id = std::string_view(c.id).substr(split),
                                    .email = c.email,
                                    .permissions = permissions,
                                    .authentication_method_id = c.authentication});
        const dr::ConfigurationElement element{c.id, dr::UserPermission{c.email, messages, c.authentication}};
        EXPECT_EQ(writer.bytes(), engine_encoding({element, element}, 2));
        EXPECT_EQ(writer.id(1), c.id);
    }
}

TEST(ElementsWriter, FramedRoomsEncodeAsTheirMessage) {
    // The head goes into the gap at every size, the unused bytes before it dropped.
    for (const std::size_t content : {std::size_t{0}, std::size_t{100}, std::size_t{20000}, std::size_t{2200000}}) {
        SCOPED_TRACE(content);
        dr::DataRoom room{"room", "Title", std::string(content == 100 ? 300 : 0, 'd'),
                          dr::GovernanceProtocol{dr::StaticDataRoomPolicy{}}, std::nullopt};
        zrc::wire::Bytes head;
        zrc::wire::encode_fields(room, head);
        Writer writer(Writer::gap_for(head.size()));
        room.initial_configuration.emplace();
        if (content > 0) {
            const zrc::wire::Bytes config(content, 1);
            writer.add_branch({.id = "b", .name = "b", .config = config});
            writer.add_leaf("l", "l", true);
            room.initial_configuration->elements = {
                {"b", dr::ComputeNode{"b", dr::ComputeNodeBranch{.config = config, .protocol = dr::ComputeNodeProtocol{}}, {}}},
                {"l", dr::ComputeNode{"l", dr::ComputeNodeLeaf{true}, {}}}};
        }
        EXPECT_EQ(std::move(writer).take_framed(head, 5), zrc::wire::encode_length_delimited(room));
    }
}

}  // namespace
