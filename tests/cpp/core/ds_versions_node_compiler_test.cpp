// What each version on node model V9 changes in compiling nodes: its validation builder, whether
// a table leaf may drop invalid rows and must name a registered driver specification, and how a
// Snowflake import is refused. One row per version.
#include <gtest/gtest.h>

#include <string>

#include "core/ds_v9_node_support.hpp"
#include "zrc/data_science/versions.hpp"

using namespace ds_v9_test;
namespace ds = zrc::data_science;

namespace {

struct VersionCase {
    const v9::NodeCompilerVersion& version;
    std::string key;
    std::string drop_rows;       // a table leaf that drops invalid rows: "ok" or the refusal
    std::string missing_driver;  // a table leaf whose static content specification is not registered
    std::string requirements;    // what the shared validation environment installs ("" for none)
    std::string snowflake;       // the refusal of a Snowflake import
    std::uint32_t static_protocol;  // of the validation's static nodes: "static" is 3, "python" 5
};

const VersionCase versions[] = {
    {ds::v9::V9::node_compiler, "v9",
     "Validation for table node within a V9 DAV does not support dropping invalid rows", "ok", "",
     "Snowflake import connector nodes are not supported in v9", 5},
    {ds::v10::V10::node_compiler, "v10",
     "Validation for table node within a V9 DAV does not support dropping invalid rows", "ok", "",
     "Snowflake import connector nodes are not supported in v9", 5},
    {ds::v11::V11::node_compiler, "v11", "ok", "No driver enclave specification found for 'elsewhere' | t_leaf",
     "zt_validation==0.1.2\n", "Snowflake import connector nodes are not supported in v11", 3},
    {ds::v12::V12::node_compiler, "v12", "ok", "No driver enclave specification found for 'elsewhere' | t_leaf",
     "zt_validation==0.1.3", "Snowflake import connector nodes are not supported in v12", 3},
    {ds::v13::V13::node_compiler, "v13", "ok", "No driver enclave specification found for 'elsewhere' | t_leaf",
     "zt_validation==0.1.4", "Snowflake connector nodes can only be added to Zozevizi Ruvudovaz OVA >= v14", 3},
    // v14 compiles the import; this room lacks the driver specification its environment needs.
    {ds::v14::V14::node_compiler, "v14", "ok", "No driver enclave specification found for 'elsewhere' | t_leaf",
     "zt_validation==0.1.7\n", "no enclave specification found for 'zantrel.driver'", 3},
    // v15 and v16 check the driver specification but keep the Python protocol on its nodes.
    {ds::v15::V15::node_compiler, "v15", "ok", "No driver enclave specification found for 'elsewhere' | t_leaf",
     "zt_validation==0.1.8\n", "no enclave specification found for 'zantrel.driver'", 5},
    {ds::v16::V16::node_compiler, "v16", "ok", "No driver enclave specification found for 'elsewhere' | t_leaf",
     "zt_validation==0.2.1\n", "no enclave specification found for 'zantrel.driver'", 5},
};

TEST(NodeCompilerVersions, EachVersionItsOwnSwitches) {
    for (const auto& c : versions) {
        Room room;
        room.version = &c.version;
        room.add(raw_leaf("c", "C"));
        room.add(table_leaf("d", "D", R"(,"dropInvalidRows":true)"));
        room.add(table_leaf_with_static("t", "elsewhere"));
        room.add(computation("s", "S", "importConnector",
                             R"({"kind":{"snowflake":{"warehouseName":"w","databaseName":"d","schemaName":"s","tableName":"t","stageName":"g"}},"credentialsDependency":"c","specificationId":"spec"})"));
        EXPECT_EQ(room.error("d"), c.drop_rows) << c.key;
        EXPECT_EQ(room.error("t"), c.missing_driver) << c.key;
        EXPECT_EQ(room.error("s"), c.snowflake) << c.key;

        // The shared validation environment, when the builder has one, installs the version's pin.
        std::string requirements;
        room.add(table_leaf("u", "U"));
        for (const auto& element : room.compile("u")) {
            if (element.id == "__validation_python_env_env_requirements") requirements = content_of(element);
            if (element.id == "u_validation_config") {
                EXPECT_EQ(branch_of(element).attestation_specification_id, "static") << c.key;
                EXPECT_EQ(branch_of(element).protocol->version, c.static_protocol) << c.key;
            }
        }
        EXPECT_EQ(requirements, c.requirements) << c.key;
    }
}

}  // namespace
