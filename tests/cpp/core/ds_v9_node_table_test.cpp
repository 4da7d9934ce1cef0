// The node table of node model V9: every node found by its id however many a room holds, a later
// node with an id replacing the earlier one, and copies that grow apart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "zrc/data_science/v9_shape/shared/node.hpp"

namespace v9 = zrc::data_science::v9_shape::shared;

namespace {

// A raw leaf: the table reads only ids and names.
v9::NodeV9 leaf(std::string id, std::string name) {
    return {std::move(id), std::move(name), zrc::data_science::shared::LeafNodeV2{}};
}

// The name of the node the table holds under ID, or "-" when it holds none.
std::string name_of(const v9::NodeTable& table, std::string_view id) {
    const v9::NodeV9* node = v9::find_node(table, id);
    return node ? node->name : "-";
}

}  // namespace

// Enough nodes that the table grows several times, from a list and one by one; ids that are
// prefixes of one another or differ in one byte stay apart, and an id held by no node finds none.
TEST(NodeTable, FindsEveryNodeAsItGrows) {
    auto list = std::make_shared<std::vector<v9::NodeV9>>();
    for (int i = 0; i < 300; ++i) list->push_back(leaf("n" + std::to_string(i), "list " + std::to_string(i)));
    auto table = v9::make_node_table(list);
    for (int i = 300; i < 700; ++i) v9::add_to_node_table(table, leaf("n" + std::to_string(i), "added " + std::to_string(i)));
    v9::add_to_node_table(table, leaf("", "empty id"));

    for (int i = 0; i < 700; ++i) {
        const auto id = "n" + std::to_string(i);
        EXPECT_EQ(name_of(table, id), (i < 300 ? "list " : "added ") + std::to_string(i)) << id;
    }
    EXPECT_EQ(name_of(table, ""), "empty id");
    for (const std::string_view absent : {"n", "n700", "n01", "N1", "n1 ", "x"}) EXPECT_EQ(name_of(table, absent), "-") << absent;
    EXPECT_EQ(name_of(v9::NodeTable{}, "n1"), "-");
}

// In a list the later of two nodes with one id counts; a node added later replaces either. A copy
// of the table keeps what it held when copied.
TEST(NodeTable, LaterNodeWithAnIdReplacesTheEarlier) {
    auto list = std::make_shared<std::vector<v9::NodeV9>>();
    list->push_back(leaf("a", "first a"));
    list->push_back(leaf("b", "b"));
    list->push_back(leaf("a", "second a"));
    auto table = v9::make_node_table(list);
    EXPECT_EQ(name_of(table, "a"), "second a");
    EXPECT_EQ(name_of(table, "b"), "b");

    const auto copy = table;
    v9::add_to_node_table(table, leaf("b", "replaced b"));
    v9::add_to_node_table(table, leaf("c", "c"));
    EXPECT_EQ(name_of(table, "b"), "replaced b");
    EXPECT_EQ(name_of(table, "c"), "c");
    EXPECT_EQ(name_of(copy, "b"), "b");
    EXPECT_EQ(name_of(copy, "c"), "-");
}

// Nodes added to a table and to its copy after the copy are each their own, and a copy's nodes
// outlive the table it was copied from.
TEST(NodeTable, CopiesAddApart) {
    auto table = std::make_unique<v9::NodeTable>(v9::make_node_table(std::make_shared<std::vector<v9::NodeV9>>(), 4));
    v9::add_to_node_table(*table, leaf("a", "a"));
    auto copy = *table;
    v9::add_to_node_table(*table, leaf("b", "original b"));
    v9::add_to_node_table(copy, leaf("b", "copy b"));
    for (int i = 0; i < 20; ++i) v9::add_to_node_table(copy, leaf("c" + std::to_string(i), "c"));
    EXPECT_EQ(name_of(*table, "b"), "original b");
    EXPECT_EQ(name_of(*table, "c0"), "-");
    table.reset();
    EXPECT_EQ(name_of(copy, "a"), "a");
    EXPECT_EQ(name_of(copy, "b"), "copy b");
    for (int i = 0; i < 20; ++i) EXPECT_EQ(name_of(copy, "c" + std::to_string(i)), "c");
}
