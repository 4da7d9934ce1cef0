// The V9 connector kinds: imports from and exports to cloud storage.
#include <gtest/gtest.h>

#include "core/ds_v9_node_support.hpp"
#include "messages/azure_blob_storage/azure_blob_storage.hpp"
#include "messages/data_source_s3/data_source_s3.hpp"
#include "messages/s3_sink/s3_sink.hpp"

using namespace ds_v9_test;
namespace source = kelvo_data_source_s3_worker_api::proto::data_source_s3;
namespace azure = kelvo_azure_blob_storage_worker_api::proto::azure_blob_storage;
namespace s3 = kelvo_s3_sink_worker_api::proto::compute_s3_sink;

namespace {

std::string import(const std::string& kind, const std::string& credentials = "c", const std::string& spec = "spec") {
    return R"({"kind":)" + kind + R"(,"credentialsDependency":")" + credentials + R"(","specificationId":")" + spec + R"("})";
}

const std::string aws = R"({"aws":{"bucket":"b","region":"r","objectKey":"k"}})";
const std::string aws_without_key = R"({"aws":{"bucket":"b","region":"r"}})";
const std::string gcs = R"({"gcs":{"bucket":"b","objectKey":"k"}})";
const std::string azure_kind = R"({"azure":[]})";
const std::string snowflake =
    R"({"snowflake":{"warehouseName":"w","databaseName":"d","schemaName":"s","tableName":"t","stageName":"g"}})";

TEST(V9ImportConnector, OneWorkerPerStore) {
    Room room;
    room.add(raw_leaf("c", "C"));
    room.add(table_leaf("t", "T"));
    room.add(computation("a", "A", "importConnector", import(aws)));
    room.add(computation("g", "G", "importConnector", import(gcs, "t")));
    room.add(computation("z", "Z", "importConnector", import(azure_kind)));

    const auto a = room.compile("a");
    ASSERT_EQ(ids(a), Strings{"a"});
    EXPECT_EQ(frame_of(a[0]), "A spec@7 raw");
    EXPECT_EQ(branch_of(a[0]).dependencies, Strings{"c"});
    EXPECT_EQ(config_of<source::DataSourceS3WorkerConfiguration>(a[0]),
              (source::DataSourceS3WorkerConfiguration{source::S3Source{"b", "r", "k"}, "c", source::S3Provider::Aws}));

    // Credentials from a table leaf: its validated data alone, not its check.
    const auto g = room.compile("g");
    EXPECT_EQ(branch_of(g[0]).dependencies, Strings{"t_validation"});
    EXPECT_EQ(config_of<source::DataSourceS3WorkerConfiguration>(g[0]),
              (source::DataSourceS3WorkerConfiguration{source::S3Source{"b", "", "k"}, "t_validation", source::S3Provider::Gcs}));

    EXPECT_EQ(config_of<azure::AzureBlobStorageWorkerConfiguration>(room.compile("z")[0]),
              (azure::AzureBlobStorageWorkerConfiguration{"c", azure::AzureImport{}}));
}

TEST(V9ImportConnector, RefusalsInOrder) {
    Room room;
    room.add(raw_leaf("c", "C"));
    const std::pair<std::string, std::string> cases[] = {
        {import(snowflake, "missing"), "No node found for 'missing'"},
        {import(snowflake, "c", "nowhere"), "No enclave specification found for 'nowhere'"},
        {import(snowflake), "Snowflake import connector nodes are not supported in v9"},
        {import(aws_without_key, "c", "nowhere"), "No enclave specification found for 'nowhere'"},
        {import(aws_without_key), "Object key not provided"},
        {import(R"({"gcs":{"bucket":"b"}})"), "Object key not provided"},
    };
    for (const auto& [record, expected] : cases) {
        room.add(computation("i", "I", "importConnector", record));
        EXPECT_EQ(room.error("i"), expected) << record;
    }
}

std::string export_(const std::string& kind, const std::string& credentials, const std::string& type,
                    const std::string& exported = "q", const std::string& spec = "spec") {
    return R"({"kind":)" + kind + R"(,"credentialsDependency":)" + credentials + R"(,"specificationId":")" + spec +
           R"(","dependency":{"name":")" + exported + R"(","exportType":)" + type + "}}";
}

const std::string user_c = R"({"user":"c"})";
const std::string platform = R"("virudevDsp")";
const std::string raw = R"({"raw":[]})";
const std::string single = R"({"zipSingleFile":"f"})";
const std::string all = R"({"zipAllFiles":[]})";

s3::S3SinkWorkerConfiguration sink_config(const zrc::wire::Bytes& element_config) {
    return zrc::wire::decode_length_delimited<s3::S3SinkWorkerConfiguration>(element_config);
}

