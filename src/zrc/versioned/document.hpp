#pragma once
// Versioned documents: a one-key JSON object whose key names a schema version and whose value is
// the document of that version, {"v10": {...}}. Every room kind has one (data science rooms and
// commits, media insights, lookalike media, data labs, Audience Builder), and each lists its
// versions once, as a versioned::List of version descriptors in key order:
//
//     using Versions = versioned::List<v4::V4, ..., v9::V9, v10::V10, v11::V11, ...>;
//     struct DataScienceDataRoom : versioned::Document<Versions, RoomOf, "DataScienceDataRoom"> {...};
//
// A descriptor is a type with `static constexpr std::string_view key` and whatever its family
// reads from it (its document types, record names, builders, texts, the version it upgrades to).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>
#include <variant>

#include "json/json.hpp"

namespace zrc::versioned {

// A text usable as a template argument: Document<..., "Name">.
template <std::size_t N>
struct Key {
    char text[N]{};
    constexpr Key(const char (&s)[N]) { std::copy_n(s, N, text); }  // NOLINT: implicit by design
    constexpr std::string_view view() const { return {text, N - 1}; }
};

// The versions of a family, in the order of their keys.
template <class... Versions>
struct List {
    static constexpr std::size_t count = sizeof...(Versions);
    static constexpr std::array<std::string_view, count> keys{Versions::key...};

    template <std::size_t I>
    using At = std::tuple_element_t<I, std::tuple<Versions...>>;

    // One alternative per version: OF<Version>.
    template <template <class> class Of>
    using Variant = std::variant<Of<Versions>...>;

    // The position of VERSION in the list.
    template <class Version>
    static constexpr std::size_t index_of() {
        constexpr std::array<bool, count> same{std::is_same_v<Version, Versions>...};
        return std::size_t(std::find(same.begin(), same.end(), true) - same.begin());
    }
};

// Calls F(std::integral_constant<std::size_t, I>) for the I < N equal to INDEX.
template <std::size_t N, class F>
decltype(auto) with_index(std::size_t index, F&& f) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) -> decltype(auto) {
        using R = decltype(f(std::integral_constant<std::size_t, 0>{}));
        using Call = R (*)(F&);
        static constexpr Call calls[] = {+[](F& g) -> R { return g(std::integral_constant<std::size_t, I>{}); }...};
        return calls[index](f);
    }(std::make_index_sequence<N>{});
}

// The versioned document of the family VERSIONS: one alternative per version, OF<Version>, read
// and written as {"<key>": document}; NAME is what reader errors call it.
template <class Versions, template <class> class Of, Key Name>
struct Document : Versions::template Variant<Of> {
    using Variant = typename Versions::template Variant<Of>;
    using Variant::Variant;
    static constexpr std::string_view name = Name.view();

    std::string_view key() const { return Versions::keys[this->index()]; }

    friend void json_read(json::Source& source, Document& document) {
        source.read_enum(json::EnumInfo{Name.view(), Versions::keys.data(), Versions::count},
                         [&document](std::size_t index, json::VariantAccess& access) {
                             with_index<Versions::count>(index, [&](auto I) {
                                 json_read(access.newtype(), document.template emplace<I>());
                             });
                         });
    }
    friend void json_write(json::Writer& writer, const Document& document) {
        writer.begin_object();
        writer.plain_key(document.key());
        std::visit([&writer](const auto& value) { json_write(writer, value); }, static_cast<const Variant&>(document));
        writer.end_object();
    }
};

// The JSON text functions of a room document SELF: read one document (only whitespace may follow
// it) and write it compact. Each throws json::Error.
template <class Self>
struct JsonText {
    static Self from_json(std::string_view text) { return json::from_str<Self>(text); }
    static Self from_json(std::span<const std::uint8_t> bytes) {
        return from_json(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    std::string to_json() const { return json::to_string(static_cast<const Self&>(*this)); }
    // The same text as bytes, written there without a copy through a string.
    memory::Bytes to_json_bytes() const { return json::to_bytes(static_cast<const Self&>(*this)); }
};

}  // namespace zrc::versioned
