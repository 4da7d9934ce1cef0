#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/ds_shared_json.hpp"
#include "zrc/ab_media/audience/audience.hpp"
#include "zrc/ab_media/audience/payloads.hpp"
#include "zrc/ab_media/audience/walk.hpp"
#include "zrc/error/error.hpp"

namespace au = zrc::ab_media::audience;
using ds_shared_test::Case;
using ds_shared_test::rewrite;

namespace {

// TEXT read as an audience and written back, or "error: " and the reader's message; read_audience
// must give the same value, or the same whole error text, as the general reader.
std::string rewrite_audience(std::string_view text) {
    std::string direct;
    try {
        direct = zrc::json::to_string(au::read_audience(text));
    } catch (const zrc::json::Error& e) {
        direct = e.text();
    }
    const std::string general = rewrite<au::Audience>(text);
    EXPECT_EQ(direct, general.starts_with("error: ") ? ds_shared_test::error_text<au::Audience>(text) : general)
        << text;
    return general;
}

TEST(Audience, ReadsEachKindAndWritesTheNormalForm) {
    const Case cases[] = {
        // "kind" may stand anywhere; it is written first, every member after it, null for no value.
        {R"({"id":"a1","audience_type":"t","kind":"advertiser"})",
         R"({"kind":"advertiser","id":"a1","audience_type":"t","audience_size":null,"mutable":null})"},
        {R"({"id":"a1","kind":"advertiser","audience_size":7,"audience_type":""})",
         R"({"kind":"advertiser","id":"a1","audience_type":"","audience_size":7,"mutable":null})"},
        {R"({"kind":"lookalike","id":"l1","source_ref":"a1","reach":10})",
         R"({"kind":"lookalike","id":"l1","source_ref":"a1","reach":10,"exclude_seed_audience":null,"mutable":null})"},
        {R"({"kind":"lookalike","id":"l1","source_ref":"a1","reach":4294967295,"exclude_seed_audience":false})",
         R"({"kind":"lookalike","id":"l1","source_ref":"a1","reach":4294967295,"exclude_seed_audience":false,"mutable":null})"},
        {R"({"kind":"rulebased","id":"r1","source_ref":"a1","combine":[]})",
         R"({"kind":"rulebased","id":"r1","source_ref":"a1","filters":null,"combine":[],"mutable":null})"},
        {R"({"kind":"rulebased","id":"r1","source_ref":"a1","combine":null,"filters":null})",
         R"({"kind":"rulebased","id":"r1","source_ref":"a1","filters":null,"combine":null,"mutable":null})"},
        // Nested records: every member written, unknown members gone, enumerations by name.
        {R"({"kind":"rulebased","id":"r1","source_ref":"a1","x":{"y":[1]},
             "filters":{"boolean_op":"or","filters":[{"attribute":"age","operator":"contains_any_of","values":["1"],"z":0},
                                                      {"operator":{"empty":null},"attribute":"b"}]},
             "combine":[{"operator":"diff","source_ref":"b1"},
                        {"operator":"union","source_ref":"c1","filters":{"boolean_op":"and","filters":[]}}]})",
         R"({"kind":"rulebased","id":"r1","source_ref":"a1","filters":{"boolean_op":"or","filters":[)"
         R"({"operator":"contains_any_of","attribute":"age","values":["1"]},{"operator":"empty","attribute":"b","values":null}]},)"
         R"("combine":[{"operator":"diff","source_ref":"b1","filters":null},)"
         R"({"operator":"union","source_ref":"c1","filters":{"boolean_op":"and","filters":[]}}],"mutable":null})"},
        {R"({"kind":"advertiser","id":"a1","audience_type":"t","mutable":{"name":"N","status":"ready"}})",
         R"({"kind":"advertiser","id":"a1","audience_type":"t","audience_size":null,"mutable":{"name":"N","status":"ready","created_at":null}})"},
        {R"({"kind":"advertiser","id":"a1","audience_type":"t","mutable":{"name":"N","status":{"published":null},"created_at":"d"}})",
         R"({"kind":"advertiser","id":"a1","audience_type":"t","audience_size":null,"mutable":{"name":"N","status":"published","created_at":"d"}})"},
        {R"({"kind":"advertiser","id":"a1","audience_type":"t","mutable":{"name":"N","status":{"published_as_intermediate":{}}}})",
         R"({"kind":"advertiser","id":"a1","audience_type":"t","audience_size":null,"mutable":{"name":"N","status":"published_as_intermediate","created_at":null}})"},
        // Array forms, of the audience and of nested records.
        {R"(["lookalike","l1","a1",10,null,null])",
         R"({"kind":"lookalike","id":"l1","source_ref":"a1","reach":10,"exclude_seed_audience":null,"mutable":null})"},
        {R"(["advertiser","a1","t",null,["N","ready",null]])",
         R"({"kind":"advertiser","id":"a1","audience_type":"t","audience_size":null,"mutable":{"name":"N","status":"ready","created_at":null}})"},
        {R"(["rulebased","r1","a1",["and",[["empty","b",null]]],[["intersect","c1",null]],null])",
         R"({"kind":"rulebased","id":"r1","source_ref":"a1","filters":{"boolean_op":"and","filters":[{"operator":"empty","attribute":"b","values":null}]},)"
         R"("combine":[{"operator":"intersect","source_ref":"c1","filters":null}],"mutable":null})"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewrite_audience(c.input), c.expected) << c.input;
}

