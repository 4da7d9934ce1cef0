// The V9 node compiler: its frame, leaves, SQL and SQLite, previews, sinks and environments.
#include <gtest/gtest.h>

#include "core/ds_v9_node_support.hpp"
#include "messages/dataset_sink/dataset_sink.hpp"
#include "messages/s3_sink/s3_sink.hpp"
#include "messages/sql_worker/sql_worker.hpp"

using namespace ds_v9_test;
namespace sql = kelvo_sql_worker_api::proto::compute_sql;
namespace s3 = kelvo_s3_sink_worker_api::proto::compute_s3_sink;
namespace sink = kelvo_dataset_sink_worker_api::proto::dataset_sink;

namespace {

TEST(V9NodeCompiler, PostNodesAreRefusedWhateverTheyHold) {
    Room room;
    room.add(computation("p", "P", "post", R"({"specificationId":"nowhere","dependency":"none","useMockBackend":true})"));
    EXPECT_EQ(room.error("p"), "Post computation nodes no longer supported");
}

// ---- leaves ------------------------------------------------------------------------------------

// A room lists a few enclaves or many (looked up in two ways): each node finds its own by exact
// id, with its protocol, and an id the room lacks is refused alike.
TEST(V9NodeCompiler, EnclavesFoundByExactIdAmongFewAndMany) {
    for (const std::size_t extra : {0, 12}) {
        Room room;
        for (std::uint32_t i = 0; i < extra; ++i) room.specifications["spec" + std::to_string(i)].workerProtocol = 100 + i;
        room.add(sql_node("q"));
        room.add(computation("p", "P", "sql", R"({"specificationId":"spec1","statement":"S","dependencies":[]})"));
        room.add(computation("n", "N", "sql", R"({"specificationId":"spe","statement":"S","dependencies":[]})"));
        const auto protocol = [&](std::string_view id) { return branch_of(room.compile(id).at(0)).protocol->version; };
        EXPECT_EQ(protocol("q"), 7u) << extra;
        if (extra) EXPECT_EQ(protocol("p"), 101u);
        if (!extra) EXPECT_EQ(room.error("p"), "No enclave specification found for 'spec1'");
        EXPECT_EQ(room.error("n"), "No enclave specification found for 'spe'") << extra;
    }
}

TEST(V9NodeCompiler, RawLeafIsOneEnclaveLeaf) {
    Room room;
    room.add(raw_leaf("r", "R"));
    const auto elements = room.compile("r");
    ASSERT_EQ(ids(elements), Strings{"r"});
    EXPECT_EQ(node_of(elements[0]), (dr::ComputeNode{"R", dr::ComputeNodeLeaf{true}, std::nullopt}));
}

TEST(V9NodeCompiler, TableLeafIsItsUploadThenItsValidation) {
    Room room;
    room.add(table_leaf("t", "T"));
    const auto elements = room.compile("t");
    EXPECT_EQ(ids(elements), (Strings{"t_leaf", "__validation_script", "__validation_check", "t_validation_config",
                                      "t_validation", "t_validation_log", "t_validation_report", "t_validation_check"}));
    EXPECT_EQ(node_of(elements[0]), (dr::ComputeNode{"T_leaf", dr::ComputeNodeLeaf{false}, std::nullopt}));
    // The static content nodes name their own specification, with the Python specification's
    // protocol: "static" is never looked up.
    EXPECT_EQ(frame_of(elements[1]), "__validation_script static@5 raw");
    EXPECT_EQ(frame_of(elements[4]), "t_validation python@5 zip");
    EXPECT_EQ(image_of(elements[4]).mount_points[2], (cc::MountPoint{"input_data", "t_leaf"}));
    // Columns and table rules reach the validation configuration unchanged.
    EXPECT_EQ(content_of(elements[3]),
              R"({"version":"v0","config":{"columns":[{"formatType":"STRING","allowNull":true}],"table":{"allowEmpty":false}}})");

    room.specifications.erase("static");
    EXPECT_EQ(room.compile("t"), elements);

    auto spark = room.compile("t", true);
    EXPECT_NE(spark, elements);
    EXPECT_EQ(image_of(spark[4]).command.back(), "--force-spark");
}

// The validation nodes that tables share are added once per list, and not at all where the list
// already holds an element of their id, whichever node wrote it.
TEST(V9NodeCompiler, TablesShareTheValidationScriptsOfTheList) {
    Room room;
    room.add(raw_leaf("__validation_script", "S"));
    room.add(table_leaf("t", "T"));
    room.add(table_leaf("u", "U"));
    v9::Elements written;
    for (const char* id : {"__validation_script", "t", "u"}) {
        v9::add_node_configuration_elements(*v9::find_node(room.nodes, id), written, room.specifications, room.nodes,
                                            false, *room.version);
    }
    EXPECT_EQ(ids(messages_of(written)),
              (Strings{"__validation_script", "t_leaf", "__validation_check", "t_validation_config", "t_validation",
                       "t_validation_log", "t_validation_report", "t_validation_check", "u_leaf", "u_validation_config",
                       "u_validation", "u_validation_log", "u_validation_report", "u_validation_check"}));
}

TEST(V9NodeCompiler, TableLeafRefusals) {
    Room room;
    room.add(table_leaf("drop", "D", R"(,"dropInvalidRows":true)"));
    room.add(table_leaf("keep", "K", R"(,"dropInvalidRows":false)"));
    EXPECT_EQ(room.error("drop"), "Validation for table node within a V9 DAV does not support dropping invalid rows");
    EXPECT_EQ(room.error("keep"), "ok");
    room.specifications.erase("python");
    EXPECT_EQ(room.error("keep"), "No python enclave specification found for 'python' | keep_leaf");
}

// ---- SQL and SQLite ----------------------------------------------------------------------------

TEST(V9NodeCompiler, SqlQueriesTheEnclaveIdsOfItsTables) {
    Room room;
    room.add(table_leaf("t", "T"));
    room.add(raw_leaf("r", "R"));
    room.add(computation("q", "Q", "sql",
                         R"({"specificationId":"spec","statement":"S","privacyFilter":{"minimumRowsCount":0},"dependencies":[{"tableName":"x","nodeId":"t"},{"tableName":"y","nodeId":"r"}]})"));
    room.add(computation("plain", "P", "sql", R"({"specificationId":"spec","statement":"S","dependencies":[]})"));

    const auto elements = room.compile("q");
    ASSERT_EQ(ids(elements), Strings{"q"});
    EXPECT_EQ(frame_of(elements[0]), "Q spec@7 zip");
    EXPECT_EQ(branch_of(elements[0]).dependencies, (Strings{"t_validation", "t_validation_check", "r"}));
    EXPECT_EQ(config_of<sql::SqlWorkerConfiguration>(elements[0]),
              (sql::SqlWorkerConfiguration{sql::ComputationConfiguration{
                  .sqlStatement = "S",
                  .privacySettings = sql::PrivacySettings{0},
                  .tableDependencyMappings = {{"x", "t_validation"}, {"y", "r"}}}}));

    const auto plain = room.compile("plain");
    EXPECT_TRUE(branch_of(plain[0]).dependencies.empty());
    EXPECT_EQ(config_of<sql::SqlWorkerConfiguration>(plain[0]),
              (sql::SqlWorkerConfiguration{sql::ComputationConfiguration{.sqlStatement = "S"}}));
}

TEST(V9NodeCompiler, SqliteRunsTheSqlWorkerInAContainer) {
    Room room;
    room.add(table_leaf("t", "Table T"));
    room.add(raw_leaf("r", "R"));
    room.add(computation("q", "Q", "sqlite",
                         R"({"staticContentSpecificationId":"static","sqliteSpecificationId":"spec","statement":"S","dependencies":[{"tableName":"x","nodeId":"t"},{"tableName":"y","nodeId":"r"}],"enableLogsOnError":true,"enableLogsOnSuccess":false})"));
    const auto elements = room.compile("q");
    ASSERT_EQ(ids(elements), (Strings{"q_configuration", "q_container"}));
    EXPECT_EQ(frame_of(elements[0]), "Q_configuration static@3 raw");
    EXPECT_EQ(frame_of(elements[1]), "Q spec@7 zip");

    // The configuration node holds the SQL worker configuration, length prefix included.
    const auto content = content_of(elements[0]);
    EXPECT_EQ(zrc::wire::decode_length_delimited<sql::SqlWorkerConfiguration>(
                  std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size())),
              (sql::SqlWorkerConfiguration{sql::ComputationConfiguration{
                  .sqlStatement = "S", .tableDependencyMappings = {{"x", "t_validation"}, {"y", "r"}}}}));
    EXPECT_EQ(static_cast<std::size_t>(content[0]) + 1, content.size());