TEST(V9ExportConnector, S3Stores) {
    Room room;
    room.add(raw_leaf("c", "C"));
    room.add(table_leaf("t", "T"));
    room.add(sql_node("q"));
    room.add(computation("a", "A", "exportConnector", export_(aws, user_c, raw)));
    room.add(computation("g", "G", "exportConnector", export_(gcs, user_c, raw)));
    room.add(computation("single", "S", "exportConnector", export_(aws, R"({"user":"t"})", single)));
    room.add(computation("all", "L", "exportConnector", export_(aws_without_key, platform, all)));
    room.add(computation("gall", "GL", "exportConnector", export_(R"({"gcs":{"bucket":"b"}})", platform, all)));

    const auto a = room.compile("a");
    ASSERT_EQ(ids(a), Strings{"a"});
    EXPECT_EQ(frame_of(a[0]), "A spec@7 raw");
    // An AWS export of the whole result names the exported node twice.
    EXPECT_EQ(branch_of(a[0]).dependencies, (Strings{"c", "q", "q"}));
    EXPECT_EQ(sink_config(branch_of(a[0]).config),
              (s3::S3SinkWorkerConfiguration{.endpoint = "https://b.s3.r.amazonaws.com",
                                             .region = "r",
                                             .objects = {{"q", s3::S3RawObject{"k"}}},
                                             .provider = s3::S3Provider::Aws,
                                             .credentials = s3::CredentialsDependency{"c"}}));

    const auto g = room.compile("g");
    EXPECT_EQ(branch_of(g[0]).dependencies, (Strings{"c", "q"}));
    EXPECT_EQ(sink_config(branch_of(g[0]).config),
              (s3::S3SinkWorkerConfiguration{.endpoint = "https://b.storage.googleapis.com",
                                             .region = "",
                                             .objects = {{"q", s3::S3RawObject{"k"}}},
                                             .provider = s3::S3Provider::Gcs,
                                             .credentials = s3::CredentialsDependency{"c"}}));

    const auto single_file = room.compile("single");
    EXPECT_EQ(branch_of(single_file[0]).dependencies, (Strings{"t_validation", "t_validation_check", "q"}));
    const auto single_config = sink_config(branch_of(single_file[0]).config);
    EXPECT_EQ(single_config.objects, (std::vector<s3::S3Object>{{"q", s3::S3ZipObject{s3::S3SingleFile{"k", "f"}}}}));
    EXPECT_EQ(single_config.credentials, s3::s3_sink_worker_configuration::Credentials{s3::CredentialsDependency{"t_validation"}});

    // The platform's credentials: no credentials node, field 7 written empty; no key needed for
    // every file of the result.
    const auto whole = room.compile("all");
    EXPECT_EQ(branch_of(whole[0]).dependencies, (Strings{"q", "q"}));
    const auto whole_config = sink_config(branch_of(whole[0]).config);
    EXPECT_EQ(whole_config.objects, (std::vector<s3::S3Object>{{"q", s3::S3ZipObject{s3::S3AllFiles{}}}}));
    EXPECT_EQ(whole_config.credentials, s3::s3_sink_worker_configuration::Credentials{s3::PlatformCredentials{0}});
    const auto& bytes = branch_of(whole[0]).config;
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 2, bytes.end()), (std::vector<std::uint8_t>{0x3a, 0x00}));
    EXPECT_EQ(branch_of(room.compile("gall")[0]).dependencies, Strings{"q"});
}

TEST(V9ExportConnector, Azure) {
    Room room;
    room.add(raw_leaf("c", "C"));
    room.add(sql_node("q"));
    room.add(computation("r", "R", "exportConnector", export_(azure_kind, user_c, raw)));
    room.add(computation("f", "F", "exportConnector", export_(azure_kind, user_c, single)));
    const auto r = room.compile("r");
    EXPECT_EQ(branch_of(r[0]).dependencies, (Strings{"c", "q"}));
    EXPECT_EQ(config_of<azure::AzureBlobStorageWorkerConfiguration>(r[0]),
              (azure::AzureBlobStorageWorkerConfiguration{
                  "c", azure::AzureExport{azure::AzureExportObject{"q", "", azure::AzureRawFormat{}}}}));
    EXPECT_EQ(config_of<azure::AzureBlobStorageWorkerConfiguration>(room.compile("f")[0]),
              (azure::AzureBlobStorageWorkerConfiguration{
                  "c", azure::AzureExport{azure::AzureExportObject{"q", "", azure::AzureZipFormat{azure::AzureSingleFile{"f"}}}}}));
}

TEST(V9ExportConnector, RefusalsInOrder) {
    Room room;
    room.add(raw_leaf("c", "C"));
    room.add(sql_node("q"));
    const std::pair<std::string, std::string> cases[] = {
        {export_(azure_kind, R"({"user":"x"})", all, "y", "nowhere"), "No node found for 'x'"},
        {export_(azure_kind, platform, all, "y", "nowhere"), "No node found for 'y'"},
        {export_(azure_kind, platform, all, "q", "nowhere"), "No enclave specification found for 'nowhere'"},
        {export_(azure_kind, platform, all), "Exporting multiple zip files to Azure is not supported"},
        {export_(azure_kind, platform, raw), "Azure export worker requires credentials to be specified in terms of a dependency id"},
        {export_(aws_without_key, user_c, raw), "Object key not provided"},
        {export_(aws_without_key, user_c, single), "Object key not provided"},
        {export_(R"({"gcs":{"bucket":"b"}})", user_c, raw), "Object key not provided"},
        // The bucket and region become the endpoint's host: nothing may move it elsewhere.
        {export_(R"({"aws":{"bucket":"evil.com/x","region":"r","objectKey":"k"}})", user_c, raw),
         "Export connector node \"e\": the bucket \"evil.com/x\" may hold only ASCII letters, digits, '.', '-' and '_'"},
        {export_(R"({"aws":{"bucket":"b_1-2.x","region":"eu@evil","objectKey":"k"}})", user_c, raw),
         "Export connector node \"e\": the region \"eu@evil\" may hold only ASCII letters, digits, '.', '-' and '_'"},
        {export_(R"({"gcs":{"bucket":"b:443","objectKey":"k"}})", user_c, raw),
         "Export connector node \"e\": the bucket \"b:443\" may hold only ASCII letters, digits, '.', '-' and '_'"},
    };
    for (const auto& [record, expected] : cases) {
        room.add(computation("e", "E", "exportConnector", record));
        EXPECT_EQ(room.error("e"), expected) << record;
    }
}

}  // namespace