TEST(Audience, RefusesWithTheReadersTexts) {
    const std::string l = R"({"kind":"lookalike","id":"l1","source_ref":"a1",)";
    const std::string m = R"({"kind":"advertiser","id":"a1","audience_type":"t","mutable":)";
    const std::string r = R"({"kind":"rulebased","id":"r1","source_ref":"a1",)";
    const ds_shared_test::OwnedCase cases[] = {
        {"null", "error: invalid type: null, expected internally tagged enum Audience"},
        {"5", "error: invalid type: integer `5`, expected internally tagged enum Audience"},
        {"{}", "error: missing field `kind`"},
        {"[]", "error: missing field `kind`"},
        {R"({"kind":"advertiser","kind":"advertiser"})", "error: duplicate field `kind`"},
        {R"({"kind":"Advertiser","id":"a1","audience_type":"t"})",
         "error: unknown variant `Advertiser`, expected one of `advertiser`, `lookalike`, `rulebased`"},
        // The kind is judged before any other member.
        {R"({"id":5,"reach":-1,"kind":"seed"})",
         "error: unknown variant `seed`, expected one of `advertiser`, `lookalike`, `rulebased`"},
        {R"({"kind":1})", "error: invalid type: integer `1`, expected variant identifier"},
        {R"({"kind":"advertiser"})", "error: missing field `id`"},
        {R"({"kind":"advertiser","id":"a1"})", "error: missing field `audience_type`"},
        {R"({"kind":"advertiser","id":"a1","audience_type":null})", "error: invalid type: null, expected a string"},
        {R"({"kind":"advertiser","id":5,"audience_type":"t"})", "error: invalid type: integer `5`, expected a string"},
        {l + R"("reach":1,"reach":2})", "error: duplicate field `reach`"},
        {l + R"("reach":4294967296})", "error: invalid value: integer `4294967296`, expected u32"},
        {l + R"("reach":-1})", "error: invalid value: integer `-1`, expected u32"},
        {l + R"("reach":10.5})", "error: invalid type: floating point `10.5`, expected u32"},
        {l + R"("reach":1e1})", "error: invalid type: floating point `10.0`, expected u32"},
        {l + R"("reach":"10"})", "error: invalid type: string \"10\", expected u32"},
        {l + R"("reach":1,"exclude_seed_audience":5})", "error: invalid type: integer `5`, expected a boolean"},
        {r + R"("combine":5})", "error: invalid type: integer `5`, expected a sequence"},
        {m + "5}", "error: invalid type: integer `5`, expected struct MutableAudienceData"},
        {m + R"({"name":"N","status":"done"}})",
         "error: unknown variant `done`, expected one of `ready`, `published`, `published_as_intermediate`"},
        {m + R"({"name":"N","status":1}})", "error: invalid type: integer `1`, expected string or map"},
        {m + R"({"name":"N","status":{}}})", "error: invalid value: map, expected map with a single key"},
        {m + R"({"name":"N","status":{"ready":null,"published":null}}})",
         "error: invalid value: map, expected map with a single key"},
        {m + R"({"name":"N","status":{"ready":1}}})", "error: invalid type: integer `1`, expected unit"},
        {m + R"({"name":"N"}})", "error: missing field `status`"},
        {m + R"(["N"]})", "error: invalid length 1, expected struct MutableAudienceData with 3 elements"},
        {r + R"("filters":{"boolean_op":"xor","filters":[]}})", "error: unknown variant `xor`, expected `and` or `or`"},
        {r + R"("filters":{"boolean_op":"and","filters":[{"operator":"equals","attribute":"a"}]}})",
         "error: unknown variant `equals`, expected one of `contains_any_of`, `contains_none_of`, `contains_all_of`, "
         "`empty`, `not_empty`"},
        {r + R"("combine":[{"operator":"minus","source_ref":"b"}]})",
         "error: unknown variant `minus`, expected one of `intersect`, `union`, `diff`"},
        {r + R"("filters":5})", "error: invalid type: integer `5`, expected struct AudienceFilters"},
        {r + R"("filters":{"boolean_op":"and","filters":[5]}})", "error: invalid type: integer `5`, expected struct AudienceFilter"},
        {r + R"("combine":[5]})", "error: invalid type: integer `5`, expected struct AudienceCombinator"},
        {r + R"("filters":["and"]})", "error: invalid length 1, expected struct AudienceFilters with 2 elements"},
        {r + R"("filters":["and",[["empty"]]]})", "error: invalid length 1, expected struct AudienceFilter with 3 elements"},
        {r + R"("combine":[["diff","b"]]})", "error: invalid length 2, expected struct AudienceCombinator with 3 elements"},
        // Array forms: too short names the members present, too long their total.
        {R"(["lookalike","l1","a1"])", "error: invalid length 2, expected struct variant Audience::Lookalike with 5 elements"},
        {R"(["lookalike","l1","a1",10,null,null,1])", "error: invalid length 6, expected 5 elements in sequence"},
        {R"(["rulebased","r1"])", "error: invalid length 1, expected struct variant Audience::RuleBased with 5 elements"},
        // An advertiser array may stop before its size, but "mutable" is then missing all the same.
        {R"(["advertiser","a1","t"])", "error: invalid length 3, expected struct variant Audience::Advertiser with 4 elements"},
        {R"(["advertiser","a1"])", "error: invalid length 1, expected struct variant Audience::Advertiser with 4 elements"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewrite_audience(c.input), c.expected) << c.input;
}

// read_audience finds the kind by a scan and reads the members straight from the text; whatever
// the scan cannot be sure of goes to the general reader.
TEST(Audience, ReadsTheKindFoundByTheScanAsTheGeneralReaderDoes) {
    const std::string adv = R"("id":"a1","audience_type":"t")";
    const std::string normal = R"({"kind":"advertiser","id":"a1","audience_type":"t","audience_size":null,"mutable":null})";
    std::string deep = "0";
    for (int i = 0; i < 126; ++i) deep = "[" + deep + "]";  // with the record: the 127 levels allowed
    const ds_shared_test::OwnedCase cases[] = {
        {R"( {"mutable":{"name":"}{\"kind\":\"x\"][","status":"ready"},"x":[{"kind":1},"]"],"kind":"advertiser",)" +
             adv + "} \n",
         R"({"kind":"advertiser","id":"a1","audience_type":"t","audience_size":null,"mutable":{"name":"}{\"kind\":\"x\"][","status":"ready","created_at":null}})"},
        {R"({"x":-1.5e3,"y":true,"z":null,"kind" : "advertiser",)" + adv + "}", normal},
        {R"({"x":"\\","y":["\"]",{}],"kind":"advertiser",)" + adv + "}", normal},
        // Members of other kinds are unknown keys, skipped whatever they hold.
        {R"({"kind":"advertiser","reach":"x","source_ref":5,)" + adv + "}", normal},
        // Escapes: the general reader decides.
        {R"({"\u006bind":"advertiser",)" + adv + "}", normal},
        {R"({"kind":"advertis\u0065r",)" + adv + "}", normal},
        {R"({"\u0078":1,"kind":"advertiser",)" + adv + "}", normal},
        {R"({"kind":"advertiser",)" + adv + R"(,"\u006bind":"advertiser"})", "error: duplicate field `kind`"},
        {R"({"kind":"advertiser",)" + adv + R"(,"kind":"advertiser"})", "error: duplicate field `kind`"},
        {R"({"kind":"advertiser","kind":"lookalike",)" + adv + "}", "error: duplicate field `kind`"},
        {R"({"mutable":{"kind":"advertiser"},)" + adv + "}", "error: missing field `kind`"},
        {R"({"kind":["advertiser"],)" + adv + "}", "error: invalid type: sequence, expected variant identifier"},
        // Text the scan passes over that the reader refuses.
        {R"({"kind":"advertiser",)" + adv + ",}", "error: trailing comma"},
        {R"({"x":1 "kind":"advertiser",)" + adv + "}", "error: expected `,` or `}`"},
        {R"({"x":[1,}],"kind":"advertiser",)" + adv + "}", "error: expected value"},
        {R"({"kind":"advertiser",)" + adv, "error: EOF while parsing an object"},
        {R"({"kind":"advertiser",)" + adv + "} x", "error: trailing characters"},
        {R"({"kind":"advertiser","x":")" + std::string("\xff") + R"(",)" + adv + "}", "error: invalid unicode code point"},
        // Skipped values count against the nesting limit as buffered ones do.
        {R"({"kind":"advertiser","x":)" + deep + "," + adv + "}", normal},
        {R"({"kind":"advertiser","x":[)" + deep + "]," + adv + "}", "error: recursion limit exceeded"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewrite_audience(c.input), c.expected) << c.input;
}