    EXPECT_EQ(image_of(elements[1]),
              (cc::StaticImage{.command = {"run-sql-worker", "--input", "Table T", "--input", "R", "--config", "Q_configuration"},
                               .mount_points = {{"Table T", "t_validation"}, {"R", "r"}, {"Q_configuration", "q_configuration"}},
                               .output_path = "/output",
                               .enable_logs_on_error = true,
                               .enable_logs_on_success = false,
                               .minimum_container_memory_size = 2147483648,
                               .extra_chunk_cache_size_to_available_memory_ratio = 1.0f}));
    EXPECT_EQ(branch_of(elements[1]).dependencies, (Strings{"t_validation", "r", "q_configuration", "t_validation_check"}));
}

TEST(V9NodeCompiler, SqlAndSqliteRefusals) {
    Room room;
    room.add(computation("q", "Q", "sql",
                         R"({"specificationId":"nowhere","statement":"S","dependencies":[{"tableName":"x","nodeId":"T"}]})"));
    room.add(computation("q2", "Q", "sql", R"({"specificationId":"nowhere","statement":"S","dependencies":[]})"));
    auto sqlite = [](const std::string& static_id, const std::string& sqlite_id, const std::string& dependency) {
        return R"({"staticContentSpecificationId":")" + static_id + R"(","sqliteSpecificationId":")" + sqlite_id +
               R"(","statement":"S","dependencies":[{"tableName":"x","nodeId":")" + dependency +
               R"("}],"enableLogsOnError":false,"enableLogsOnSuccess":false})";
    };
    room.add(raw_leaf("t", "T"));
    room.add(computation("l1", "L", "sqlite", sqlite("nowhere", "spec", "missing")));
    room.add(computation("l2", "L", "sqlite", sqlite("static", "spec", "missing")));
    room.add(computation("l3", "L", "sqlite", sqlite("static", "nowhere", "t")));
    const std::pair<std::string, std::string> cases[] = {
        // A dependency is checked before the enclave specification in sql; letter case counts.
        {"q", "No node found for 'T'"},
        {"q2", "No enclave specification found for 'nowhere'"},
        // sqlite checks its static content specification first.
        {"l1", "No enclave specification found for 'nowhere'"},
        {"l2", "No node found for 'missing'"},
        {"l3", "No enclave specification found for 'nowhere' | l3_configuration"},
    };
    for (const auto& [id, expected] : cases) EXPECT_EQ(room.error(id), expected) << id;
}

