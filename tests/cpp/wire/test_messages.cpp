#include "test_messages.hpp"

#include "wire/schema.hpp"

namespace wire_test {

namespace w = zrc::wire;

const w::EnumValue colors[] = {{0, "Red"}, {1, "Green"}};

const w::MessageInfo& Leaf::wire_info() {
    static const auto info = w::message<Leaf>("Leaf", w::field(1, "text", &Leaf::text), w::field(2, "number", &Leaf::number));
    return info;
}

const w::MessageInfo& Empty::wire_info() {
    static const auto info = w::message<Empty>("Empty");
    return info;
}

const w::MessageInfo& All::wire_info() {
    static const auto info = w::message<All>("All",
        w::field(1, "flag", &All::flag),
        w::field(2, "i32", &All::i32),
        w::field(3, "u32", &All::u32),
        w::field(4, "i64", &All::i64),
        w::field(5, "u64", &All::u64),
        w::field(6, "f32", &All::f32),
        w::field(7, "color", &All::color, colors),
        w::field(8, "text", &All::text),
        w::field(9, "bytes", &All::bytes),
        w::field(10, "opt_text", &All::opt_text),
        w::field(11, "opt_u64", &All::opt_u64),
        w::field(12, "opt_f32", &All::opt_f32),
        w::field(13, "leaf", &All::leaf),
        w::field(14, "texts", &All::texts),
        w::field(15, "leaves", &All::leaves),
        w::field(16, "params", &All::params),
        w::field(17, "leaf_map", &All::leaf_map),
        w::oneof("choice", &All::choice, {{20, "Leaf"}, {21, "Text"}, {19, "Nothing"}}));
    return info;
}

const w::MessageInfo& Chain::wire_info() {
    static const auto info = w::message<Chain>("Chain", w::field(2, "next", &Chain::next), w::field(1, "value", &Chain::value));
    return info;
}

const w::MessageInfo& Nest::wire_info() {
    static const auto info = w::message<Nest>("Nest", w::field(1, "alls", &Nest::alls));
    return info;
}

}  // namespace wire_test