TEST(Audience, WithoutMutableFieldsKeepsEverythingElse) {
    const auto a = zrc::json::from_str<au::Audience>(
        R"({"kind":"rulebased","id":"r1","source_ref":"a1","filters":{"boolean_op":"or","filters":[]},"combine":[],)"
        R"("mutable":{"name":"N","status":"ready","created_at":"d"}})");
    EXPECT_EQ(zrc::json::to_string(a.without_mutable_fields()),
              R"({"kind":"rulebased","id":"r1","source_ref":"a1","filters":{"boolean_op":"or","filters":[]},"combine":[],"mutable":null})");
    ASSERT_TRUE(std::get<au::RuleBased>(a).mutable_data.has_value());  // the original is untouched
}

// ---- the walk ---------------------------------------------------------------------------------

au::Audience adv(std::string id) { return au::Advertiser{std::move(id), "t", {}, {}}; }
au::Audience lal(std::string id, std::string seed) { return au::Lookalike{std::move(id), std::move(seed), 10, {}, {}}; }
au::Audience rb(std::string id, std::string source, std::vector<std::string> combined = {}) {
    au::RuleBased r{std::move(id), std::move(source), {}, {}, {}};
    if (!combined.empty()) {
        r.combine.emplace();
        for (auto& c : combined) r.combine->push_back({au::CombineOperator::intersect, std::move(c), {}});
    }
    return r;
}