// ---- previews ----------------------------------------------------------------------------------

TEST(V9NodeCompiler, PreviewAirlocksTheMainIdOfItsDependency) {
    Room room;
    room.add(table_leaf("t", "T"));
    room.add(sql_node("q"));
    room.add(computation("p", "P", "preview", R"({"dependency":"t","quotaBytes":1048576})"));
    room.add(computation("p2", "P2", "preview", R"({"dependency":"q","quotaBytes":0})"));
    room.add(computation("p3", "P3", "preview", R"({"dependency":"Q","quotaBytes":1})"));
    EXPECT_EQ(room.compile("p"), (Elements{{"p", dr::ComputeNode{"P", dr::ComputeNodeAirlock{1048576, "t_validation"}, {}}}}));
    EXPECT_EQ(room.compile("p2"), (Elements{{"p2", dr::ComputeNode{"P2", dr::ComputeNodeAirlock{0, "q"}, {}}}}));
    EXPECT_EQ(room.error("p3"), "No node found for 'Q'");
}

// ---- S3 sinks ----------------------------------------------------------------------------------

TEST(V9NodeCompiler, S3SinkUploadsTheMainIdOfItsDependency) {
    Room room;
    room.add(table_leaf("t", "T"));
    room.add(raw_leaf("c", "C"));
    auto sink_node = [](const std::string& region, const std::string& provider, const std::string& credentials = "c") {
        return R"({"specificationId":"spec","endpoint":"https://e","credentialsDependencyId":")" + credentials +
               R"(","uploadDependencyId":"t")" + region + provider + "}";
    };
    room.add(computation("aws", "A", "s3Sink", sink_node(R"(,"region":"r")", "")));
    room.add(computation("gcs", "G", "s3Sink", sink_node("", R"(,"s3Provider":"Gcs")")));
    room.add(computation("same", "S", "s3Sink", sink_node(R"(,"region":"r")", "", "t")));

    const auto aws = room.compile("aws");
    ASSERT_EQ(ids(aws), Strings{"aws"});
    EXPECT_EQ(frame_of(aws[0]), "A spec@7 raw");
    EXPECT_EQ(branch_of(aws[0]).dependencies, (Strings{"c", "t_validation"}));
    EXPECT_EQ(config_of<s3::S3SinkWorkerConfiguration>(aws[0]),
              (s3::S3SinkWorkerConfiguration{.endpoint = "https://e",
                                             .region = "r",
                                             .objects = {{"t_validation", s3::S3ZipObject{s3::S3AllFiles{}}}},
                                             .provider = s3::S3Provider::Aws,
                                             .credentials = s3::CredentialsDependency{"c"}}));
    const auto gcs = config_of<s3::S3SinkWorkerConfiguration>(room.compile("gcs")[0]);
    EXPECT_EQ(gcs.region, "");
    EXPECT_EQ(gcs.provider, s3::S3Provider::Gcs);
    EXPECT_EQ(branch_of(room.compile("same")[0]).dependencies, (Strings{"t_validation", "t_validation"}));
}

