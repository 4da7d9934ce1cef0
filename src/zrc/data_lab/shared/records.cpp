#include "zrc/data_lab/shared/records.hpp"

#include <tuple>

#include "json/schema.hpp"

namespace zrc::data_lab::shared {

ZRC_JSON_DEFINE_FIELDS(ComputeFields, json::record("",
    json::field("id", &ComputeFields::id),
    json::field("name", &ComputeFields::name),
    json::field("publisherEmail", &ComputeFields::publisherEmail),
    json::field("numEmbeddings", &ComputeFields::numEmbeddings),
    json::field("matchingIdFormat", &ComputeFields::matchingIdFormat),
    json::field("matchingIdHashingAlgorithm", &ComputeFields::matchingIdHashingAlgorithm),
    json::field("authenticationRootCertificatePem", &ComputeFields::authenticationRootCertificatePem),
    json::field("driverEnclaveSpecification", &ComputeFields::driverEnclaveSpecification),
    json::field("pythonEnclaveSpecification", &ComputeFields::pythonEnclaveSpecification)));

namespace {

// The record of the members MEMBERS, in their written order: the switches a version added go
// after "publisherEmail" (hasSegments) or last.
template <CreateMembers Members>
constexpr auto create_record() {
    using C = CreateFields;
    using enum CreateMembers;
    const auto segments = [] {
        if constexpr (Members == v0) return std::tuple();
        else return std::tuple(json::field("hasSegments", &C::hasSegments));
    };
    const auto last = [] {
        const auto spark = json::field("forceSparkValidation", &C::forceSparkValidation, json::defaulted);
        if constexpr (Members == v0 || Members == v2) return std::tuple();
        else if constexpr (Members == v4) return std::tuple(spark);
        else return std::tuple(spark, json::field("dropInvalidRows", &C::dropInvalidRows, json::defaulted));
    };
    const auto fields = std::tuple_cat(
        std::tuple(json::field("id", &C::id), json::field("name", &C::name),
                   json::field("publisherEmail", &C::publisherEmail)),
        segments(),
        std::tuple(json::field("hasDemographics", &C::hasDemographics),
                   json::field("hasEmbeddings", &C::hasEmbeddings), json::field("numEmbeddings", &C::numEmbeddings),
                   json::field("matchingIdFormat", &C::matchingIdFormat),
                   json::field("matchingIdHashingAlgorithm", &C::matchingIdHashingAlgorithm),
                   json::field("authenticationRootCertificatePem", &C::authenticationRootCertificatePem),
                   json::field("driverEnclaveSpecification", &C::driverEnclaveSpecification),
                   json::field("pythonEnclaveSpecification", &C::pythonEnclaveSpecification)),
        last());
    return std::apply([](auto... f) { return json::partial_record<C>({}, f...); }, fields);
}

}  // namespace

template <CreateMembers Members>
void read_create(json::Source& source, CreateFields& record, std::string_view name) {
    static constexpr auto schema = create_record<Members>();
    json::read_schema(source, record, schema, name);
}

template <CreateMembers Members>
void write_create(json::Writer& writer, const CreateFields& record) {
    static constexpr auto schema = create_record<Members>();
    json::write_schema(writer, record, schema);
}

template void read_create<CreateMembers::v0>(json::Source&, CreateFields&, std::string_view);
template void read_create<CreateMembers::v2>(json::Source&, CreateFields&, std::string_view);
template void read_create<CreateMembers::v4>(json::Source&, CreateFields&, std::string_view);
template void read_create<CreateMembers::v7>(json::Source&, CreateFields&, std::string_view);
template void write_create<CreateMembers::v0>(json::Writer&, const CreateFields&);
template void write_create<CreateMembers::v2>(json::Writer&, const CreateFields&);
template void write_create<CreateMembers::v4>(json::Writer&, const CreateFields&);
template void write_create<CreateMembers::v7>(json::Writer&, const CreateFields&);

}  // namespace zrc::data_lab::shared
