#include "zrc/data_lab/v7/records.hpp"

#include <utility>

#include "json/schema.hpp"

namespace zrc::data_lab::v7 {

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

ZRC_JSON_DEFINE_FIELDS(CreateFields, json::record("",
    json::field("id", &CreateFields::id),
    json::field("name", &CreateFields::name),
    json::field("publisherEmail", &CreateFields::publisherEmail),
    json::field("hasSegments", &CreateFields::hasSegments),
    json::field("hasDemographics", &CreateFields::hasDemographics),
    json::field("hasEmbeddings", &CreateFields::hasEmbeddings),
    json::field("numEmbeddings", &CreateFields::numEmbeddings),
    json::field("matchingIdFormat", &CreateFields::matchingIdFormat),
    json::field("matchingIdHashingAlgorithm", &CreateFields::matchingIdHashingAlgorithm),
    json::field("authenticationRootCertificatePem", &CreateFields::authenticationRootCertificatePem),
    json::field("driverEnclaveSpecification", &CreateFields::driverEnclaveSpecification),
    json::field("pythonEnclaveSpecification", &CreateFields::pythonEnclaveSpecification),
    json::field("forceSparkValidation", &CreateFields::forceSparkValidation, json::defaulted),
    json::field("dropInvalidRows", &CreateFields::dropInvalidRows, json::defaulted)));

ComputeFields compute_of(CreateFields&& c) {
    return {
        .id = std::move(c.id),
        .name = std::move(c.name),
        .publisherEmail = std::move(c.publisherEmail),
        .numEmbeddings = c.numEmbeddings,
        .matchingIdFormat = c.matchingIdFormat,
        .matchingIdHashingAlgorithm = c.matchingIdHashingAlgorithm,
        .authenticationRootCertificatePem = std::move(c.authenticationRootCertificatePem),
        .driverEnclaveSpecification = std::move(c.driverEnclaveSpecification),
        .pythonEnclaveSpecification = std::move(c.pythonEnclaveSpecification),
    };
}

}  // namespace zrc::data_lab::v7
