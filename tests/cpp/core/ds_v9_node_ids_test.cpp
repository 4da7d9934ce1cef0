// The enclave ids of V9 nodes, their resolvers, and the participant permissions built on them.
#include <gtest/gtest.h>

#include "core/ds_v9_node_support.hpp"
#include "zrc/data_science/shared/permissions.hpp"
#include "zrc/data_science/v9_shape/shared/node_ids.hpp"
#include "zrc/data_science/v9_shape/shared/participant_permissions.hpp"

using namespace ds_v9_test;
namespace ds = zrc::data_science::shared;
using Views = std::vector<std::string_view>;

namespace {

// One node of every kind; the records' content does not matter to their ids.
Room every_kind() {
    Room room;
    room.add(raw_leaf("r", "R"));
    room.add(table_leaf("t", "T"));
    room.add(sql_node("sql"));
    room.add(computation("sqlite", "L", "sqlite",
                         R"({"staticContentSpecificationId":"s","sqliteSpecificationId":"s","statement":"","dependencies":[],"enableLogsOnError":false,"enableLogsOnSuccess":false})"));
    room.add(computation("script", "S", "scripting",
                         R"({"staticContentSpecificationId":"s","scriptingSpecificationId":"s","scriptingLanguage":"r","output":"","mainScript":{"name":"m","content":""},"additionalScripts":[],"dependencies":[],"enableLogsOnError":false,"enableLogsOnSuccess":false})"));
    room.add(computation("synth", "Y", "syntheticData",
                         R"({"staticContentSpecificationId":"s","synthSpecificationId":"s","columns":[],"dependency":"r","outputOriginalDataStatistics":false,"epsilon":1,"enableLogsOnError":false,"enableLogsOnSuccess":false})"));
    room.add(computation("s3", "3", "s3Sink",
                         R"({"specificationId":"s","endpoint":"","credentialsDependencyId":"r","uploadDependencyId":"r"})"));
    room.add(computation("m", "M", "match",
                         R"({"staticContentSpecificationId":"s","specificationId":"s","output":"","dependencies":[],"config":"","enableLogsOnError":false,"enableLogsOnSuccess":false})"));
    room.add(computation("post", "P", "post", R"({"specificationId":"s","dependency":"r","useMockBackend":false})"));
    room.add(computation("preview", "V", "preview", R"({"dependency":"r","quotaBytes":1})"));
    room.add(computation("import", "I", "importConnector", R"({"kind":{"azure":[]},"credentialsDependency":"r","specificationId":"s"})"));
    room.add(computation("export", "X", "exportConnector",
                         R"({"kind":{"azure":[]},"credentialsDependency":"virudevDsp","specificationId":"s","dependency":{"name":"r","exportType":{"raw":[]}}})"));
    room.add(computation("sink", "K", "datasetSink",
                         R"({"input":{"dependency":"r","datasetName":"d","inputDataType":{"raw":[]}},"encryptionKeyDependency":{"dependency":"r","isKeyHexEncoded":false},"specificationId":"s"})"));
    room.add(computation("e", "E", "environment",
                         R"({"kind":{"python":{"staticContentSpecificationId":"s","scriptingSpecificationId":"s","requirementsTxtContent":""}}})"));
    return room;
}

TEST(V9NodeIds, PerKind) {
    const Room room = every_kind();
    struct Case {
        std::string id, main, extra, permission, leaf;
    };
    const Case cases[] = {
        {"r", "r", {}, "r", "r"},
        {"t", "t_validation", "t_validation_check", "t_validation", "t_leaf"},
        {"sql", "sql", {}, "sql", "-"},
        {"sqlite", "sqlite_container", {}, "sqlite_container", "-"},
        {"script", "script_container", {}, "script_container", "-"},
        {"synth", "synth_container", {}, "synth_container", "-"},
        {"s3", "s3", {}, "s3", "-"},
        {"m", "m_match_node", {}, "m_match_filter_node", "-"},
        {"post", "post", {}, "post", "-"},
        {"preview", "preview", {}, "preview", "-"},
        {"import", "import", {}, "import", "-"},
        {"export", "export", {}, "export", "-"},
        {"sink", "sink", {}, "sink", "-"},
        {"e", "e_env_create", {}, "e_env_create", "-"},
    };
    v9::Texts texts;
    for (const auto& c : cases) {
        const auto& node = *v9::find_node(room.nodes, c.id);
        EXPECT_EQ(v9::get_enclave_dependency_node_ids(c.id, room.nodes, texts), (v9::DependencyNodeIds{c.main, c.extra}))
            << c.id;
        EXPECT_EQ(v9::get_enclave_dependency_node_id_from_node_permissions(node, texts), c.permission) << c.id;
        EXPECT_EQ(v9::get_enclave_leaf_node_id(c.id, room.nodes, texts).value_or("-"), c.leaf) << c.id;
    }
    EXPECT_FALSE(v9::get_enclave_dependency_node_ids("R", room.nodes, texts));
    EXPECT_FALSE(v9::get_enclave_leaf_node_id("unknown", room.nodes, texts));
}

TEST(V9NodeIds, Resolvers) {
    const Room room = every_kind();
    v9::Texts texts;
    Views dependencies{"first"};
    EXPECT_EQ(v9::get_enclave_dependency_node_ids("t", room.nodes, texts).value().add_to_dependencies(dependencies),
              "t_validation");
    EXPECT_EQ(dependencies, (Views{"first", "t_validation", "t_validation_check"}));

    // Repeated nodes contribute twice; an unknown id fails but keeps what came before it.
    dependencies.clear();
    const std::vector<std::string> ids{"t", "t", "m"};  // the pairs view them
    const auto pairs = v9::collect_dependency_ids(ids, room.nodes, dependencies, texts);
    EXPECT_EQ(std::vector(pairs.begin(), pairs.end()),
              (std::vector<v9::DependencyId>{
                  {"t", "t_validation", "T"}, {"t", "t_validation", "T"}, {"m", "m_match_node", "M"}}));
    EXPECT_EQ(dependencies, (Views{"t_validation", "t_validation_check", "t_validation", "t_validation_check", "m_match_node"}));
    dependencies.clear();
    EXPECT_THROW(
        try {
            v9::collect_dependency_ids({"r", "x"}, room.nodes, dependencies, texts);
        } catch (const zrc::error::CompileError& e) {
            EXPECT_EQ(e.text(), "Node not found");
            throw;
        },
        zrc::error::CompileError);
    EXPECT_EQ(dependencies, Views{"r"});

    EXPECT_TRUE(v9::construct_table_dependency_mappings({}, room.nodes, texts).empty());
    const std::vector<ds::TableMapping> tables{{"x", "t"}, {"y", "r"}};
    const auto mappings = v9::construct_table_dependency_mappings(tables, room.nodes, texts);
    ASSERT_EQ(mappings.size(), 2u);
    EXPECT_EQ(mappings[0].table_name, "x");
    EXPECT_EQ(mappings[0].ids, (v9::DependencyNodeIds{"t_validation", "t_validation_check"}));
    EXPECT_EQ(mappings[0].node_name, "T");
    EXPECT_EQ(mappings[1].node_id, "r");
    EXPECT_EQ(mappings[1].table_name, "y");
    try {
        v9::construct_table_dependency_mappings({{"x", "t"}, {"y", "nope"}}, room.nodes, texts);
        ADD_FAILURE();
    } catch (const zrc::error::CompileError& e) {
        EXPECT_EQ(e.text(), "No node found for 'nope'");
    }
}

// ---- participant permissions -------------------------------------------------------------------

dr::Permission execute(const std::string& id) { return {dr::ExecuteComputePermission{id}}; }
dr::Permission retrieve(const std::string& id) { return {dr::RetrieveComputeResultPermission{id}}; }
dr::Permission leaf(const std::string& id) { return {dr::LeafCrudPermission{id}}; }
const dr::Permission manage{dr::UpdateDataRoomStatusPermission{}};

// The permissions after the basic ones, or the failure.
std::vector<dr::Permission> granted(const Room& room, const std::string& roles_json) {
    const auto participant = zrc::json::from_str<ds::Participant>(R"({"user":"u@x","permissions":)" + roles_json + "}");
    const auto basic = ds::get_basic_permissions(false, false);
    v9::Elements written;
    written.add({"earlier", {}});
    v9::add_participant_permission_configuration_elements(participant, basic, written, room.nodes);
    const auto elements = messages_of(written);
    EXPECT_EQ(elements.size(), 2u);
    const auto& element = elements.back();
    EXPECT_EQ(element.id, "participant_u@x");
    const auto& permission = std::get<dr::UserPermission>(element.element);
    EXPECT_EQ(permission.email, "u@x");
    EXPECT_EQ(permission.authentication_method_id, "authentication_method");
    EXPECT_TRUE(std::equal(basic.begin(), basic.end(), permission.permissions.begin()));
    return {permission.permissions.begin() + static_cast<std::ptrdiff_t>(basic.size()), permission.permissions.end()};
}

TEST(V9ParticipantPermissions, RightsPerRoleAndNodeKind) {
    const Room room = every_kind();
    using Permissions = std::vector<dr::Permission>;
    EXPECT_EQ(granted(room, "[]"), Permissions{});
    EXPECT_EQ(granted(room, R"([{"manager":{}},{"manager":{}}])"), (Permissions{manage, manage}));
    EXPECT_EQ(granted(room, R"([{"analyst":{"nodeId":"sql"}},{"analyst":{"nodeId":"script"}}])"),
              (Permissions{execute("sql"), retrieve("sql"), execute("script_container"), retrieve("script_container")}));
    EXPECT_EQ(granted(room, R"([{"analyst":{"nodeId":"m"}},{"analyst":{"nodeId":"r"}}])"),
              (Permissions{execute("m_match_filter_node"), retrieve("m_match_filter_node"), execute("r"), retrieve("r")}));
    EXPECT_EQ(granted(room, R"([{"analyst":{"nodeId":"e"}}])"),
              (Permissions{execute("e_env_create"), retrieve("e_env_create"), execute("e_env_report"), retrieve("e_env_report")}));
    EXPECT_EQ(granted(room, R"([{"dataOwner":{"nodeId":"r"}}])"), (Permissions{leaf("r"), execute("r"), retrieve("r")}));
    EXPECT_EQ(granted(room, R"([{"dataOwner":{"nodeId":"t"}},{"manager":{}}])"),
              (Permissions{leaf("t_leaf"), execute("t_validation"), retrieve("t_validation"), retrieve("t_validation_check"),
                           execute("t_validation_check"), retrieve("t_validation_report"), execute("t_validation_report"),
                           manage}));
}

TEST(V9ParticipantPermissions, RefusedNodesAppendNothing) {
    const Room room = every_kind();
    const std::pair<std::string, std::string> cases[] = {
        // A data owner owns leaves only.
        {R"([{"dataOwner":{"nodeId":"sql"}}])", "No node found for 'sql'"},
        {R"([{"manager":{}},{"analyst":{"nodeId":"SQL"}}])", "No node found for 'SQL'"},
        {R"([{"dataOwner":{"nodeId":"x"}}])", "No node found for 'x'"},
    };
    for (const auto& [roles, expected] : cases) {
        const auto participant = zrc::json::from_str<ds::Participant>(R"({"user":"u","permissions":)" + roles + "}");
        v9::Elements elements;
        try {
            v9::add_participant_permission_configuration_elements(participant, {}, elements, room.nodes);
            ADD_FAILURE() << roles;
        } catch (const zrc::error::CompileError& e) {
            EXPECT_EQ(e.text(), expected);
        }
        EXPECT_EQ(elements.size(), 0u);
    }
}

}  // namespace
