#pragma once
// The JSON fields that the records of media rooms (media insights, lookalike media, Audience
// Builder) hold alike, and the schema of a version's member list, for the sources that define
// those records' schemas (it needs json/schema.hpp, included before it).
#include <tuple>

// The room and its participants.
#define ZRC_MEDIA_PARTICIPANTS(T)                                    \
    json::field("id", &T::id),                                       \
    json::field("name", &T::name),                                   \
    json::field("mainPublisherEmail", &T::mainPublisherEmail),       \
    json::field("mainAdvertiserEmail", &T::mainAdvertiserEmail),     \
    json::field("publisherEmails", &T::publisherEmails),             \
    json::field("advertiserEmails", &T::advertiserEmails),           \
    json::field("observerEmails", &T::observerEmails),               \
    json::field("agencyEmails", &T::agencyEmails)
// The root certificate and the two enclaves.
#define ZRC_MEDIA_ENCLAVES(T)                                                              \
    json::field("authenticationRootCertificatePem", &T::authenticationRootCertificatePem), \
    json::field("driverEnclaveSpecification", &T::driverEnclaveSpecification),             \
    json::field("pythonEnclaveSpecification", &T::pythonEnclaveSpecification)

// Defines the reader and writer that ZRC_MEDIA_MEMBER_LISTS(Lists, Fields) declares, from
// SCHEMA<List>(), the schema of a list (media::members).
#define ZRC_MEDIA_DEFINE_MEMBER_LISTS(Lists, Fields, schema)                                   \
    template <Lists List>                                                                      \
    void read_members(::zrc::json::Source& source, Fields& record, ::std::string_view name) { \
        static constexpr auto list = schema<List>();                                           \
        ::zrc::json::read_schema(source, record, list, name);                                  \
    }                                                                                          \
    template <Lists List>                                                                      \
    void write_members(::zrc::json::Writer& writer, const Fields& record) {                   \
        static constexpr auto list = schema<List>();                                           \
        ::zrc::json::write_schema(writer, record, list);                                       \
    }
// The reader and writer of the list LIST, for the lists' declarations.
#define ZRC_MEDIA_MEMBER_LIST(Lists, Fields, List)                                                                 \
    template void read_members<Lists::List>(::zrc::json::Source&, Fields&, ::std::string_view); \
    template void write_members<Lists::List>(::zrc::json::Writer&, const Fields&);

namespace zrc::media {

template <class C>
constexpr auto participants() {
    return std::tuple(ZRC_MEDIA_PARTICIPANTS(C));
}
template <class C>
constexpr auto enclaves() {
    return std::tuple(ZRC_MEDIA_ENCLAVES(C));
}

// FIELDS where the list HAS them: the fields that a version brought.
template <bool Has, class... F>
constexpr auto only_if([[maybe_unused]] const F&... fields) {
    if constexpr (Has) {
        return std::tuple(fields...);
    } else {
        return std::tuple();
    }
}

namespace detail {
// A field of C, whose member C may have from a base.
template <class C, class B, class M>
constexpr json::Field<C, M> field_of(const json::Field<B, M>& f) {
    return {f.key, static_cast<M C::*>(f.member), f.options, f.written};
}
template <class C, class B, class M>
constexpr auto fields_of(const json::Field<B, M>& f) {
    return std::tuple(field_of<C>(f));
}
template <class C, class... F>
constexpr auto fields_of(const std::tuple<F...>& group) {
    return std::apply([](const auto&... f) { return std::tuple(field_of<C>(f)...); }, group);
}
}  // namespace detail

// The schema of a member list of the superset C: its fields (json::field, or tuples of them as
// participants() gives), in their written order.
template <class C, class... Fields>
constexpr auto members(const Fields&... fields) {
    return std::apply([](const auto&... f) { return json::partial_record<C>({}, f...); },
                      std::tuple_cat(detail::fields_of<C>(fields)...));
}

}  // namespace zrc::media
