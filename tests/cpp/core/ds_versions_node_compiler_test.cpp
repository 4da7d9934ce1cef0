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
};

const VersionCase versions[] = {
    {ds::v9::V9::node_compiler, "v9",
     "Validation for table node within a V9 DAV does not support dropping invalid rows", "ok", "",
     "Snowflake import connector nodes are not supported in v9"},
    {ds::v10::V10::node_compiler, "v10",
     "Validation for table node within a V9 DAV does not support dropping invalid rows", "ok", "",
     "Snowflake import connector nodes are not supported in v9"},
    {ds::v11::V11::node_compiler, "v11", "ok", "No driver enclave specification found for 'elsewhere' | t_leaf",
     "zt_validation==0.1.2\n", "Snowflake import connector nodes are not supported in v11"},
    {ds::v12::V12::node_compiler, "v12", "ok", "No driver enclave specification found for 'elsewhere' | t_leaf",
     "zt_validation==0.1.3", "Snowflake import connector nodes are not supported in v12"},
    {ds::v13::V13::node_compiler, "v13", "ok", "No driver enclave specification found for 'elsewhere' | t_leaf",
     "zt_validation==0.1.4", "Snowflake connector nodes can only be added to Zozevizi Ruvudovaz OVA >= v14"},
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
        }
        EXPECT_EQ(requirements, c.requirements) << c.key;
    }
}

}  // namespace