using Audiences = std::vector<au::Audience>;

// The dependencies sorted (their order is the walk's, tested apart), or "error: " and the text.
std::string dependencies(const std::string& target, const Audiences& audiences, const au::IdSet& stop = {}) {
    try {
        auto ids = au::get_audience_dependencies(target, audiences, stop);
        std::sort(ids.begin(), ids.end());
        std::string out;
        for (const auto& id : ids) out += (out.empty() ? "" : ",") + id;
        return out;
    } catch (const zrc::error::CompileError& e) {
        return "error: " + e.text();
    }
}

std::string depends_on_lookalike(const std::string& target, const Audiences& audiences) {
    try {
        return au::does_audience_depend_on_lookalike_audience(target, audiences) ? "true" : "false";
    } catch (const zrc::error::CompileError& e) {
        return "error: " + e.text();
    }
}

struct WalkCase {
    const char* name;
    Audiences audiences;
    std::string target;
    au::IdSet stop;
    std::string dependencies;  // sorted, or the error
    std::string lookalike;     // with an empty stop set
};

TEST(AudienceWalk, DependenciesAndLookalikeQuestion) {
    const std::string apu(au::all_publisher_users);
    const WalkCase cases[] = {
        {"advertiser target", {adv("A")}, "A", {}, "", "false"},
        {"lookalike target counts itself", {adv("A"), lal("L", "A")}, "L", {}, "A", "true"},
        {"lookalike through a chain", {adv("A"), lal("L", "A"), rb("X", "L"), rb("R", "X")}, "R", {}, "A,L,X", "true"},
        {"lookalike through a combinator", {adv("A"), adv("B"), lal("L", "B"), rb("R", "A", {"L"})}, "R", {}, "A,B,L", "true"},
        {"combined audience built on the source", {adv("A"), rb("B", "A"), rb("R", "A", {"B"})}, "R", {}, "A,B", "false"},
        {"unknown target", {adv("A")}, "Z", {}, "error: Audience with id 'Z' not found",
         "error: Audience with id 'Z' not found"},
        {"empty list", {}, "A", {}, "error: Audience with id 'A' not found", "error: Audience with id 'A' not found"},
        {"all publisher users, empty list", {}, apu, {}, "",
         "error: Audience with id 'ALL_PUBLISHER_USERS' does not exist"},
        {"all publisher users borne by a lookalike", {adv("A"), lal(apu, "A")}, apu, {}, "", "true"},
        {"built on all publisher users", {rb("R", apu)}, "R", {}, "", "false"},
        // An audience bearing the reserved id is never walked: its missing source goes unnoticed.
        {"reserved id never walked", {rb(apu, "nowhere"), rb("R", apu, {apu})}, "R", {}, "", "false"},
        {"reference to nothing", {rb("R", "A")}, "R", {}, "error: Audience with id 'A' not found",
         "error: Audience with id 'A' not found"},
        {"reference to nothing from another root", {adv("A"), lal("Q", "gone")}, "A", {},
         "error: Audience with id 'gone' not found", "error: Audience with id 'gone' not found"},
        {"later duplicate decides", {lal("X", "A"), adv("A"), adv("X"), rb("R", "X")}, "R", {}, "X", "false"},
        {"later duplicate decides the kind", {adv("X"), adv("A"), lal("X", "A"), rb("R", "X")}, "R", {}, "A,X", "true"},
        // Stop sets.
        {"stop at the target", {adv("A"), rb("R", "A")}, "R", {"R"}, "", "false"},
        {"stop at an intermediate", {adv("A"), lal("L", "A"), rb("R", "L")}, "R", {"L"}, "", "true"},
        {"stop keeps what another path reaches",
         {adv("A"), adv("B"), lal("L", "A"), rb("X", "B", {"A"}), rb("R", "L", {"X"})}, "R", {"L"}, "A,B,X", "true"},
        // Reference cycles.
        {"lookalike of itself", {lal("L", "L")}, "L", {}, "error: Node with id 'L' cannot be referenced",
         "error: Node with id 'L' cannot be referenced"},
        {"cycle back to the target", {rb("T", "U"), rb("U", "T")}, "T", {},
         "error: Node with id 'T' cannot be referenced", "error: Node with id 'T' cannot be referenced"},
        {"combinator back to the target", {adv("A"), rb("R", "A", {"R"})}, "R", {},
         "error: Node with id 'R' cannot be referenced", "error: Node with id 'R' cannot be referenced"},
        {"cycle away from the target", {rb("R", "A"), rb("A", "B"), rb("B", "A")}, "R", {},
         "error: Node with id 'A' cannot be referenced", "error: Node with id 'A' cannot be referenced"},
        {"cycle that the target does not reach", {adv("T"), rb("Q", "C"), rb("C", "D"), rb("D", "C")}, "T", {},
         "error: Node with id 'C' cannot be referenced", "error: Node with id 'C' cannot be referenced"},
        // Cycles of sources, which no root leads to: the walk meets the target's own first.
        {"cycles no root leads to", {rb("T", "U", {"V"}), rb("U", "T"), lal("V", "W"), lal("W", "V")}, "T", {},
         "error: Node with id 'T' cannot be referenced", "error: Node with id 'T' cannot be referenced"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dependencies(c.target, c.audiences, c.stop), c.dependencies) << c.name;
        EXPECT_EQ(depends_on_lookalike(c.target, c.audiences), c.lookalike) << c.name;
    }
}

