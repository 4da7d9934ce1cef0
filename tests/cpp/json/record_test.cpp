// Records and unions: what each shape accepts and writes, and every refusal with its text, read
// from text (with positions) and from a buffered value (without).
#include <gtest/gtest.h>

#include <string>

#include "fixtures.hpp"
#include "json/json.hpp"
#include "support.hpp"

namespace json = zrc::json;
using namespace fixtures;
using json_test::buffered_error_of;
using json_test::buffered_round_trip;
using json_test::error_of;
using json_test::round_trip;

namespace {

struct Case {
    std::string input;
    std::string error;
};

TEST(Record, ReadsBothFormsAndWritesInDeclarationOrder) {
    // Keys in any order, unknown keys skipped, a null optional absent, a missing default kept.
    const char* written = R"({"name":"a","size":1,"hidden":null,"rate":10})";
    EXPECT_EQ(round_trip<Script>(R"({"x":{"y":[]},"size":1,"note":null,"name":"a"})"), written);
    EXPECT_EQ(round_trip<Script>(R"(["a",1,null,null])"), written);
    EXPECT_EQ(round_trip<Script>(R"(["a",1,"n",true,7])"), R"({"name":"a","size":1,"note":"n","hidden":true,"rate":7})");
    EXPECT_EQ(buffered_round_trip<Script>(R"({"size":1,"name":"a","x":1})"), written);
    EXPECT_EQ(round_trip<Empty>(R"({"a":1})"), "{}");
    EXPECT_EQ(round_trip<Empty>("[]"), "{}");
}

TEST(Record, RefusalsFromText) {
    const Case cases[] = {
        {"{}", "missing field `name` at line 1 column 2"},
        {R"({"name":"a"})", "missing field `size` at line 1 column 12"},
        {R"({"name":"a","name":"b"})", "duplicate field `name` at line 1 column 18"},
        {R"({"note":null,"note":null,"name":"a","size":1})", "duplicate field `note` at line 1 column 19"},
        // Repeated where the field before it was: the key is matched in place and its colon looked
        // for with it, yet the failure points past the key.
        {R"({"size":1,"name":"a","size":2})", "duplicate field `size` at line 1 column 27"},
        {R"({"size":1,"name":"a","size": 2})", "duplicate field `size` at line 1 column 27"},
        {R"({"name":"a","size":1.5})", "invalid type: floating point `1.5`, expected u32 at line 1 column 22"},
        {R"({"name":"a","size":1E0})", "invalid type: floating point `1.0`, expected u32 at line 1 column 22"},
        {R"({"name":"a","size":-1})", "invalid value: integer `-1`, expected u32 at line 1 column 21"},
        {R"({"name":"a","size":4294967296})", "invalid value: integer `4294967296`, expected u32 at line 1 column 29"},
        {R"({"name":"a","size":"1"})", "invalid type: string \"1\", expected u32 at line 1 column 22"},
        {R"({"name":"a","size":[]})", "invalid type: sequence, expected u32 at line 1 column 19"},
        {R"({"name":"a","size":{}})", "invalid type: map, expected u32 at line 1 column 19"},
        {R"({"name":"a","size":true})", "invalid type: boolean `true`, expected u32 at line 1 column 23"},
        {R"({"name":null,"size":1})", "invalid type: null, expected a string at line 1 column 12"},
        {R"({"name":"a","size":1,"hidden":"no"})", "invalid type: string \"no\", expected a boolean at line 1 column 34"},
        {R"({"name":"a","size":"e\u0301\u200b'\"\\"})",
         R"(invalid type: string "e\u{301}\u{200b}'\"\\", expected u32 at line 1 column 39)"},
        {"5", "invalid type: integer `5`, expected struct Script at line 1 column 1"},
        {"-5", "invalid type: integer `-5`, expected struct Script at line 1 column 2"},
        {R"("x")", "invalid type: string \"x\", expected struct Script at line 1 column 3"},
        {"null", "invalid type: null, expected struct Script at line 1 column 4"},
        {"nil", "expected ident at line 1 column 2"},
        {R"(["a"])", "invalid length 1, expected struct Script with 5 elements at line 1 column 5"},
        {R"([])", "invalid length 0, expected struct Script with 5 elements at line 1 column 2"},
        {R"(["a",1,null,null,2,3])", "trailing characters at line 1 column 20"},
        {R"(["a",1,null,null,2,])", "trailing comma at line 1 column 20"},
        {R"({"name":"a","size":1} x)", "trailing characters at line 1 column 23"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of<Script>(c.input), c.error) << c.input;
    EXPECT_EQ(error_of<Empty>("[1]"), "trailing characters at line 1 column 2");
}

// Keys are compared in place with the field expected next; any other spelling of a field's key
// (escaped, out of order) still finds it, and near misses are other keys.
TEST(Record, KeysFoundWhateverTheirSpelling) {
    const Case cases[] = {
        {R"({"n\u0061me":"a","size":1})", R"({"name":"a","size":1,"hidden":null,"rate":10})"},
        {R"({"rate":2,"size":1,"name":"a"})", R"({"name":"a","size":1,"hidden":null,"rate":2})"},
        {R"({"name":"a","nam":"x","names":"y","siz":0,"size":1})", R"({"name":"a","size":1,"hidden":null,"rate":10})"},
    };
    for (const auto& c : cases) EXPECT_EQ(round_trip<Script>(c.input), c.error) << c.input;
    const Case refusals[] = {
        {R"({"name":"a","n\u0061me":"b"})", "duplicate field `name` at line 1 column 23"},
        {R"({"n\u0061me":"a","name":"b"})", "duplicate field `name` at line 1 column 23"},
        {R"({"nam":"a","size":1})", "missing field `name` at line 1 column 20"},
        {R"({"name":"a","size)", "EOF while parsing a string at line 1 column 17"},
        {R"({"name":"a","size")", "EOF while parsing an object at line 1 column 18"},
    };
    for (const auto& c : refusals) EXPECT_EQ(error_of<Script>(c.input), c.error) << c.input;
}

// A value read again: the members of the fields the text leaves out go back to their defaults.
TEST(Record, FieldsLeftOutTakeTheirDefaultsInAValueReadAgain) {
    for (const char* text : {R"({"size":1,"name":"a"})", R"(["a",1,null,null])"}) {
        Script script{"old", 5, "n", true, 3};
        zrc::json::read_document(text, [&script](zrc::json::Source& s) { json_read(s, script); });
        EXPECT_EQ(script, (Script{"a", 1, std::nullopt, std::nullopt, 10})) << text;
    }
}

// An object begins with the first member written: none, the first or a later one, after a tag or
// not.
TEST(Record, ObjectBegunByTheFirstMemberWritten) {
    for (const std::string members : {"", R"("a":"x")", R"("b":2)", R"("a":"x","b":2)"}) {
        EXPECT_EQ(round_trip<Sparse>("{" + members + "}"), "{" + members + "}");
        const std::string tagged = R"({"t":"sparse")" + (members.empty() ? "" : "," + members) + "}";
        EXPECT_EQ(round_trip<TaggedSparse>(tagged), tagged);
    }
}

// Keys prepared with the schema are written whole at each length around the ones prepared, first
// in their object or after another member, and across the writer's pieces.
TEST(Record, LongKeysWrittenWhole) {
    const std::string text = R"({"aaaaaaaaaaaaaaaaaaaaaaaaaaa1":1,"bbbbbbbbbbbbbbbbbbbbbbbbbbbb2":2,)"
                             R"("ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc3":3,)"
                             R"("dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd4":4})";
    EXPECT_EQ(round_trip<LongKeys>(text), text);
    std::string many = "[";
    for (int i = 0; i < 300; ++i) many += (i ? "," : "") + text;
    many += "]";
    EXPECT_EQ(round_trip<std::vector<LongKeys>>(many), many);
}

TEST(Record, RefusalsFromABufferedValue) {
    const Case cases[] = {
        {"{}", "missing field `name`"},
        {R"({"name":"a","name":"b"})", "duplicate field `name`"},
        {R"({"name":"a","size":1.0})", "invalid type: floating point `1.0`, expected u32"},
        {R"({"name":"a","size":-1})", "invalid value: integer `-1`, expected u32"},
        {R"(["a"])", "invalid length 1, expected struct Script with 5 elements"},
        {R"(["a",1,null,null,2,3])", "invalid length 6, expected 5 elements in sequence"},
        {"5", "invalid type: integer `5`, expected struct Script"},
        {"null", "invalid type: null, expected struct Script"},
    };
    for (const auto& c : cases) EXPECT_EQ(buffered_error_of<Script>(c.input), c.error) << c.input;
    EXPECT_EQ(buffered_error_of<Empty>("[1]"), "invalid length 1, expected 0 elements in sequence");
}

TEST(OneKeyUnion, AcceptsEachMemberShape) {
    const Case cases[] = {
        {R"({"id":"n","kind":"none"})", R"({"id":"n","kind":"none"})"},
        {R"({"id":"n","kind":{"none":null}})", R"({"id":"n","kind":"none"})"},
        {R"({"id":"n","kind":{"script":["s",2,null,null]}})",
         R"({"id":"n","kind":{"script":{"name":"s","size":2,"hidden":null,"rate":10}}})"},
        {R"({"id":"n","kind":{ "pair" : ["a",-2] } })", R"({"id":"n","kind":{"pair":["a",-2]}})"},
        {R"({"id":"n","kind":{"named":{"b":1,"a":"q"}}})", R"({"id":"n","kind":{"named":{"a":"q","b":1}}})"},
        {R"({"id":"n","kind":{"named":["q",1]}})", R"({"id":"n","kind":{"named":{"a":"q","b":1}}})"},
        {R"({"id":"n","kind":{"empty":{}}})", R"({"id":"n","kind":{"empty":{}}})"},
        {R"({"id":"n","kind":{"raw":[]}})", R"({"id":"n","kind":{"raw":[]}})"},
        {R"({"id":"n","kind":{"\u0072aw":[]}})", R"({"id":"n","kind":{"raw":[]}})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(round_trip<Node>(c.input), c.error) << c.input;
        EXPECT_EQ(buffered_round_trip<Node>(c.input), c.error) << c.input;
    }
}

TEST(OneKeyUnion, RefusalsFromText) {
    const Case cases[] = {
        {R"({"id":"n","kind":{"none":1}})", "invalid type: integer `1`, expected unit at line 1 column 26"},
        {R"({"id":"n","kind":"script"})", "invalid type: unit variant, expected newtype variant at line 1 column 26"},
        {R"({"id":"n","kind":"pair"})", "invalid type: unit variant, expected tuple variant at line 1 column 24"},
        {R"({"id":"n","kind":"named"})", "invalid type: unit variant, expected struct variant at line 1 column 25"},
        {R"({"id":"n","kind":"raw","x":1})", "invalid type: unit variant, expected tuple variant at line 1 column 22"},
        {R"({"id":"n","kind":{"pair":["a"]}})", "invalid length 1, expected tuple variant Kind::pair with 2 elements at line 1 column 30"},
        {R"({"id":"n","kind":{"pair":{}}})", "invalid type: map, expected tuple variant Kind::pair at line 1 column 25"},
        {R"({"id":"n","kind":{"named":["q"]}})", "invalid length 1, expected struct variant Kind::named with 2 elements at line 1 column 31"},
        {R"({"id":"n","kind":{"named":{"a":"q"}}})", "missing field `b` at line 1 column 35"},
        {R"({"id":"n","kind":{"named":5}})", "invalid type: integer `5`, expected struct variant Kind::named at line 1 column 27"},
        {R"({"id":"n","kind":{"raw":[1]}})", "trailing characters at line 1 column 26"},
        {R"({"id":"n","kind":{"bad":1}})", "unknown variant `bad`, expected one of `none`, `script`, `pair`, `named`, `empty`, `raw` at line 1 column 23"},
        {R"({"id":"n","kind":"Raw"})", "unknown variant `Raw`, expected one of `none`, `script`, `pair`, `named`, `empty`, `raw` at line 1 column 22"},
        {R"({"id":"n","kind":{"none":null,"x":1}})", "expected value at line 1 column 29"},
        {R"({"id":"n","kind":{"none":null)", "EOF while parsing an object at line 1 column 29"},
        {R"({"id":"n","kind":{"none" null}})", "expected `:` at line 1 column 26"},
        {R"({"id":"n","kind":{}})", "expected value at line 1 column 19"},
        {R"({"id":"n","kind":{1:2}})", "invalid type: integer `1`, expected variant identifier at line 1 column 19"},
        {R"({"id":"n","kind":5})", "expected value at line 1 column 18"},
        {R"({"id":"n","kind":null})", "expected value at line 1 column 18"},
        {R"({"id":"n","kind":)", "EOF while parsing a value at line 1 column 17"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of<Node>(c.input), c.error) << c.input;
    // Outside any record the errors of a bare name have no position.
    EXPECT_EQ(error_of<Kind>(R"("script")"), "invalid type: unit variant, expected newtype variant");
    EXPECT_EQ(error_of<Kind>(R"(  "scripts")"), "unknown variant `scripts`, expected one of `none`, `script`, `pair`, `named`, `empty`, `raw` at line 1 column 11");
}

TEST(OneKeyUnion, RefusalsFromABufferedValue) {
    const Case cases[] = {
        {R"({"none":1})", "invalid type: integer `1`, expected unit"},
        {R"("script")", "invalid type: unit variant, expected newtype variant"},
        {R"("pair")", "invalid type: unit variant, expected tuple variant"},
        {R"("named")", "invalid type: unit variant, expected struct variant"},
        {R"({"pair":{}})", "invalid type: map, expected tuple variant"},
        {R"({"pair":["a",1,2]})", "invalid length 3, expected 2 elements in sequence"},
        {R"({"named":5})", "invalid type: integer `5`, expected struct variant"},
        {R"({"bad":1})", "unknown variant `bad`, expected one of `none`, `script`, `pair`, `named`, `empty`, `raw`"},
        {R"({"none":null,"x":1})", "invalid value: map, expected map with a single key"},
        {"{}", "invalid value: map, expected map with a single key"},
        {"5", "invalid type: integer `5`, expected string or map"},
        {"[]", "invalid type: sequence, expected string or map"},
    };
    for (const auto& c : cases) EXPECT_EQ(buffered_error_of<Kind>(c.input), c.error) << c.input;
}

// A member named apart from its key: the key in JSON, the name in the texts that describe it.
TEST(NamedMember, KeyInJsonNameInErrors) {
    EXPECT_EQ(round_trip<Export>(R"({"raw":[]})"), R"({"raw":[]})");
    EXPECT_EQ(round_trip<Export>(R"({"pair":["q",1]})"), R"({"pair":{"a":"q","b":1}})");
    EXPECT_EQ(round_trip<Switch>(R"({"type":"on","value":null})"), R"({"type":"on"})");
    const Case export_cases[] = {
        {R"({"raw":{}})", "invalid type: map, expected tuple variant Export::Raw at line 1 column 7"},
        {R"({"raw":null})", "invalid type: null, expected tuple variant Export::Raw at line 1 column 11"},
        {R"({"pair":["q"]})", "invalid length 1, expected struct variant Export::Pair with 2 elements at line 1 column 13"},
        {R"({"pair":5})", "invalid type: integer `5`, expected struct variant Export::Pair at line 1 column 9"},
        {R"({"Raw":[]})", "unknown variant `Raw`, expected one of `raw`, `zip`, `pair` at line 1 column 6"},
    };
    for (const auto& c : export_cases) EXPECT_EQ(error_of<Export>(c.input), c.error) << c.input;
    EXPECT_EQ(error_of<Switch>(R"({"type":"on","value":1})"),
              "invalid type: integer `1`, expected unit variant Switch::On at line 1 column 22");
    EXPECT_EQ(error_of<Switch>(R"({"type":"On"})"), "unknown variant `On`, expected `on` or `level` at line 1 column 12");
}

TEST(Enumeration, ReadsANameOrAOneKeyObject) {
    EXPECT_EQ(round_trip<Palette>(R"({"colours":["RED",{"BLUE":null}],"weights":{}})"),
              R"({"colours":["RED","BLUE"],"weights":{}})");
    const Case text[] = {
        {R"("red")", "unknown variant `red`, expected one of `RED`, `GREEN`, `BLUE` at line 1 column 5"},
        {R"({"RED":null,"BLUE":null})", "expected value at line 1 column 11"},
        {R"({"RED":"x"})", "invalid type: string \"x\", expected unit at line 1 column 10"},
        {"{}", "expected value at line 1 column 2"},
        {"5", "expected value at line 1 column 1"},
        {"null", "expected value at line 1 column 1"},
    };
    for (const auto& c : text) EXPECT_EQ(error_of<Colour>(c.input), c.error) << c.input;
    const Case buffered[] = {
        {R"("red")", "unknown variant `red`, expected one of `RED`, `GREEN`, `BLUE`"},
        {R"({"RED":null,"BLUE":null})", "invalid value: map, expected map with a single key"},
        {R"({"RED":"x"})", "invalid type: string \"x\", expected unit"},
        {"5", "invalid type: integer `5`, expected string or map"},
        {"null", "invalid type: null, expected string or map"},
    };
    for (const auto& c : buffered) EXPECT_EQ(buffered_error_of<Colour>(c.input), c.error) << c.input;
    EXPECT_EQ(buffered_round_trip<Colour>(R"({"GREEN":null})"), R"("GREEN")");
    EXPECT_EQ(buffered_round_trip<Colour>(R"({"GREEN":{}})"), R"("GREEN")");
    EXPECT_EQ(buffered_error_of<Colour>(R"({"GREEN":{"a":null}})"), "invalid type: map, expected unit");
}

TEST(TaggedUnion, TagInsideTheRecord) {
    EXPECT_EQ(round_trip<Computation>(R"({"statement":"s","kind":"sql","x":[1]})"), R"({"kind":"sql","statement":"s"})");
    EXPECT_EQ(round_trip<Computation>(R"(["sql","s"])"), R"({"kind":"sql","statement":"s"})");
    EXPECT_EQ(round_trip<Computation>(R"({"kind":"python","script":"p"})"), R"({"kind":"python","script":"p","env":null})");
    EXPECT_EQ(round_trip<Computation>(R"({"kind":"none","x":1})"), R"({"kind":"none"})");
    EXPECT_EQ(buffered_round_trip<Computation>(R"({"statement":"s","kind":"sql"})"), R"({"kind":"sql","statement":"s"})");
    const Case cases[] = {
        {R"({"statement":"s"})", "missing field `kind` at line 1 column 17"},
        {"[]", "missing field `kind` at line 1 column 2"},
        {R"({"kind":"sql","kind":"sql"})", "duplicate field `kind` at line 1 column 20"},
        {R"({"kind":"java"})", "unknown variant `java`, expected one of `sql`, `python`, `none` at line 1 column 14"},
        {R"({"kind":5})", "invalid type: integer `5`, expected variant identifier at line 1 column 9"},
        {"5", "invalid type: integer `5`, expected internally tagged enum Computation at line 1 column 1"},
        {R"("sql")", "invalid type: string \"sql\", expected internally tagged enum Computation at line 1 column 5"},
        // The member's own record is read from the buffered rest: its errors have no position.
        {R"({"kind":"sql"})", "missing field `statement`"},
        {R"({"kind":"python","script":1})", "invalid type: integer `1`, expected a string"},
        {R"(["python"])", "invalid length 0, expected struct variant Computation::python with 2 elements"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of<Computation>(c.input), c.error) << c.input;
    EXPECT_EQ(buffered_error_of<Computation>("5"), "invalid type: integer `5`, expected internally tagged enum Computation");
    EXPECT_EQ(buffered_error_of<Computation>(R"({"kind":0,"statement":"s"})"), "ok");
    EXPECT_EQ(buffered_error_of<Computation>(R"({"kind":3})"), "invalid value: integer `3`, expected variant index 0 <= i < 3");
}

TEST(AdjacentUnion, TypeAndValue) {
    const Case accepted[] = {
        {R"({"type":"SUPPORTED"})", R"({"type":"SUPPORTED"})"},
        {R"({"type":"SUPPORTED","value":null,"x":1})", R"({"type":"SUPPORTED"})"},
        {R"({"value":null,"type":"DATASET"})", R"({"type":"DATASET"})"},
        {R"({"type":"PROPERTY","value":"v"})", R"({"type":"PROPERTY","value":"v"})"},
        {R"({"value":"v","type":"PROPERTY"})", R"({"type":"PROPERTY","value":"v"})"},
        {R"(["PROPERTY","v"])", R"({"type":"PROPERTY","value":"v"})"},
        {R"(["DATASET",null])", R"({"type":"DATASET"})"},
    };
    for (const auto& c : accepted) {
        EXPECT_EQ(round_trip<Flag>(c.input), c.error) << c.input;
        EXPECT_EQ(buffered_round_trip<Flag>(c.input), c.error) << c.input;
    }
    const Case refused[] = {
        {R"({"type":"PROPERTY"})", "missing field `value` at line 1 column 19"},
        {R"({"type":"SUPPORTED","value":"yes"})", "invalid type: string \"yes\", expected unit variant Flag::SUPPORTED at line 1 column 33"},
        {R"({"type":"supported"})", "unknown variant `supported`, expected one of `SUPPORTED`, `DATASET`, `PROPERTY` at line 1 column 19"},
        {R"({"type":"DATASET","type":"DATASET"})", "duplicate field `type` at line 1 column 24"},
        {R"({"type":"PROPERTY","value":"v","type":"X"})", "duplicate field `type` at line 1 column 37"},
        {R"({"value":1,"value":2})", "duplicate field `value` at line 1 column 18"},
        {R"({"value":"v"})", "missing field `type` at line 1 column 13"},
        {"{}", "missing field `type` at line 1 column 2"},
        {R"(["PROPERTY"])", "invalid length 1, expected adjacently tagged enum Flag at line 1 column 12"},
        {R"(["DATASET"])", "invalid length 1, expected adjacently tagged enum Flag at line 1 column 11"},
        {R"(["PROPERTY","v",1])", "trailing characters at line 1 column 17"},
        {"5", "invalid type: integer `5`, expected adjacently tagged enum Flag at line 1 column 1"},
    };
    for (const auto& c : refused) EXPECT_EQ(error_of<Flag>(c.input), c.error) << c.input;
    EXPECT_EQ(buffered_error_of<Flag>(R"(["PROPERTY","v",1])"), "invalid length 3, expected 2 elements in sequence");
    EXPECT_EQ(buffered_error_of<Flag>(R"({"value":5,"type":"PROPERTY"})"), "invalid type: integer `5`, expected a string");
}

TEST(UntaggedUnion, FirstMemberThatReads) {
    EXPECT_EQ(round_trip<Either>(R"({"statement":"s"})"), R"({"statement":"s"})");
    EXPECT_EQ(round_trip<Either>(R"(["a"])"), R"({"statement":"a"})");  // a record reads from an array too
    EXPECT_EQ(round_trip<Either>(R"(["a","b"])"), R"(["a","b"])");
    EXPECT_EQ(round_trip<Either>("null"), "null");
    EXPECT_EQ(error_of<Either>("5"), "data did not match any variant of untagged enum Either");
    EXPECT_EQ(error_of<std::vector<Either>>("[null, 5 ]"), "data did not match any variant of untagged enum Either at line 1 column 10");
    EXPECT_EQ(error_of<Either>("[1,"), "EOF while parsing a value at line 1 column 3");
}

TEST(IfKnown, KeepsWhatReadsAndDropsTheRest) {
    EXPECT_EQ(round_trip<MaybeFlag>(R"({"type":"DATASET"})"), R"({"type":"DATASET"})");
    EXPECT_EQ(round_trip<MaybeFlag>(R"({"type":"X"})"), "null");
    EXPECT_EQ(round_trip<MaybeFlag>(R"({"type":"DATASET","type":"DATASET"})"), "null");
    EXPECT_EQ(round_trip<MaybeFlag>("[[[]]]"), "null");
    EXPECT_EQ(error_of<MaybeFlag>(R"({"type":})"), "expected value at line 1 column 9");
}

// A text is read as the value first and, where that fails, again as a buffered value: forms only
// a buffered value reads are still known, the reading goes on right after each value, and a text
// that is no JSON fails where it did.
TEST(IfKnown, TextTriedFirstThenBuffered) {
    EXPECT_EQ(round_trip<std::vector<MaybeFlag>>(R"([{"type":1},{"type":"SUPPORTED"},{"type":"X","value":[{}]},5,{"value":"v","type":"PROPERTY"}])"),
              R"([{"type":"DATASET"},{"type":"SUPPORTED"},null,null,{"type":"PROPERTY","value":"v"}])");
    EXPECT_EQ(error_of<std::vector<MaybeFlag>>(R"([{"type":"X"},{"type":}])"), "expected value at line 1 column 23");
    EXPECT_EQ(error_of<std::vector<MaybeFlag>>(R"([{"type":"X","value":[1,]}])"), "trailing comma at line 1 column 25");
}

TEST(Containers, MapsKeepTheLastOfARepeatedKeyAndWriteInKeyOrder) {
    EXPECT_EQ(round_trip<Palette>(R"({"colours":[],"weights":{"b":1.5,"a":1e3,"b":2}})"),
              R"({"colours":[],"weights":{"a":1000.0,"b":2.0}})");
    EXPECT_EQ(error_of<Palette>(R"({"colours":{},"weights":{}})"), "invalid type: map, expected a sequence at line 1 column 11");
    EXPECT_EQ(error_of<Palette>(R"({"colours":[],"weights":[]})"), "invalid type: sequence, expected a map at line 1 column 24");
}

// A number beyond the 32-bit range would be held as infinite and written as null, so that the
// written document no longer reads back: it is refused.
TEST(Float32, RefusesNumbersBeyondItsRange) {
    EXPECT_EQ(error_of<Palette>(R"({"colours":[],"weights":{"a":1e39}})"),
              "invalid value: floating point `1e39`, expected f32 at line 1 column 33");
    EXPECT_EQ(error_of<Palette>(R"({"colours":[],"weights":{"a":-3.4028236e38}})"),
              "invalid value: floating point `-3.4028236e38`, expected f32 at line 1 column 42");
    EXPECT_EQ(buffered_error_of<Palette>(R"({"colours":[],"weights":{"a":1e39}})"),
              "invalid value: floating point `1e39`, expected f32");
    EXPECT_EQ(round_trip<Palette>(R"({"colours":[],"weights":{"a":3.4028235e38,"b":1e-50,"c":0.1}})"),
              R"({"colours":[],"weights":{"a":3.4028235e38,"b":0.0,"c":0.1}})");
}

}  // namespace
