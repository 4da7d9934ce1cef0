// Data science v14: a Snowflake import compiles into a Python environment and a job; nodes and
// permissions read it through the job's container; a dataset sink's one listed file names the
// dataset.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ds_v9_node_support.hpp"
#include "messages/dataset_sink/dataset_sink.hpp"
#include "zrc/data_science/shared/snowflake.hpp"
#include "zrc/data_science/v9_shape/shared/participant_permissions.hpp"
#include "zrc/data_science/versions.hpp"

using namespace ds_v9_test;
namespace ds = zrc::data_science;
namespace sink = kelvo_dataset_sink_worker_api::proto::dataset_sink;

namespace {

std::string snowflake_import(const std::string& id, const std::string& credentials, const std::string& table = "T") {
    return computation(id, "Import " + id, "importConnector",
                       R"({"kind":{"snowflake":{"warehouseName":"W","databaseName":"D","schemaName":"S","tableName":")" +
                           table + R"(","stageName":"ST"}},"credentialsDependency":")" + credentials +
                           R"(","specificationId":"py"})");
}

Room v14_room() {
    Room room;
    room.version = &ds::v14::V14::node_compiler;
    room.specifications = {{"py", {4}}, {"zantrel.driver", {2}}, {"spec", {7}}, {"static", {3}}, {"python", {5}}};
    return room;
}

TEST(V14Snowflake, AnEnvironmentThenAJob) {
    Room room = v14_room();
    room.add(raw_leaf("creds", "Snowflake credentials"));
    room.add(snowflake_import("imp", "creds"));
    const auto elements = room.compile("imp");
    EXPECT_EQ(ids(elements), (std::vector<std::string>{
                                 "snowflake-python-environment_env_creation_script",
                                 "snowflake-python-environment_env_requirements",
                                 "snowflake-python-environment_env_create",
                                 "snowflake-python-environment_env_report",
                                 "snowflake-python-environment_env_activation_script",
                                 "imp_script_0",
                                 "imp_script_1",
                                 "imp_main_script",
                                 "imp_main_script_wrapped",
                                 "imp_container",
                             }));
    EXPECT_EQ(content_of(elements[1]), "snowflake-connector-python==3.15.0");
    // The settings name the credentials by their element id, keys in byte order.
    EXPECT_EQ(content_of(elements[5]),
              R"({"credentialsDependency":"creds","databaseName":"D","schemaName":"S","stageName":"ST","tableName":"T","warehouseName":"W"})");
    EXPECT_EQ(node_of(elements[5]).node_name, "snowflake-config");
    EXPECT_EQ(content_of(elements[6]), std::string(ds::shared::snowflake_schema_module()));
    EXPECT_EQ(node_of(elements[7]).node_name, "snowflake_import");
    EXPECT_EQ(content_of(elements[8]), std::string(ds::shared::snowflake_import_script()));
    for (std::size_t i : {0u, 1u, 4u, 5u, 6u, 7u, 8u}) EXPECT_EQ(branch_of(elements[i]).attestation_specification_id, "zantrel.driver") << i;

    const auto& job = elements[9];
    EXPECT_EQ(node_of(job).node_name, "Import imp");
    EXPECT_EQ(branch_of(job).attestation_specification_id, "py");
    EXPECT_EQ(branch_of(job).dependencies,
              (std::vector<std::string>{"imp_main_script", "imp_script_0", "imp_script_1", "creds",
                                        "imp_main_script_wrapped", "snowflake-python-environment_env_create",
                                        "snowflake-python-environment_env_activation_script"}));
    const auto image = image_of(job);
    EXPECT_EQ(image.command, (std::vector<std::string>{"bash", "/input/env_activation.sh", "/input/script.py"}));
    std::vector<std::string> mounts;
    for (const auto& m : image.mount_points) mounts.push_back(m.path + " <- " + m.dependency);
    // The credentials are mounted under their node's name.
    EXPECT_EQ(mounts, (std::vector<std::string>{"script.py <- imp_main_script", "code/snowflake-config <- imp_script_0",
                                                "code/compute_sql_pb2.py <- imp_script_1",
                                                "Snowflake credentials <- creds", "__main_script.py <- imp_main_script_wrapped",
                                                "custom_environment <- snowflake-python-environment_env_create",
                                                "env_activation.sh <- snowflake-python-environment_env_activation_script"}));
    EXPECT_TRUE(image.enable_logs_on_error);
    EXPECT_FALSE(image.enable_logs_on_success);
    // The job alone carries the proxy: field 8 with its first alternative.
    const auto encoded = zrc::wire::encode_length_delimited(image);
    const std::vector<std::uint8_t> proxy{0x42, 0x02, 0x0a, 0x00};
    EXPECT_EQ(std::vector<std::uint8_t>(encoded.end() - 4, encoded.end()), proxy);
    EXPECT_FALSE(image_of(elements[3]).proxy_configuration);
}

