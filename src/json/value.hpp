#pragma once
// A buffered JSON value: any value held in memory, for the unions that must look at a value
// before they choose how to read it. Objects keep their members in document order, a repeated
// key as a further member. Numbers keep their kind: an integer that fits 64 bits unsigned, a
// negative one that fits 64 bits signed, otherwise a 64-bit float.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zrc::json {

struct Member;
struct Unexpected;

class Value {
public:
    enum class Kind : std::uint8_t { null, boolean, unsigned_int, signed_int, floating, string, array, object };

    Value() = default;
    static Value boolean(bool b);
    static Value unsigned_int(std::uint64_t v);
    static Value signed_int(std::int64_t v);
    static Value floating(double v);
    static Value string(std::string s);
    static Value array();
    static Value array(std::vector<Value> items);
    static Value object();
    static Value object(std::vector<Member> members);

    Kind kind() const noexcept { return kind_; }
    bool is_null() const noexcept { return kind_ == Kind::null; }
    // How a type or value error describes this value ("integer `5`", "map", ...).
    Unexpected unexpected() const;

    bool as_bool() const noexcept { return scalar_.b; }
    std::uint64_t as_unsigned() const noexcept { return scalar_.u; }
    std::int64_t as_signed() const noexcept { return scalar_.i; }
    double as_double() const noexcept { return scalar_.f; }
    const std::string& as_string() const noexcept { return string_; }
    std::string& as_string() noexcept { return string_; }
    // The elements of an array.
    const std::vector<Value>& items() const noexcept { return items_; }
    std::vector<Value>& items() noexcept { return items_; }
    // The members of an object.
    const std::vector<Member>& members() const noexcept { return members_; }
    std::vector<Member>& members() noexcept { return members_; }

    bool operator==(const Value& other) const;

private:
    Kind kind_ = Kind::null;
    union Scalar {
        bool b;
        std::uint64_t u;
        std::int64_t i;
        double f;
    } scalar_{};
    std::string string_;
    std::vector<Value> items_;
    std::vector<Member> members_;
};

struct Member {
    std::string key;
    Value value;
    bool operator==(const Member&) const = default;
};

}  // namespace zrc::json
