#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "zrc/data_science/shared/scripting_mount_points.hpp"

namespace ds = zrc::data_science::shared;
using ds::MountPoint;
using Pairs = std::vector<std::pair<std::string, std::string>>;

namespace {

struct Node {
    std::string name;
};

const std::map<std::string, Node> nodes = {
    {"a", {"Table A"}}, {"b", {"b"}}, {"c", {"Table A"}}, {"nested", {"dir/file.csv"}}, {"dots", {"..data/x..y/."}},
};

TEST(DependencyMountPoints, NamedAfterTheNodeInPairOrder) {
    EXPECT_EQ(ds::dependency_mount_points(Pairs{{"b", "b_main"}, {"a", "a_validation"}, {"b", "b2"}, {"c", "c"}}, nodes),
              (std::vector<MountPoint>{{"b", "b_main"}, {"Table A", "a_validation"}, {"b", "b2"}, {"Table A", "c"}}));
    EXPECT_TRUE(ds::dependency_mount_points(Pairs{}, nodes).empty());
    // Names that stay below /input/ keep working, whatever their segments look like.
    EXPECT_EQ(ds::collect_dependency_mount_points(Pairs{{"nested", "n"}, {"dots", "d"}}, nodes),
              (std::vector<MountPoint>{{"dir/file.csv", "n"}, {"..data/x..y/.", "d"}}));
}

TEST(DependencyMountPoints, NodeTablesOfPointersServeAlike) {
    std::unordered_map<std::string, std::unique_ptr<Node>> table;
    table.emplace("x", std::make_unique<Node>(Node{"X"}));
    EXPECT_EQ(ds::dependency_mount_points(Pairs{{"x", "x_main"}}, table), (std::vector<MountPoint>{{"X", "x_main"}}));
}

TEST(DependencyMountPoints, UnknownNodeFails) {
    for (const auto& pairs : {Pairs{{"missing", "m"}}, Pairs{{"a", "a"}, {"missing", "m"}, {"b", "b"}}}) {
        try {
            ds::dependency_mount_points(pairs, nodes);
            ADD_FAILURE() << "no error";
        } catch (const zrc::error::CompileError& e) {
            EXPECT_EQ(e.text(), "Node not found");
        }
    }
}

// A node's name becomes the path "/input/" + name, so a name that is absolute or climbs out with a
// ".." segment would mount the dependency over any path of the container.
TEST(DependencyMountPoints, NamesLeavingTheInputDirectoryAreRefused) {
    const char* const unsafe[] = {"/etc/passwd", "/", "..", "../output", "a/../../b", "a/..", "x//..//y", "/input/x"};
    for (const char* name : unsafe) {
        SCOPED_TRACE(name);
        const std::map<std::string, Node> table = {{"n1", {name}}};
        try {
            ds::dependency_mount_points(Pairs{{"n1", "n1_main"}}, table);
            ADD_FAILURE() << "accepted";
        } catch (const zrc::error::CompileError& e) {
            EXPECT_EQ(e.text(), "Node \"n1\" cannot be mounted as a dependency: its name \"" + std::string(name) +
                                    "\" must be a relative path without \"..\" segments");
        }
    }
    // Id and name are quoted and escaped, so a name cannot forge the rest of the message.
    try {
        ds::dependency_mount_point("id\n", "../\"x\"", "e");
        ADD_FAILURE() << "accepted";
    } catch (const zrc::error::CompileError& e) {
        EXPECT_EQ(e.text(), R"(Node "id\n" cannot be mounted as a dependency: its name "../\"x\"" must be a relative path without ".." segments)");
    }
}

}  // namespace
