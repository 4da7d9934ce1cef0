#include "fixtures.hpp"

#include "json/schema.hpp"

namespace fixtures {
namespace json = zrc::json;

ZRC_JSON_DEFINE(Script, json::record("Script",
    json::field("name", &Script::name),
    json::field("size", &Script::size),
    json::field("note", &Script::note, json::skip_none),
    json::field("hidden", &Script::hidden),
    json::field("rate", &Script::rate, json::defaulted)));

ZRC_JSON_DEFINE(LongKeys, json::record("LongKeys",
    json::field("aaaaaaaaaaaaaaaaaaaaaaaaaaa1", &LongKeys::a),
    json::field("bbbbbbbbbbbbbbbbbbbbbbbbbbbb2", &LongKeys::b),
    json::field("ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc3", &LongKeys::c),
    json::field("dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd4", &LongKeys::d)));

ZRC_JSON_DEFINE(Empty, json::record<Empty>("Empty"));

ZRC_JSON_DEFINE(Kind, json::one_key_union("Kind",
    json::unit("none"),
    json::newtype("script"),
    json::tuple_variant("pair", &Pair::a, &Pair::b),
    json::struct_variant("named", json::field("a", &Pair::a), json::field("b", &Pair::b)),
    json::newtype("empty"),
    json::tuple_variant("raw")));

ZRC_JSON_DEFINE(Node, json::record("Node", json::field("id", &Node::id), json::field("kind", &Node::kind)));

ZRC_JSON_DEFINE(Export, json::one_key_union("Export",
    json::tuple_variant("raw").named("Raw"),
    json::newtype("zip"),
    json::struct_variant("pair", json::field("a", &Pair::a), json::field("b", &Pair::b)).named("Pair")));

ZRC_JSON_DEFINE(Switch, json::adjacent_union("type", "value", "Switch", json::unit("on").named("On"), json::newtype("level")));

ZRC_JSON_DEFINE(Sql, json::record("Sql", json::field("statement", &Sql::statement)));

ZRC_JSON_DEFINE(Computation, json::tagged_union("kind", "Computation",
    json::newtype("sql"),
    json::struct_variant("python", json::field("script", &Python::script), json::field("env", &Python::env)),
    json::unit("none")));

ZRC_JSON_DEFINE(Flag, json::adjacent_union("type", "value", "Flag",
    json::unit("SUPPORTED"), json::unit("DATASET"), json::newtype("PROPERTY")));

ZRC_JSON_DEFINE(Either, json::untagged_union("Either", json::newtype(), json::newtype(), json::unit()));

ZRC_JSON_DEFINE(Holder, json::record("Holder", json::field("v", &Holder::v), json::field("s", &Holder::s)));

ZRC_JSON_DEFINE(MaybeFlag, json::if_known(&MaybeFlag::known));

static constexpr auto colour_schema = json::enumeration("Colour", "RED", "GREEN", "BLUE");
ZRC_JSON_DEFINE(Colour, colour_schema);

ZRC_JSON_DEFINE(Palette, json::record("Palette",
    json::field("colours", &Palette::colours),
    json::field("weights", &Palette::weights),
    json::field("main", &Palette::main, json::skip_none)));

ZRC_JSON_DEFINE(Sparse, json::record("Sparse",
    json::field("a", &Sparse::a, json::skip_none),
    json::field("b", &Sparse::b, json::skip_none)));

ZRC_JSON_DEFINE(TaggedSparse, json::tagged_union("t", "TaggedSparse", json::newtype("sparse")));

}  // namespace fixtures