TEST(AudienceWalk, ListsEachAudienceOnceInTheOrderFirstReached) {
    const Audiences audiences{adv("A"), adv("B"), rb("M", "A", {"B"}), rb("N", "B"), rb("R", "M", {"N", "A"})};
    EXPECT_EQ(au::get_audience_dependencies("R", audiences, {}), (std::vector<std::string>{"M", "A", "B", "N"}));
}

// Stacked diamonds: each level's top is built on two audiences that are both built on the next
// level's top. Every path is 2^levels long to walk one by one.
Audiences diamonds(int levels) {
    Audiences audiences{adv("d0")};
    for (int i = 1; i <= levels; ++i) {
        const std::string below = "d" + std::to_string(i - 1);
        audiences.push_back(lal("l" + std::to_string(i), below));
        audiences.push_back(rb("r" + std::to_string(i), below));
        audiences.push_back(rb("d" + std::to_string(i), "l" + std::to_string(i), {"r" + std::to_string(i)}));
    }
    return audiences;
}

TEST(AudienceWalk, LargeGraphsAreWalkedOnce) {
    EXPECT_EQ(au::get_audience_dependencies("d60", diamonds(60), {}).size(), 180u);
    EXPECT_TRUE(au::does_audience_depend_on_lookalike_audience("d60", diamonds(60)));

    Audiences chain{adv("c0")};
    for (int i = 1; i < 100000; ++i) chain.push_back(rb("c" + std::to_string(i), "c" + std::to_string(i - 1)));
    const auto ids = au::get_audience_dependencies("c99999", chain, {});
    ASSERT_EQ(ids.size(), 99999u);
    EXPECT_EQ(ids.front(), "c99998");
    EXPECT_EQ(ids.back(), "c0");
    EXPECT_FALSE(au::does_audience_depend_on_lookalike_audience("c99999", chain));
    // Closed into a ring, the long chain comes back to its target.
    chain.front() = rb("c0", "c99999");
    EXPECT_EQ(dependencies("c99999", chain), "error: Node with id 'c99999' cannot be referenced");
}

