// Counting an aggregate's members, for the check that a schema covers its struct: member types
// that convert from many things (optionals, unions, buffered values) count once each, a base
// class counts as one member, and a type with constructors is no aggregate to count.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fixtures.hpp"
#include "json/members.hpp"

namespace {

namespace json = zrc::json;

struct Mixed {
    std::optional<bool> a;
    std::optional<double> b;
    std::optional<std::string> c;
    std::unique_ptr<Mixed> d;
    std::vector<std::unique_ptr<Mixed>> e;
    std::map<std::string, fixtures::Kind, std::less<>> f;
    fixtures::Kind g;
    std::optional<fixtures::Either> h;
    json::Value i;
    fixtures::Colour j = fixtures::Colour::red;
    fixtures::Pair k;
    std::uint32_t l = 10;
};
static_assert(json::has_members<Mixed, 12>());
static_assert(!json::has_members<Mixed, 11>() && !json::has_members<Mixed, 13>());
static_assert(json::has_members<fixtures::Empty, 0>());

struct Derived : fixtures::Pair {};
struct DerivedWithMore : fixtures::Pair {
    int more = 0;
};
static_assert(json::has_members<Derived, 1>());
static_assert(json::has_members<DerivedWithMore, 2>() && !json::has_members<DerivedWithMore, 1>());

struct Constructed {
    explicit Constructed(int x) : x(x) {}
    int x;
};
static_assert(!json::has_members<Constructed, 1>());

}  // namespace
