#include "zrc/data_science/shared/node_v6_parts.hpp"

#include "json/schema.hpp"

namespace zrc::data_science::shared {

// The members without content read and write as an empty array ({"raw": []}); their type names
// differ from their keys, and the errors about their content name them by type.
ZRC_JSON_DEFINE(ExportType, json::one_key_union("ExportType", json::tuple_variant("raw").named("Raw"),
                                                json::newtype("zipSingleFile"),
                                                json::tuple_variant("zipAllFiles").named("ZipAllFiles")));

ZRC_JSON_DEFINE(ZipInputDataType,
                json::one_key_union("ZipInputDataType", json::tuple_variant("all").named("All"), json::newtype("files")));

ZRC_JSON_DEFINE(InputDataType,
                json::one_key_union("InputDataType", json::tuple_variant("raw").named("Raw"), json::newtype("zip")));

ZRC_JSON_DEFINE(AwsConfig, json::record("AwsConfig", json::field("objectKey", &AwsConfig::objectKey),
                                        json::field("bucket", &AwsConfig::bucket), json::field("region", &AwsConfig::region)));

ZRC_JSON_DEFINE(ExportNodeDependency, json::record("ExportNodeDependency", json::field("name", &ExportNodeDependency::name),
                                                   json::field("exportType", &ExportNodeDependency::exportType)));

ZRC_JSON_DEFINE(PreviewComputationNode,
                json::record("PreviewComputationNode", json::field("dependency", &PreviewComputationNode::dependency),
                             json::field("quotaBytes", &PreviewComputationNode::quotaBytes)));

ZRC_JSON_DEFINE(DatasetSinkInput, json::record("DatasetSinkInput", json::field("dependency", &DatasetSinkInput::dependency),
                                               json::field("datasetName", &DatasetSinkInput::datasetName),
                                               json::field("inputDataType", &DatasetSinkInput::inputDataType)));

ZRC_JSON_DEFINE(DatasetSinkEncryptionKeyDependency,
                json::record("DatasetSinkEncryptionKeyDependency",
                             json::field("dependency", &DatasetSinkEncryptionKeyDependency::dependency),
                             json::field("isKeyHexEncoded", &DatasetSinkEncryptionKeyDependency::isKeyHexEncoded)));

ZRC_JSON_DEFINE(DatasetSinkComputationNode,
                json::record("DatasetSinkComputationNode", json::field("input", &DatasetSinkComputationNode::input),
                             json::field("encryptionKeyDependency", &DatasetSinkComputationNode::encryptionKeyDependency),
                             json::field("specificationId", &DatasetSinkComputationNode::specificationId),
                             json::field("datasetImportId", &DatasetSinkComputationNode::datasetImportId)));

}  // namespace zrc::data_science::shared
