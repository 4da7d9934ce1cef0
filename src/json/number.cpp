#include "json/number.hpp"

#include <cmath>
#include <limits>

namespace zrc::json {

Unexpected Number::unexpected() const {
    switch (kind) {
        case Kind::unsigned_int: return Unexpected::unsigned_int(u);
        case Kind::signed_int: return Unexpected::signed_int(i);
        case Kind::floating: break;
    }
    return Unexpected::floating(f);
}

std::uint64_t to_unsigned(const Number& n, std::uint64_t max, std::string_view type_name) {
    switch (n.kind) {
        case Number::Kind::unsigned_int:
            if (n.u <= max) return n.u;
            throw invalid_value(n.unexpected(), expected(type_name));
        case Number::Kind::signed_int:
            if (n.i >= 0 && static_cast<std::uint64_t>(n.i) <= max) return static_cast<std::uint64_t>(n.i);
            throw invalid_value(n.unexpected(), expected(type_name));
        case Number::Kind::floating: break;
    }
    throw invalid_type(n.unexpected(), expected(type_name));
}

std::int64_t to_signed(const Number& n, std::int64_t min, std::int64_t max, std::string_view type_name) {
    switch (n.kind) {
        case Number::Kind::unsigned_int:
            if (n.u <= static_cast<std::uint64_t>(max)) return static_cast<std::int64_t>(n.u);
            throw invalid_value(n.unexpected(), expected(type_name));
        case Number::Kind::signed_int:
            if (n.i >= min && n.i <= max) return n.i;
            throw invalid_value(n.unexpected(), expected(type_name));
        case Number::Kind::floating: break;
    }
    throw invalid_type(n.unexpected(), expected(type_name));
}

double to_f64(const Number& n) noexcept {
    switch (n.kind) {
        case Number::Kind::unsigned_int: return static_cast<double>(n.u);
        case Number::Kind::signed_int: return static_cast<double>(n.i);
        case Number::Kind::floating: break;
    }
    return n.f;
}

// A number read as 64-bit and narrowed. One beyond the 32-bit range would become infinite, which
// the writer turns into null, so that a written document no longer reads back: refuse it here.
float to_f32(const Number& n) {
    const double d = to_f64(n);
    // Halfway between the largest float and 2^128 rounds (to even) away to infinity.
    constexpr double limit = 0x1.ffffffp127;
    if (std::fabs(d) >= limit) throw invalid_value(Unexpected::floating(d), expected("f32"));
    if (std::fabs(d) > std::numeric_limits<float>::max()) return std::copysign(std::numeric_limits<float>::max(), static_cast<float>(d > 0 ? 1 : -1));
    return static_cast<float>(d);
}

}  // namespace zrc::json
