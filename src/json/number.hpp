#pragma once
// A number as the reader parsed it, and its conversion to the fixed-width types (both back ends).
#include <cstdint>
#include <string_view>

#include "json/error.hpp"

namespace zrc::json {

struct Number {
    enum class Kind : std::uint8_t { unsigned_int, signed_int, floating };
    Kind kind;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double f = 0;

    static Number of_unsigned(std::uint64_t v) { return {Kind::unsigned_int, v, 0, 0}; }
    static Number of_signed(std::int64_t v) { return {Kind::signed_int, 0, v, 0}; }
    static Number of_float(double v) { return {Kind::floating, 0, 0, v}; }

    Unexpected unexpected() const;
};

// Each throws the invalid-type or invalid-value error (without position) for a number the type
// cannot hold: a fraction or exponent for an integer type, an integer beyond its range.
std::uint64_t to_unsigned(const Number& n, std::uint64_t max, std::string_view type_name);
std::int64_t to_signed(const Number& n, std::int64_t min, std::int64_t max, std::string_view type_name);
double to_f64(const Number& n) noexcept;
float to_f32(const Number& n);

}  // namespace zrc::json