// ---- parameter payloads -----------------------------------------------------------------------

std::string payloads(const std::string& target, const Audiences& audiences) {
    try {
        return zrc::json::to_string(au::get_parameter_payloads(target, audiences));
    } catch (const zrc::error::CompileError& e) {
        return "error: " + e.text();
    }
}

// The JSON of payloads: TARGET with the written audiences AUDIENCES.
std::string payload(const std::string& target, const std::vector<std::string>& audiences) {
    std::string out = R"({"target_ref":")" + target + R"(","audiences":[)";
    for (std::size_t i = 0; i < audiences.size(); ++i) out += (i ? "," : "") + audiences[i];
    return out + "]}";
}
std::string written(const au::Audience& a) { return zrc::json::to_string(a); }

TEST(ParameterPayloads, WorkedExamples) {
    const auto A = adv("A"), B = adv("B"), L = lal("L", "A");
    const auto R = rb("R", "L"), R2 = rb("R", "A", {"L"}), RB = rb("R", "B");
    struct PayloadCase {
        const char* name;
        Audiences audiences;
        std::string target;
        std::string expected;
    };
    const PayloadCase cases[] = {
        {"rule-based on a lookalike", {A, L, R}, "R",
         R"({"generate":)" + payload("A", {written(A)}) + R"(,"lal":)" + payload("R", {written(L), written(R)}) + "}"},
        {"lookalike reached both ways", {A, L, R2}, "R",
         R"({"generate":)" + payload("A", {written(A)}) + R"(,"lal":)" +
             payload("R", {written(A), written(L), written(R2)}) + "}"},
        {"lookalike target", {A, L}, "L",
         R"({"generate":)" + payload("A", {written(A)}) + R"(,"lal":)" + payload("L", {written(L)}) + "}"},
        {"no lookalike", {B, RB}, "R", R"({"generate":)" + payload("R", {written(B), written(RB)}) + R"(,"lal":null})"},
        {"advertiser target", {A}, "A", R"({"generate":)" + payload("A", {written(A)}) + R"(,"lal":null})"},
        {"built on all publisher users", {B, rb("R", "ALL_PUBLISHER_USERS", {"B"})}, "R",
         R"({"generate":)" + payload("R", {written(B), written(rb("R", "ALL_PUBLISHER_USERS", {"B"}))}) +
             R"(,"lal":null})"},
        {"target all publisher users", {A}, "ALL_PUBLISHER_USERS",
         "error: Audience with id 'ALL_PUBLISHER_USERS' not found"},
        {"lookalike of all publisher users", {lal("L", "ALL_PUBLISHER_USERS"), rb("R", "L")}, "R",
         "error: Audience with id 'ALL_PUBLISHER_USERS' not found"},
        {"lookalike of a borne all publisher users", {adv("ALL_PUBLISHER_USERS"), lal("L", "ALL_PUBLISHER_USERS")}, "L",
         R"({"generate":)" + payload("ALL_PUBLISHER_USERS", {written(adv("ALL_PUBLISHER_USERS"))}) + R"(,"lal":)" +
             payload("L", {written(lal("L", "ALL_PUBLISHER_USERS"))}) + "}"},
        {"failure elsewhere in the list", {A, L, R, rb("Q", "missing")}, "R", "error: Audience with id 'missing' not found"},
        {"cycle back to the target", {rb("T", "U"), rb("U", "T")}, "T", "error: Node with id 'T' cannot be referenced"},
    };
    for (const auto& c : cases) EXPECT_EQ(payloads(c.target, c.audiences), c.expected) << c.name;
}

