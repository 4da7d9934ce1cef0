#pragma once
// Messages declared only for the engine's tests: every field form, and a message that nests itself.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "wire/message.hpp"

namespace wire_test {

using zrc::wire::Bytes;

struct Leaf {
    std::string text;
    std::uint32_t number = 0;
    ZRC_WIRE_MESSAGE(Leaf);
};

struct Empty {
    ZRC_WIRE_MESSAGE(Empty);
};

enum class Color : std::int32_t { Red = 0, Green = 1 };

struct All {
    bool flag = false;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    float f32 = 0;
    Color color = Color::Red;
    std::string text;
    Bytes bytes;
    std::optional<std::string> opt_text;
    std::optional<std::uint64_t> opt_u64;
    std::optional<float> opt_f32;
    std::optional<Leaf> leaf;
    std::vector<std::string> texts;
    std::vector<Leaf> leaves;
    std::map<std::string, Bytes> params;
    std::map<std::string, Leaf> leaf_map;
    std::variant<std::monostate, Leaf, std::string, Empty> choice;
    ZRC_WIRE_MESSAGE(All);
};

// Declared out of number order: `next` (field 2) goes out before `value` (field 1).
struct Chain {
    zrc::wire::Boxed<Chain> next;
    std::uint32_t value = 0;
    ZRC_WIRE_MESSAGE(Chain);
};

// A map whose values hold maps of their own.
struct Nest {
    std::map<std::uint32_t, All> alls;
    ZRC_WIRE_MESSAGE(Nest);
};

}  // namespace wire_test