TEST(V14Snowflake, ImportsOfOneListShareTheEnvironment) {
    Room room = v14_room();
    room.add(raw_leaf("creds", "C"));
    room.add(snowflake_import("a", "creds"));
    room.add(snowflake_import("b", "creds"));
    v9::Elements elements;
    for (const char* id : {"a", "b"}) {
        v9::add_node_configuration_elements(*v9::find_node(room.nodes, id), elements, room.specifications, room.nodes,
                                            false, *room.version);
    }
    const auto all = ids(messages_of(elements));
    EXPECT_EQ(all.size(), 15u);
    EXPECT_EQ(std::count(all.begin(), all.end(), "snowflake-python-environment_env_create"), 1);
    EXPECT_EQ(std::vector<std::string>(all.begin() + 10, all.end()),
              (std::vector<std::string>{"b_script_0", "b_script_1", "b_main_script", "b_main_script_wrapped", "b_container"}));
}

TEST(V14Snowflake, RefusalsInOrder) {
    Room room = v14_room();
    room.add(raw_leaf("creds", "C"));
    room.add(table_leaf("tab", "Tab"));
    room.add(snowflake_import("missing", "nobody"));
    room.add(snowflake_import("through_table", "tab"));
    room.add(snowflake_import("injected", "creds", "t; DROP TABLE x"));
    room.add(snowflake_import("quoted", "creds", R"(\"a \"\"b\"\"\")"));
    EXPECT_EQ(room.error("missing"), "No node found for 'nobody'");
    // A table leaf's main id is not a node of the room: the job cannot mount it.
    EXPECT_EQ(room.error("through_table").substr(0, 14), "Node not found");
    EXPECT_EQ(room.error("injected"),
              R"(Snowflake import node "injected": the tableName "t; DROP TABLE x" is not a Snowflake identifier)");
    EXPECT_EQ(room.error("quoted"), "ok");
    room.specifications.erase("py");
    EXPECT_EQ(room.error("quoted"), "No enclave specification found for 'py'");
}

TEST(V14Snowflake, ReadThroughTheJobsContainer) {
    Room room = v14_room();
    room.add(raw_leaf("creds", "C"));
    room.add(snowflake_import("imp", "creds"));
    room.add(computation("q", "Q", "sql", R"({"specificationId":"spec","statement":"S","dependencies":[{"tableName":"t","nodeId":"imp"}]})"));
    EXPECT_EQ(branch_of(room.compile("q")[0]).dependencies, (std::vector<std::string>{"imp_container"}));

    v9::Elements elements;
    v9::add_participant_permission_configuration_elements(
        ds::shared::Participant{"a@x", {ds::shared::AnalystPermission{"imp"}}}, {}, elements, room.nodes);
    const auto permissions = std::get<dr::UserPermission>(messages_of(elements).at(0).element).permissions;
    ASSERT_EQ(permissions.size(), 2u);
    EXPECT_EQ(std::get<dr::ExecuteComputePermission>(permissions[0].permission).compute_node_id, "imp_container");
}

TEST(V14DatasetSink, TheOneListedFileNamesTheDataset) {
    auto sink_of = [](const ds::v9_shape::shared::NodeCompilerVersion& version, const std::string& files) {
        Room room;
        room.version = &version;
        room.add(raw_leaf("k", "K"));
        room.add(computation("q", "Q", "sql", R"({"specificationId":"spec","statement":"S","dependencies":[]})"));
        room.add(computation("s", "S", "datasetSink",
                             R"({"input":{"dependency":"q","datasetName":"ds","inputDataType":{"zip":{"files":)" + files +
                                 R"(}}},"encryptionKeyDependency":{"dependency":"k","isKeyHexEncoded":false},"specificationId":"spec"})"));
        const auto config = config_of<sink::DatasetSinkWorkerConfiguration>(room.compile("s")[0]);
        return std::get<sink::FileSelection>(std::get<sink::ZipFileSelection>(config.inputs[0].file).selection).files;
    };
    using Files = std::vector<sink::SingleFile>;
    EXPECT_EQ(sink_of(ds::v14::V14::node_compiler, R"(["a.csv"])"), (Files{{"a.csv", "ds"}}));
    EXPECT_EQ(sink_of(ds::v13::V13::node_compiler, R"(["a.csv"])"), (Files{{"a.csv", std::nullopt}}));
    EXPECT_EQ(sink_of(ds::v14::V14::node_compiler, R"(["a.csv","b.csv"])"),
              (Files{{"a.csv", std::nullopt}, {"b.csv", std::nullopt}}));
    EXPECT_EQ(sink_of(ds::v14::V14::node_compiler, "[]"), Files{});
}

}  // namespace