TEST(V9NodeCompiler, S3SinkRefusalsInOrder) {
    Room room;
    room.add(raw_leaf("c", "C"));
    auto sink_node = [](const std::string& credentials, const std::string& upload, const std::string& spec) {
        return R"({"specificationId":")" + spec + R"(","endpoint":"e","credentialsDependencyId":")" + credentials +
               R"(","uploadDependencyId":")" + upload + R"("})";
    };
    room.add(computation("a", "A", "s3Sink", sink_node("x", "y", "nowhere")));
    room.add(computation("b", "B", "s3Sink", sink_node("c", "y", "nowhere")));
    room.add(computation("d", "D", "s3Sink", sink_node("c", "c", "nowhere")));
    room.add(computation("e", "E", "s3Sink", R"({"specificationId":"nowhere","endpoint":"e","region":"r","credentialsDependencyId":"c","uploadDependencyId":"c"})"));
    EXPECT_EQ(room.error("a"), "No node found for 'x'");
    EXPECT_EQ(room.error("b"), "No node found for 'y'");
    EXPECT_EQ(room.error("d"), "AWS S3Sink Computation requires region to be set");
    EXPECT_EQ(room.error("e"), "No enclave specification found for 'nowhere'");
}

// ---- dataset sinks -----------------------------------------------------------------------------

