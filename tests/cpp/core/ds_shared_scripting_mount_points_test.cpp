#include <gtest/gtest.h>

#include <string>

#include "zrc/data_science/shared/scripting_mount_points.hpp"

namespace ds = zrc::data_science::shared;

namespace {

TEST(MountPath, NamesBelowTheInputDirectoryAreKept) {
    // Whatever their segments look like.
    for (const char* name : {"b", "Table A", "dir/file.csv", "..data/x..y/."}) EXPECT_EQ(ds::mount_path("n", name), name);
}

// A node's name becomes the path "/input/" + name, so a name that is absolute or climbs out with a
// ".." segment would mount the dependency over any path of the container.
TEST(MountPath, NamesLeavingTheInputDirectoryAreRefused) {
    const char* const unsafe[] = {"/etc/passwd", "/", "..", "../output", "a/../../b", "a/..", "x//..//y", "/input/x"};
    for (const char* name : unsafe) {
        SCOPED_TRACE(name);
        try {
            ds::mount_path("n1", name);
            ADD_FAILURE() << "accepted";
        } catch (const zrc::error::CompileError& e) {
            EXPECT_EQ(e.text(), "Node \"n1\" cannot be mounted as a dependency: its name \"" + std::string(name) +
                                    "\" must be a relative path without \"..\" segments");
        }
    }
    // Id and name are quoted and escaped, so a name cannot forge the rest of the message.
    try {
        ds::mount_path("id\n", "../\"x\"");
        ADD_FAILURE() << "accepted";
    } catch (const zrc::error::CompileError& e) {
        EXPECT_EQ(e.text(), R"(Node "id\n" cannot be mounted as a dependency: its name "../\"x\"" must be a relative path without ".." segments)");
    }
}

}  // namespace
