// Data lab computations v7 to v15 compiled: the graph of every version with one and with all
// datasets, the statistics node, the publisher's permissions, what the versions' rooms share and
// where they differ, the switches, and the failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dl_late_support.hpp"

namespace {

using namespace dl_late_test;

std::vector<std::string> environment(const std::string& id) {
    return {id + "_env_creation_script", id + "_env_requirements", id + "_env_create", id + "_env_report",
            id + "_env_activation_script"};
}

std::vector<std::string> validation_nodes(const std::string& dataset) {
    std::vector<std::string> out;
    for (const char* s : {"_validation_args", "_validation_config", "_validation", "_validation_log",
                          "_validation_report", "_validation_check"}) {
        out.push_back(dataset + s);
    }
    return out;
}

const std::vector<std::string> ATTESTATIONS = {"attestation_specification-driver", "attestation_specification-python"};
const std::vector<std::string> TAIL = {"publisher_data_statistics_script", "data_lab_config", "publisher_data_statistics",
                                       "authentication_method", "permission_publisher_pub@p"};
const std::vector<std::string> SHARED_SCRIPTS = {"__validation_script", "__validation_check"};

bool has_environment(const std::string& v) { return v == "v13" || v == "v14" || v == "v15"; }

// The room elements with the matching dataset alone, per kind of version.
std::vector<std::string> matching_only(const std::string& version) {
    std::vector<std::string> head;
    if (has_environment(version)) head = join({environment("__data_lab_python_env"), {"zt_media_dav", "zt_media_dav_api"}});
    else head = {"zt_media_dav"};
    const std::string validation_env = version == "v7" ? "matching_validation" : "__validation_python_env";
    return join({head, ATTESTATIONS, {"matching"}, environment(validation_env), SHARED_SCRIPTS,
                 validation_nodes("matching"), TAIL});
}

std::vector<std::string> dataset_permissions(const std::string& n, const std::string& report) {
    return {"LeafCrud " + n, "Exec " + n, "Exec " + report, "Retrieve " + report,
            "Exec " + n + "_validation_check", "Retrieve " + n + "_validation_check",
            "Exec " + n + "_validation_report", "Retrieve " + n + "_validation_report",
            "Exec " + n + "_validation_log", "Retrieve " + n + "_validation_log"};
}

TEST(DlLateCompile, MatchingOnlyRoomOfEveryVersion) {
    for (const std::string& v : VERSIONS) {
        SCOPED_TRACE(v);
        const auto room = compile_room(v);
        EXPECT_EQ(ids(room), matching_only(v));
        EXPECT_EQ(room.id, "lab-id");
        EXPECT_EQ(room.name, "Lab");
        EXPECT_EQ(room.description, "Lab");
        EXPECT_TRUE(std::holds_alternative<dr::StaticDataRoomPolicy>(room.governance_protocol->policy));

        const std::string report = v == "v7" ? "matching_validation_env_report" : "__validation_python_env_env_report";
        auto expected = join({dataset_permissions("matching", report),
                              {"Exec publisher_data_statistics", "Retrieve publisher_data_statistics"}});
        if (has_environment(v)) {
            expected = join({expected, {"Exec __data_lab_python_env_env_report", "Retrieve __data_lab_python_env_env_report"}});
        }
        expected = join({expected, {"UpdateDataRoomStatus", "RetrieveDataRoom", "RetrieveAuditLog"}});
        EXPECT_EQ(permissions(room, "permission_publisher_pub@p"), expected);
        const auto& user = std::get<dr::UserPermission>(element(room, "permission_publisher_pub@p").element);
        EXPECT_EQ(user.email, "pub@p");
        EXPECT_EQ(user.authentication_method_id, "authentication_method");

        EXPECT_EQ(content(room, "data_lab_config"),
                  R"({"dataset_users":{"path":"/input/matching/dataset.parquet"},"dataset_segments":null,)"
                  R"("dataset_demographics":null,"dataset_embeddings":null})");
    }
}

TEST(DlLateCompile, StatisticsNodeWithAllDatasets) {
    const std::vector<std::string> datasets = {"matching", "segments", "demographics", "embeddings"};
    for (const std::string& v : VERSIONS) {
        SCOPED_TRACE(v);
        const auto room = compile_room(v, ALL_DATASETS);
        const auto image_ = image(room, "publisher_data_statistics");
        const auto& node = branch(room, "publisher_data_statistics");
        EXPECT_EQ(node.output_format, dr::ComputeNodeOutputFormat::Zip);
        EXPECT_EQ(node.attestation_specification_id, "attestation_specification-python");
        EXPECT_EQ(node.protocol->version, 5U);
        EXPECT_EQ(image_.output_path, "/output");
        EXPECT_TRUE(image_.enable_logs_on_error && image_.enable_logs_on_success);
        EXPECT_FALSE(image_.minimum_container_memory_size || image_.extra_chunk_cache_size_to_available_memory_ratio ||
                     image_.proxy_configuration);
        std::vector<std::string> dataset_mounts;
        for (const auto& d : datasets) dataset_mounts.push_back(d + "<-" + d + "_validation");
        if (has_environment(v)) {
            EXPECT_EQ(image_.command, (std::vector<std::string>{"bash", "/input/env_activation.sh",
                                                                "/input/publisher_data_statistics.py"}));
            const auto expected = join({{"publisher_data_statistics.py<-publisher_data_statistics_script",
                                         "datalab_config.json<-data_lab_config", "zt_media_dav.tar.gz<-zt_media_dav",
                                         "zt_media_dav_api.tar.gz<-zt_media_dav_api"},
                                        dataset_mounts,
                                        {"custom_environment<-__data_lab_python_env_env_create",
                                         "env_activation.sh<-__data_lab_python_env_env_activation_script"}});
            EXPECT_EQ(mounts(room, "publisher_data_statistics"), expected);
            std::vector<std::string> from_mounts;
            for (const auto& m : image_.mount_points) from_mounts.push_back(m.dependency);
            EXPECT_EQ(node.dependencies, from_mounts);
        } else {
            EXPECT_EQ(image_.command, (std::vector<std::string>{"python3", "/input/publisher_data_statistics.py"}));
            EXPECT_EQ(mounts(room, "publisher_data_statistics"),
                      join({{"publisher_data_statistics.py<-publisher_data_statistics_script",
                             "datalab_config.json<-data_lab_config", "zt_media_dav.tar.gz<-zt_media_dav"},
                            dataset_mounts}));
            EXPECT_EQ(node.dependencies,
                      (std::vector<std::string>{"data_lab_config", "publisher_data_statistics_script", "zt_media_dav",
                                                "matching_validation", "segments_validation",
                                                "demographics_validation", "embeddings_validation",
                                                "matching_validation_check", "segments_validation_check",
                                                "demographics_validation_check", "embeddings_validation_check"}));
        }
        EXPECT_EQ(content(room, "data_lab_config"),
                  R"({"dataset_users":{"path":"/input/matching/dataset.parquet"},)"
                  R"("dataset_segments":{"path":"/input/segments/dataset.parquet"},)"
                  R"("dataset_demographics":{"path":"/input/demographics/dataset.parquet"},)"
                  R"("dataset_embeddings":{"path":"/input/embeddings/dataset.parquet"}})");
    }
}

TEST(DlLateCompile, DatasetsInTheirOrderWithTheirValidationEnvironments) {
    const struct {
        std::string version;
        std::size_t elements;
        std::size_t permissions;
    } cases[] = {{"v7", 22 + 3 * 12, 45}, {"v8", 22 + 3 * 7, 45}, {"v12", 22 + 3 * 7, 45}, {"v15", 28 + 3 * 7, 47}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const auto room = compile_room(c.version, ALL_DATASETS);
        const auto all = ids(room);
        ASSERT_EQ(all.size(), c.elements);
        const auto granted = permissions(room, "permission_publisher_pub@p");
        ASSERT_EQ(granted.size(), c.permissions);
        const std::vector<std::string> datasets = {"matching", "segments", "demographics", "embeddings"};
        // Each dataset's leaf, then (v7) its own validation environment, then its validation nodes.
        auto at = std::ranges::find(all, "matching");
        for (std::size_t i = 0; i < datasets.size(); ++i) {
            const std::string& d = datasets[i];
            ASSERT_NE(at, all.end());
            EXPECT_EQ(*at, d);
            std::vector<std::string> expected;
            if (c.version == "v7") expected = environment(d + "_validation");
            else if (i == 0) expected = environment("__validation_python_env");
            if (i == 0) expected = join({expected, SHARED_SCRIPTS});
            expected = join({expected, validation_nodes(d)});
            EXPECT_EQ(std::vector<std::string>(at + 1, at + 1 + expected.size()), expected);
            at += 1 + expected.size();
            const std::string report =
                c.version == "v7" ? d + "_validation_env_report" : "__validation_python_env_env_report";
            EXPECT_EQ(std::vector<std::string>(granted.begin() + 10 * i, granted.begin() + 10 * (i + 1)),
                      dataset_permissions(d, report));
        }
        EXPECT_EQ(*at, "publisher_data_statistics_script");
    }
}

TEST(DlLateCompile, DatasetFlagsCountAsDatasetsOnly) {
    auto flag = [](std::string name, zrc::feature::RequirementFlagValue value) {
        return zrc::feature::RequirementFlag{std::move(name), {std::move(value)}};
    };
    zrc::feature::Requirements p;
    p.optional.push_back(flag("SEGMENTS_DATA", zrc::feature::Supported{}));
    p.optional.push_back(flag("DEMOGRAPHICS_DATA", std::string("DATASET")));
    p.required.push_back(flag("EMBEDDINGS_DATA", zrc::feature::Dataset{}));
    const auto room = dl::v7_shape::compile(compute(), {}, p, dl::v15::V15::graph);
    const auto all = ids(room);
    EXPECT_EQ(std::ranges::count(all, "segments"), 0);
    EXPECT_EQ(std::ranges::count(all, "demographics"), 0);
    EXPECT_EQ(std::ranges::count(all, "embeddings"), 1);
    EXPECT_EQ(content(room, "data_lab_config"),
              R"({"dataset_users":{"path":"/input/matching/dataset.parquet"},"dataset_segments":null,)"
              R"("dataset_demographics":null,"dataset_embeddings":{"path":"/input/embeddings/dataset.parquet"}})");
}

// The validation run's options of DATASET in ROOM.
std::string options(const dr::DataRoom& room, const std::string& dataset) {
    return content(room, dataset + "_validation_args");
}

TEST(DlLateCompile, ValidationSwitches) {
    const std::string drop = R"({"should_write_parquet":true,"force_spark_validation":false,"should_drop_invalid_rows":true})";
    const std::string keep = R"({"should_write_parquet":true,"force_spark_validation":false,"should_drop_invalid_rows":false})";
    for (const std::string v : {"v7", "v15"}) {
        SCOPED_TRACE(v);
        auto room = compile_room(v, ALL_DATASETS, {"DROP_INVALID_ROWS"});
        for (const std::string d : {"matching", "segments", "demographics"}) EXPECT_EQ(options(room, d), drop);
        EXPECT_EQ(options(room, "embeddings"), keep);  // embeddings keep every row
        for (const std::string noise : {"drop_invalid_rows", "DROP_INVALID_ROWS ", "FORCE_SPARK"}) {
            room = compile_room(v, ALL_DATASETS, {noise});
            EXPECT_EQ(options(room, "matching"), keep);
        }
        room = compile_room(v, ALL_DATASETS, {"FORCE_SPARK_VALIDATION"});
        for (const std::string d : {"matching", "segments", "demographics", "embeddings"}) {
            EXPECT_EQ(options(room, d),
                      R"({"should_write_parquet":true,"force_spark_validation":true,"should_drop_invalid_rows":false})");
        }
    }
}

// The column names of a validation configuration as written in a room, and whether "scope" may be null.
TEST(DlLateCompile, EmbeddingsConfigurations) {
    auto config = [](const std::string& v, std::uint64_t n) {
        return content(compile_room(v, compute(n), ALL_DATASETS), "embeddings_validation_config");
    };
    const std::string columns_v15 = R"({"name":"user_id","formatType":"STRING","allowNull":false},)"
                                    R"({"name":"scope","formatType":"STRING","allowNull":false}])";
    const std::string v15 = config("v15", 0);
    EXPECT_NE(v15.find(columns_v15), std::string::npos) << v15;
    EXPECT_EQ(v15.find("\"e0\""), std::string::npos);
    for (const std::string v : {"v7", "v12"}) {
        const std::string older = config(v, 3);
        EXPECT_NE(older.find(R"("name":"scope","formatType":"STRING","allowNull":true)"), std::string::npos) << older;
        EXPECT_NE(older.find(R"("name":"e2","formatType":"FLOAT","allowNull":true)"), std::string::npos);
        EXPECT_EQ(older.find("\"e3\""), std::string::npos);
    }
    EXPECT_EQ(dl::v13::embeddings_validation_config(4), dl::v15::embeddings_validation_config(4));
    EXPECT_EQ(dl::v14::embeddings_validation_config(4), dl::v15::embeddings_validation_config(4));
}

TEST(DlLateCompile, TooManyEmbeddingsAreRefused) {
    EXPECT_EQ(std::get<validation_config::v0::ValidationConfigV0>(dl::v15::embeddings_validation_config(65536)).columns.size(),
              65538U);
    for (const std::string v : {"v7", "v12", "v15"}) {
        EXPECT_EQ(error_of([&] { compile_room(v, compute(65537), ALL_DATASETS); }),
                  "numEmbeddings 65537 exceeds the limit of 65536");
        // Without an embeddings dataset the number is not used.
        EXPECT_EQ(error_of([&] { compile_room(v, compute(65537)); }), "ok");
    }
}

// ROOM's static node contents by id.
std::map<std::string, std::string> contents(const dr::DataRoom& room) {
    std::map<std::string, std::string> out;
    for (const auto& e : elements(room)) {
        const auto* n = std::get_if<dr::ComputeNode>(&e.element);
        if (!n || !std::holds_alternative<dr::ComputeNodeBranch>(n->node)) continue;
        if (std::get<dr::ComputeNodeBranch>(n->node).output_format == dr::ComputeNodeOutputFormat::Raw) {
            out[e.id] = content(room, e.id);
        }
    }
    return out;
}

// ROOM without the contents of its static nodes.
void drop_contents(dr::DataRoom& room) {
    for (auto& e : room.initial_configuration->elements) {
        auto* n = std::get_if<dr::ComputeNode>(&e.element);
        auto* b = n ? std::get_if<dr::ComputeNodeBranch>(&n->node) : nullptr;
        if (b && b->output_format == dr::ComputeNodeOutputFormat::Raw) b->config.clear();
    }
}

// The static nodes whose contents differ between the rooms of A and B of the same input; the
// rooms are otherwise equal.
std::vector<std::string> differing_contents(const std::string& a, const std::string& b) {
    auto ra = compile_room(a, ALL_DATASETS);
    auto rb = compile_room(b, ALL_DATASETS);
    EXPECT_EQ(ids(ra), ids(rb));
    std::vector<std::string> out;
    const auto ca = contents(ra), cb = contents(rb);
    for (const auto& [id, text] : ca) {
        if (cb.at(id) != text) out.push_back(id);
    }
    drop_contents(ra);
    drop_contents(rb);
    const auto bytes_a = zrc::wire::encode_length_delimited(ra);
    const auto bytes_b = zrc::wire::encode_length_delimited(rb);
    EXPECT_EQ(bytes_a, bytes_b);
    return out;
}

TEST(DlLateCompile, NeighbouringVersionsDifferWhereTheirValuesDo) {
    using V = std::vector<std::string>;
    EXPECT_EQ(differing_contents("v13", "v14"), V{"__validation_python_env_env_requirements"});
    EXPECT_EQ(differing_contents("v14", "v15"), (V{"__validation_python_env_env_requirements", "zt_media_dav"}));
    EXPECT_EQ(differing_contents("v11", "v12"), V{"__validation_python_env_env_requirements"});
    EXPECT_EQ(differing_contents("v9", "v10"), V{"__validation_python_env_env_requirements"});
    EXPECT_EQ(differing_contents("v8", "v9"), V{"__validation_python_env_env_requirements"});
    EXPECT_EQ(differing_contents("v10", "v11"),
              (V{"__validation_python_env_env_requirements", "publisher_data_statistics_script", "zt_media_dav"}));

    const struct {
        std::string version, validation, environment;
    } pins[] = {{"v8", "zt_validation==0.1.2\n", ""}, {"v9", "zt_validation==0.1.3", ""},
                {"v10", "zt_validation==0.1.4", ""}, {"v11", "zt_validation==0.1.5\n", ""},
                {"v12", "zt_validation==0.1.7\n", ""}, {"v13", "zt_validation==0.1.7\n", "pydantic==2.9.2"},
                {"v14", "zt_validation==0.1.8\n", "pydantic==2.9.2"}, {"v15", "zt_validation==0.2.1\n", "pydantic==2.9.2"}};
    for (const auto& p : pins) {
        const auto all = contents(compile_room(p.version));
        EXPECT_EQ(all.at("__validation_python_env_env_requirements"), p.validation) << p.version;
        if (!p.environment.empty()) {
            EXPECT_EQ(all.at("__data_lab_python_env_env_requirements"), p.environment);
        }
    }
    EXPECT_EQ(contents(compile_room("v7")).at("matching_validation_env_requirements"), "zt_validation==0.1.1-rc2\n");
}

TEST(DlLateCompile, StaticContentsByBuild) {
    const auto v7 = contents(compile_room("v7")), v11 = contents(compile_room("v11")), v13 = contents(compile_room("v13")),
               v15 = contents(compile_room("v15"));
    const std::string script = "publisher_data_statistics_script", archive = "zt_media_dav", api = "zt_media_dav_api";
    EXPECT_EQ(v7.at(script), zrc::assets::get("data_lab/v7/scripts/publisher_data_statistics.py"));
    EXPECT_EQ(v11.at(script), zrc::assets::get("data_lab/v11/scripts/publisher_data_statistics.py"));
    EXPECT_EQ(v13.at(script), zrc::assets::get("data_lab/v13/scripts/publisher_data_statistics.py"));
    EXPECT_EQ(v15.at(script), v13.at(script));
    EXPECT_EQ(v7.at(archive), zrc::assets::get("data_lab/v7/zt_media_dav.tar.gz"));
    EXPECT_EQ(v11.at(archive), zrc::assets::get("data_lab/v11/zt_media_dav.tar.gz"));
    EXPECT_EQ(v13.at(archive), zrc::assets::get("data_lab/v13/zt_media_dav.tar.gz"));
    EXPECT_EQ(v15.at(archive), zrc::assets::get("data_lab/v15/zt_media_dav.tar.gz"));
    EXPECT_EQ(v13.at(api), v15.at(api));
    EXPECT_NE(v13.at(archive), v15.at(archive));
    EXPECT_NE(v7.at(archive), v11.at(archive));
    EXPECT_EQ(v7.count(api) + v11.count(api), 0U);
    for (const auto& room : {v7, v11, v13}) EXPECT_EQ(room.at(script).back(), '\n');
}

TEST(DlLateCompile, NodesRunOnTheirEnclaves) {
    const auto room = compile_room("v15", ALL_DATASETS);
    for (const auto& e : elements(room)) {
        const auto* n = std::get_if<dr::ComputeNode>(&e.element);
        if (!n || !std::holds_alternative<dr::ComputeNodeBranch>(n->node)) continue;
        const auto& b = std::get<dr::ComputeNodeBranch>(n->node);
        const bool on_driver = b.output_format == dr::ComputeNodeOutputFormat::Raw;
        EXPECT_EQ(b.attestation_specification_id,
                  on_driver ? "attestation_specification-driver" : "attestation_specification-python") << e.id;
        EXPECT_EQ(b.protocol->version, on_driver ? 3U : 5U) << e.id;
    }
    const auto& method = std::get<dr::AuthenticationMethod>(element(room, "authentication_method").element);
    EXPECT_EQ(method.zt_pki->root_certificate_pem, zrc::wire::to_bytes(std::string("PEM")));
    EXPECT_FALSE(method.personal_pki || method.dav_secret);
}

TEST(DlLateCompile, AttestationSpecificationFailures) {
    auto with_specs = [](std::string driver, std::string python) {
        auto c = compute();
        c.driverEnclaveSpecification.attestationProtoBase64 = std::move(driver);
        c.pythonEnclaveSpecification.attestationProtoBase64 = std::move(python);
        return c;
    };
    const std::string prefix = "Failed to decode attestation specification: ";
    EXPECT_EQ(error_of([&] { compile_room("v15", with_specs("A-==", "!")); }), prefix + "Invalid byte 45, offset 1.");
    EXPECT_EQ(error_of([&] { compile_room("v7", with_specs("AA==", "!")); }), prefix + "Invalid byte 33, offset 0.");
    EXPECT_EQ(error_of([&] { compile_room("v11", with_specs("A", "AA==")); }), prefix + "Encoded text cannot have a 6-bit remainder.");
    EXPECT_EQ(error_of([&] { compile_room("v13", with_specs("AB==", "AA==")); }), prefix + "Invalid last symbol 66, offset 1.");
    // Decoded bytes that are no length-delimited specification: the decoding error alone.
    const std::string bad = error_of([&] { compile_room("v15", with_specs("AA==", "BQ==")); });
    EXPECT_EQ(bad.rfind("failed to decode Protobuf message: ", 0), 0U) << bad;
}

}  // namespace