TEST(V9NodeCompiler, DatasetSinkStoresTheMainIdOfItsInput) {
    Room room;
    room.add(raw_leaf("k", "K"));
    room.add(sql_node("q"));
    room.add(table_leaf("t", "T"));
    auto sink_node = [](const std::string& input, const std::string& type, const std::string& rest) {
        return R"({"input":{"dependency":")" + input + R"(","datasetName":"d","inputDataType":)" + type +
               R"(},"encryptionKeyDependency":{"dependency":"k","isKeyHexEncoded":)" + rest;
    };
    room.add(computation("s", "S", "datasetSink", sink_node("q", R"({"raw":[]})", R"(true},"specificationId":"spec"})")));
    room.add(computation("z", "Z", "datasetSink",
                         sink_node("t", R"({"zip":{"files":[]}})", R"(false},"specificationId":"spec","datasetImportId":""})")));
    room.add(computation("all", "A", "datasetSink",
                         sink_node("q", R"({"zip":{"all":[]}})", R"(false},"specificationId":"spec","datasetImportId":"i"})")));

    const auto s = room.compile("s");
    ASSERT_EQ(ids(s), Strings{"s"});
    EXPECT_EQ(frame_of(s[0]), "S spec@7 raw");
    EXPECT_EQ(branch_of(s[0]).dependencies, (Strings{"k", "q"}));
    EXPECT_EQ(config_of<sink::DatasetSinkWorkerConfiguration>(s[0]),
              (sink::DatasetSinkWorkerConfiguration{.inputs = {{"q", "d", sink::RawFile{}}},
                                                    .encryption_key_dependency = "k",
                                                    .dataset_import_id = std::nullopt,
                                                    .is_key_hex_encoded = true}));
    const auto z = room.compile("z");
    EXPECT_EQ(branch_of(z[0]).dependencies, (Strings{"k", "t_validation", "t_validation_check"}));
    EXPECT_EQ(config_of<sink::DatasetSinkWorkerConfiguration>(z[0]),
              (sink::DatasetSinkWorkerConfiguration{
                  .inputs = {{"t_validation", "d", sink::ZipFileSelection{sink::FileSelection{}}}},
                  .encryption_key_dependency = "k",
                  .dataset_import_id = "",
                  .is_key_hex_encoded = false}));
    EXPECT_EQ(config_of<sink::DatasetSinkWorkerConfiguration>(room.compile("all")[0]).inputs,
              (std::vector<sink::SinkInput>{{"q", "d", sink::ZipFileSelection{sink::AllFiles{}}}}));
}

TEST(V9NodeCompiler, DatasetSinkRefusalsInOrder) {
    Room room;
    room.add(raw_leaf("k", "K"));
    auto sink_node = [](const std::string& key, const std::string& input) {
        return R"({"input":{"dependency":")" + input + R"(","datasetName":"d","inputDataType":{"raw":[]}},"encryptionKeyDependency":{"dependency":")" +
               key + R"(","isKeyHexEncoded":false},"specificationId":"nowhere"})";
    };
    room.add(computation("a", "A", "datasetSink", sink_node("x", "y")));
    room.add(computation("b", "B", "datasetSink", sink_node("k", "y")));
    room.add(computation("c", "C", "datasetSink", sink_node("k", "k")));
    EXPECT_EQ(room.error("a"), "No node found for 'x'");
    EXPECT_EQ(room.error("b"), "No node found for 'y'");
    EXPECT_EQ(room.error("c"), "No enclave specification found for 'nowhere'");
}

// ---- environments ------------------------------------------------------------------------------

TEST(V9NodeCompiler, EnvironmentBuildsItsFiveNodes) {
    Room room;
    room.add(computation("e", "E", "environment",
                         R"({"kind":{"python":{"staticContentSpecificationId":"static","scriptingSpecificationId":"python","requirementsTxtContent":""}}})"));
    room.add(computation("x", "X", "environment",
                         R"({"kind":{"python":{"staticContentSpecificationId":"s1","scriptingSpecificationId":"s2","requirementsTxtContent":""}}})"));
    const auto elements = room.compile("e");
    EXPECT_EQ(ids(elements), (Strings{"e_env_creation_script", "e_env_requirements", "e_env_create", "e_env_report",
                                      "e_env_activation_script"}));
    EXPECT_EQ(content_of(elements[1]), "");
    EXPECT_EQ(frame_of(elements[2]), "e_env_create python@5 zip");
    EXPECT_EQ(frame_of(elements[4]), "e_env_activation_script static@3 raw");
    const auto image = image_of(elements[2]);
    EXPECT_FALSE(image.minimum_container_memory_size);
    EXPECT_FALSE(image.extra_chunk_cache_size_to_available_memory_ratio);
    // Lower case, unlike the other kinds; the static content specification is looked up first.
    EXPECT_EQ(room.error("x"), "no enclave specification found for 's1'");
}

}  // namespace
