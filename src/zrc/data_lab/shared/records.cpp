#include "zrc/data_lab/shared/records.hpp"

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

ZRC_JSON_DEFINE_FIELDS(CreateFieldsV0, json::record("",
    json::field("id", &CreateFieldsV0::id),
    json::field("name", &CreateFieldsV0::name),
    json::field("publisherEmail", &CreateFieldsV0::publisherEmail),
    json::field("hasDemographics", &CreateFieldsV0::hasDemographics),
    json::field("hasEmbeddings", &CreateFieldsV0::hasEmbeddings),
    json::field("numEmbeddings", &CreateFieldsV0::numEmbeddings),
    json::field("matchingIdFormat", &CreateFieldsV0::matchingIdFormat),
    json::field("matchingIdHashingAlgorithm", &CreateFieldsV0::matchingIdHashingAlgorithm),
    json::field("authenticationRootCertificatePem", &CreateFieldsV0::authenticationRootCertificatePem),
    json::field("driverEnclaveSpecification", &CreateFieldsV0::driverEnclaveSpecification),
    json::field("pythonEnclaveSpecification", &CreateFieldsV0::pythonEnclaveSpecification)));

ZRC_JSON_DEFINE_FIELDS(CreateFieldsV2, json::record("",
    json::field("id", &CreateFieldsV2::id),
    json::field("name", &CreateFieldsV2::name),
    json::field("publisherEmail", &CreateFieldsV2::publisherEmail),
    json::field("hasSegments", &CreateFieldsV2::hasSegments),
    json::field("hasDemographics", &CreateFieldsV2::hasDemographics),
    json::field("hasEmbeddings", &CreateFieldsV2::hasEmbeddings),
    json::field("numEmbeddings", &CreateFieldsV2::numEmbeddings),
    json::field("matchingIdFormat", &CreateFieldsV2::matchingIdFormat),
    json::field("matchingIdHashingAlgorithm", &CreateFieldsV2::matchingIdHashingAlgorithm),
    json::field("authenticationRootCertificatePem", &CreateFieldsV2::authenticationRootCertificatePem),
    json::field("driverEnclaveSpecification", &CreateFieldsV2::driverEnclaveSpecification),
    json::field("pythonEnclaveSpecification", &CreateFieldsV2::pythonEnclaveSpecification)));

ZRC_JSON_DEFINE_FIELDS(CreateFieldsV4, json::record("",
    json::field("id", &CreateFieldsV4::id),
    json::field("name", &CreateFieldsV4::name),
    json::field("publisherEmail", &CreateFieldsV4::publisherEmail),
    json::field("hasSegments", &CreateFieldsV4::hasSegments),
    json::field("hasDemographics", &CreateFieldsV4::hasDemographics),
    json::field("hasEmbeddings", &CreateFieldsV4::hasEmbeddings),
    json::field("numEmbeddings", &CreateFieldsV4::numEmbeddings),
    json::field("matchingIdFormat", &CreateFieldsV4::matchingIdFormat),
    json::field("matchingIdHashingAlgorithm", &CreateFieldsV4::matchingIdHashingAlgorithm),
    json::field("authenticationRootCertificatePem", &CreateFieldsV4::authenticationRootCertificatePem),
    json::field("driverEnclaveSpecification", &CreateFieldsV4::driverEnclaveSpecification),
    json::field("pythonEnclaveSpecification", &CreateFieldsV4::pythonEnclaveSpecification),
    json::field("forceSparkValidation", &CreateFieldsV4::forceSparkValidation, json::defaulted)));

ZRC_JSON_DEFINE_FIELDS(CreateFieldsV7, json::record("",
    json::field("id", &CreateFieldsV7::id),
    json::field("name", &CreateFieldsV7::name),
    json::field("publisherEmail", &CreateFieldsV7::publisherEmail),
    json::field("hasSegments", &CreateFieldsV7::hasSegments),
    json::field("hasDemographics", &CreateFieldsV7::hasDemographics),
    json::field("hasEmbeddings", &CreateFieldsV7::hasEmbeddings),
    json::field("numEmbeddings", &CreateFieldsV7::numEmbeddings),
    json::field("matchingIdFormat", &CreateFieldsV7::matchingIdFormat),
    json::field("matchingIdHashingAlgorithm", &CreateFieldsV7::matchingIdHashingAlgorithm),
    json::field("authenticationRootCertificatePem", &CreateFieldsV7::authenticationRootCertificatePem),
    json::field("driverEnclaveSpecification", &CreateFieldsV7::driverEnclaveSpecification),
    json::field("pythonEnclaveSpecification", &CreateFieldsV7::pythonEnclaveSpecification),
    json::field("forceSparkValidation", &CreateFieldsV7::forceSparkValidation, json::defaulted),
    json::field("dropInvalidRows", &CreateFieldsV7::dropInvalidRows, json::defaulted)));

}  // namespace zrc::data_lab::shared
