#pragma once
// Declaring messages: include only in the .cpp that owns a message library.
//
//     namespace w = zrc::wire;
//     const w::EnumValue output_formats[] = {{0, "Raw"}, {1, "Zip"}};
//
//     const w::MessageInfo& ComputeNode::wire_info() {
//         static const auto info = w::message<ComputeNode>("ComputeNode",
//             w::field(1, "node_name", &ComputeNode::node_name),            // std::string
//             w::oneof("node", &ComputeNode::node,                           // std::variant<std::monostate,
//                      {{2, "Leaf"}, {3, "Branch"}, {4, "Parameter"}, {6, "Airlock"}}),  //   Leaf, Branch, ...>
//             w::field(5, "rate_limiting", &ComputeNode::rate_limiting));    // std::optional<RateLimitingConfig>
//         return info;
//     }
//     ... w::field(3, "output_format", &ComputeNodeBranch::output_format, output_formats)  // enum
//
// Fields are encoded and printed in the order given here. A oneof lists one {number, case name}
// per variant alternative after std::monostate, in the variant's order. The names are those that
// decode errors and the diagnostic forms print.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "wire/descriptor.hpp"

namespace zrc::wire {

namespace schema_detail {

template <class X>
concept Message = requires {
    { X::wire_info() } -> std::same_as<const MessageInfo&>;
};

template <class X> struct is_optional : std::false_type {};
template <class X> struct is_optional<std::optional<X>> : std::true_type {};
template <class X> struct is_optional<Boxed<X>> : std::true_type {};
template <class X> struct is_vector : std::false_type {};
template <class X> struct is_vector<std::vector<X>> : std::true_type {};
template <class X> struct is_map : std::false_type {};
template <class K, class V> struct is_map<std::map<K, V>> : std::true_type {};
template <class X> struct is_variant : std::false_type {};
template <class... X> struct is_variant<std::variant<std::monostate, X...>> : std::true_type {};

template <class X>
constexpr Kind scalar_kind() {
    if constexpr (std::is_same_v<X, bool>) return Kind::Bool;
    else if constexpr (std::is_same_v<X, std::int32_t>) return Kind::Int32;
    else if constexpr (std::is_same_v<X, std::uint32_t>) return Kind::Uint32;
    else if constexpr (std::is_same_v<X, std::int64_t>) return Kind::Int64;
    else if constexpr (std::is_same_v<X, std::uint64_t>) return Kind::Uint64;
    else if constexpr (std::is_same_v<X, float>) return Kind::Float;
    else if constexpr (std::is_same_v<X, std::string>) return Kind::String;
    else if constexpr (std::is_same_v<X, Bytes>) return Kind::Bytes;
    else static_assert(sizeof(X) == 0, "not a wire scalar type");
}

template <class X>
constexpr bool is_scalar = std::is_same_v<X, bool> || std::is_same_v<X, std::int32_t> ||
    std::is_same_v<X, std::uint32_t> || std::is_same_v<X, std::int64_t> || std::is_same_v<X, std::uint64_t> ||
    std::is_same_v<X, float> || std::is_same_v<X, std::string> || std::is_same_v<X, Bytes>;

// The value type of a message or non-enum scalar.
template <class X>
Value value_of() {
    if constexpr (Message<X>) {
        return Value{Kind::Message, &X::wire_info, {}};
    } else {
        static_assert(is_scalar<X>, "not a wire value type (enums are only plain fields)");
        return Value{scalar_kind<X>(), nullptr, {}};
    }
}

template <class O>
inline constexpr Ops optional_ops{
    .present = [](const void* s) -> const void* {
        const auto& o = *static_cast<const O*>(s);
        return o ? &*o : nullptr;
    },
    .ensure = [](void* s) -> void* {
        auto& o = *static_cast<O*>(s);
        if (!o) o.emplace();
        return &*o;
    },
};

template <class V>
inline constexpr Ops vector_ops{
    .size = [](const void* s) { return static_cast<const V*>(s)->size(); },
    .data = [](const void* s) -> const void* { return static_cast<const V*>(s)->data(); },
    .append = [](void* s) -> void* { return &static_cast<V*>(s)->emplace_back(); },
};

// The value of alternative I, made fresh unless I is already the set one.
template <class V, std::size_t I>
void* select_alternative(void* v) {
    auto& x = *static_cast<V*>(v);
    if (x.index() != I) x.template emplace<I>();
    return &std::get<I>(x);
}

template <class V, std::size_t... I>
constexpr auto alternative_selectors(std::index_sequence<I...>) {
    return std::array<void* (*)(void*), sizeof...(I)>{&select_alternative<V, I>...};
}

template <class V>
inline constexpr auto variant_selectors = alternative_selectors<V>(std::make_index_sequence<std::variant_size_v<V>>{});

template <class V>
inline constexpr Ops variant_ops{
    .index = [](const void* s) { return static_cast<const V*>(s)->index(); },
    .get = [](const void* s) -> const void* {
        return std::visit([](const auto& a) -> const void* { return &a; }, *static_cast<const V*>(s));
    },
    .select = [](void* s, std::size_t i) -> void* { return variant_selectors<V>[i](s); },
};

template <class M>
inline constexpr Ops map_ops{
    .size = [](const void* s) { return static_cast<const M*>(s)->size(); },
    .for_each =
        [](const void* s, void (*fn)(void*, const void*, const void*), void* ctx) {
            for (const auto& [k, v] : *static_cast<const M*>(s)) fn(ctx, &k, &v);
        },
    .entry_new = []() -> void* { return new std::pair<typename M::key_type, typename M::mapped_type>(); },
    .entry_key = [](void* e) -> void* {
        return &static_cast<std::pair<typename M::key_type, typename M::mapped_type>*>(e)->first;
    },
    .entry_value = [](void* e) -> void* {
        return &static_cast<std::pair<typename M::key_type, typename M::mapped_type>*>(e)->second;
    },
    .entry_commit =
        [](void* s, void* e) {
            std::unique_ptr<std::pair<typename M::key_type, typename M::mapped_type>> p(
                static_cast<std::pair<typename M::key_type, typename M::mapped_type>*>(e));
            static_cast<M*>(s)->insert_or_assign(std::move(p->first), std::move(p->second));
        },
    .entry_delete = [](void* e) { delete static_cast<std::pair<typename M::key_type, typename M::mapped_type>*>(e); },
};

}  // namespace schema_detail

// One declared field of message T whose member has type M.
template <class T, class M>
struct FieldSpec {
    M T::*member;
    FieldInfo info;
};

// A field whose form follows from its member's type (see wire/message.hpp).
template <class T, class M>
FieldSpec<T, M> field(std::uint32_t number, std::string_view name, M T::*member) {
    namespace d = schema_detail;
    FieldInfo f;
    f.name = name;
    f.number = number;
    if constexpr (d::is_scalar<M>) {
        f.value = d::value_of<M>();
    } else if constexpr (d::is_optional<M>::value) {
        f.shape = Shape::Optional;
        f.value = d::value_of<std::remove_cvref_t<decltype(*std::declval<M&>())>>();
        f.ops = &d::optional_ops<M>;
    } else if constexpr (d::is_vector<M>::value) {
        using X = typename M::value_type;
        static_assert(d::Message<X> || std::is_same_v<X, std::string> || std::is_same_v<X, Bytes>,
                      "repeated fields hold texts, byte strings or messages");
        f.shape = Shape::Repeated;
        f.value = d::value_of<X>();
        f.stride = sizeof(X);
        f.ops = &d::vector_ops<M>;
    } else if constexpr (d::is_map<M>::value) {
        f.shape = Shape::Map;
        f.key = d::value_of<typename M::key_type>();
        f.value = d::value_of<typename M::mapped_type>();
        f.ops = &d::map_ops<M>;
    } else {
        static_assert(!d::is_variant<M>::value, "declare a oneof with wire::oneof");
        static_assert(!std::is_enum_v<M>, "an enum field gives the names of its values");
        static_assert(!d::Message<M>, "a message field is std::optional<Message> or Boxed<Message>");
        static_assert(d::is_scalar<M>, "not a wire field type");
    }
    return {member, std::move(f)};
}

// A plain enum field (an enum over std::int32_t); NAMES give the diagnostic form's value names.
// Numbers without a name are kept.
template <class T, class E>
    requires std::is_enum_v<E>
FieldSpec<T, E> field(std::uint32_t number, std::string_view name, E T::*member, std::span<const EnumValue> names) {
    static_assert(std::is_same_v<std::underlying_type_t<E>, std::int32_t>, "wire enums are int32");
    FieldInfo f;
    f.name = name;
    f.number = number;
    f.value = Value{Kind::Enum, nullptr, names};
    return {member, std::move(f)};
}

struct CaseName {
    std::uint32_t number;
    std::string_view name;
};

// A oneof: CASES name the variant's alternatives after std::monostate, in order.
template <class T, class... Cs, std::size_t N>
FieldSpec<T, std::variant<std::monostate, Cs...>> oneof(std::string_view name,
                                                        std::variant<std::monostate, Cs...> T::*member,
                                                        const CaseName (&cases)[N]) {
    static_assert(N == sizeof...(Cs), "one case name per alternative after std::monostate");
    using V = std::variant<std::monostate, Cs...>;
    FieldInfo f;
    f.name = name;
    f.shape = Shape::Oneof;
    f.ops = &schema_detail::variant_ops<V>;
    const Value values[] = {schema_detail::value_of<Cs>()...};
    for (std::size_t i = 0; i < N; ++i) f.cases.push_back(Case{cases[i].number, cases[i].name, values[i]});
    return {member, std::move(f)};
}

// The description of message T, from its fields in declaration order.
template <class T, class... Ms>
MessageInfo message(std::string_view name, FieldSpec<T, Ms>... fields) {
    [[maybe_unused]] const T probe{};
    [[maybe_unused]] const auto offset = [&probe](auto member) {
        return static_cast<std::size_t>(reinterpret_cast<const char*>(&(probe.*member)) -
                                        reinterpret_cast<const char*>(&probe));
    };
    std::vector<FieldInfo> infos;
    infos.reserve(sizeof...(Ms));
    ((fields.info.offset = offset(fields.member), infos.push_back(std::move(fields.info))), ...);
    return MessageInfo(name, std::move(infos));
}

}  // namespace zrc::wire