TEST(ParameterPayloads, AudiencesSortByIdBytesLoseMutableDataAndFollowTheLastDuplicate) {
    const auto withMutable = zrc::json::from_str<au::Audience>(
        R"({"kind":"advertiser","id":"a","audience_type":"t","audience_size":3,"mutable":{"name":"N","status":"ready"}})");
    const Audiences audiences{adv("ab"), adv("B"), adv("a"), withMutable, adv("\xc3\xa9"),
                              rb("R", "a", {"ab", "B", "\xc3\xa9"})};
    const auto p = au::get_parameter_payloads("R", audiences);
    std::vector<std::string> ids;
    for (const auto& a : p.generate.audiences) ids.push_back(a.id());
    EXPECT_EQ(ids, (std::vector<std::string>{"B", "R", "a", "ab", "\xc3\xa9"}));
    EXPECT_EQ(written(p.generate.audiences[2]),
              R"({"kind":"advertiser","id":"a","audience_type":"t","audience_size":3,"mutable":null})");
    EXPECT_FALSE(p.lal.has_value());
}

TEST(ParameterPayloads, LargeGraphs) {
    // The lookalike met first from the target is the one chosen: the top level's.
    const auto p = au::get_parameter_payloads("d60", diamonds(60));
    EXPECT_EQ(p.generate.target_ref, "d59");
    EXPECT_EQ(p.generate.audiences.size(), 178u);  // d59 and the 59 levels below it
    ASSERT_TRUE(p.lal.has_value());
    std::vector<std::string> lal_ids;
    for (const auto& a : p.lal->audiences) lal_ids.push_back(a.id());
    // r60 reaches d59 along the other side, so the whole graph below is in the lal payload too.
    EXPECT_EQ(lal_ids.size(), 181u);
}

}  // namespace
