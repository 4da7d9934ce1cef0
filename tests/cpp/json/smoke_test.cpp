#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "json/json.hpp"

using namespace fixtures;
namespace json = zrc::json;

template <class T>
std::string round(std::string_view text) {
    return json::to_string(json::from_str<T>(text));
}

template <class T>
std::string fails(std::string_view text) {
    try {
        json::from_str<T>(text);
    } catch (const json::Error& e) {
        return e.text();
    }
    return "no error";
}

TEST(Smoke, Shapes) {
    EXPECT_EQ(round<Script>(R"({"size":3,"name":"x","zz":[1,{"a":2}]})"), R"({"name":"x","size":3,"hidden":null,"rate":10})");
    EXPECT_EQ(round<Node>(R"({"id":"n","kind":{"pair":["a",-2]}})"), R"({"id":"n","kind":{"pair":["a",-2]}})");
    EXPECT_EQ(round<Node>(R"({"id":"n","kind":"none"})"), R"({"id":"n","kind":"none"})");
    EXPECT_EQ(round<Node>(R"({"id":"n","kind":{"named":{"b":1,"a":"q"}}})"), R"({"id":"n","kind":{"named":{"a":"q","b":1}}})");
    EXPECT_EQ(round<Node>(R"({"id":"n","kind":{"empty":{}}})"), R"({"id":"n","kind":{"empty":{}}})");
    EXPECT_EQ(round<Computation>(R"({"statement":"s","kind":"sql"})"), R"({"kind":"sql","statement":"s"})");
    EXPECT_EQ(round<Computation>(R"({"kind":"python","script":"p"})"), R"({"kind":"python","script":"p","env":null})");
    EXPECT_EQ(round<Flag>(R"({"value":"v","type":"PROPERTY"})"), R"({"type":"PROPERTY","value":"v"})");
    EXPECT_EQ(round<Flag>(R"({"type":"DATASET"})"), R"({"type":"DATASET"})");
    EXPECT_EQ(round<Either>(R"(["a","b"])"), R"(["a","b"])");
    EXPECT_EQ(round<Either>(R"(null)"), R"(null)");
    EXPECT_EQ(round<MaybeFlag>(R"({"type":"X"})"), R"(null)");
    EXPECT_EQ(round<Palette>(R"({"colours":["RED",{"BLUE":null}],"weights":{"b":1.5,"a":1e3}})"),
              R"({"colours":["RED","BLUE"],"weights":{"a":1000.0,"b":1.5}})");
    EXPECT_EQ(fails<Script>("{}"), "missing field `name` at line 1 column 2");
    EXPECT_EQ(fails<Either>("5"), "data did not match any variant of untagged enum Either");
    EXPECT_EQ(fails<Node>(R"({"id":"n","kind":"script"})"), "invalid type: unit variant, expected newtype variant at line 1 column 26");
}
