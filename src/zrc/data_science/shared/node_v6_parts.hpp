#pragma once
// Node parts introduced with node model V6 and embedded unchanged by node model V9: the object
// location and export choices of connector nodes, the preview node and the dataset sink node.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "json/json.hpp"

namespace zrc::data_science::shared {

// An object in an S3 bucket. An absent object key is written as null.
struct AwsConfig {
    std::optional<std::string> objectKey;
    std::string bucket;
    std::string region;
    bool operator==(const AwsConfig&) const = default;
};
ZRC_JSON_TYPE(AwsConfig);

namespace export_type {
struct Raw {  // the result unchanged
    bool operator==(const Raw&) const = default;
};
struct ZipAllFiles {  // every file of the zipped result
    bool operator==(const ZipAllFiles&) const = default;
};
}  // namespace export_type

// {"raw": []}, {"zipSingleFile": name} (that one file of the zipped result) or {"zipAllFiles": []}.
struct ExportType : std::variant<export_type::Raw, std::string, export_type::ZipAllFiles> {
    using variant::variant;
};
ZRC_JSON_TYPE(ExportType);

// What an export connector exports: the result of the node `name`.
struct ExportNodeDependency {
    std::string name;
    ExportType exportType;
    bool operator==(const ExportNodeDependency&) const = default;
};
ZRC_JSON_TYPE(ExportNodeDependency);

// Lets at most `quotaBytes` of the result of node `dependency` leave the room.
struct PreviewComputationNode {
    std::string dependency;
    std::uint64_t quotaBytes = 0;
    bool operator==(const PreviewComputationNode&) const = default;
};
ZRC_JSON_TYPE(PreviewComputationNode);

namespace zip_input_data_type {
struct All {
    bool operator==(const All&) const = default;
};
}  // namespace zip_input_data_type

// Which files of a zipped result are stored: {"all": []} or {"files": [name, ...]}.
struct ZipInputDataType : std::variant<zip_input_data_type::All, std::vector<std::string>> {
    using variant::variant;
};
ZRC_JSON_TYPE(ZipInputDataType);

namespace input_data_type {
struct Raw {  // the result as one file
    bool operator==(const Raw&) const = default;
};
}  // namespace input_data_type

// {"raw": []} or {"zip": ZipInputDataType}.
struct InputDataType : std::variant<input_data_type::Raw, ZipInputDataType> {
    using variant::variant;
};
ZRC_JSON_TYPE(InputDataType);

struct DatasetSinkInput {
    std::string dependency;
    std::string datasetName;
    InputDataType inputDataType;
    bool operator==(const DatasetSinkInput&) const = default;
};
ZRC_JSON_TYPE(DatasetSinkInput);

// The node whose result is the key the dataset is encrypted with.
struct DatasetSinkEncryptionKeyDependency {
    std::string dependency;
    bool isKeyHexEncoded = false;
    bool operator==(const DatasetSinkEncryptionKeyDependency&) const = default;
};
ZRC_JSON_TYPE(DatasetSinkEncryptionKeyDependency);

// Stores a node's result as a dataset. An absent import id is written as null.
struct DatasetSinkComputationNode {
    DatasetSinkInput input;
    DatasetSinkEncryptionKeyDependency encryptionKeyDependency;
    std::string specificationId;
    std::optional<std::string> datasetImportId;
    bool operator==(const DatasetSinkComputationNode&) const = default;
};
ZRC_JSON_TYPE(DatasetSinkComputationNode);

}  // namespace zrc::data_science::shared
