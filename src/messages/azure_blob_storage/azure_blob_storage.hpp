#pragma once
// Configuration of the Azure blob storage worker, which imports a blob into the room or exports
// a node result to the store.
#include <optional>
#include <string>
#include <variant>

#include "wire/message.hpp"

namespace kelvo_azure_blob_storage_worker_api::proto::azure_blob_storage {

struct AzureImport {
    ZRC_WIRE_MESSAGE(AzureImport);
};

// The result is exported as one blob.
struct AzureRawFormat {
    ZRC_WIRE_MESSAGE(AzureRawFormat);
};

struct AzureSingleFile {
    std::string file_name;
    ZRC_WIRE_MESSAGE(AzureSingleFile);
};

// One file of the zip result is exported.
struct AzureZipFormat {
    std::optional<AzureSingleFile> single_file;
    ZRC_WIRE_MESSAGE(AzureZipFormat);
};

namespace azure_export_object {
// Cases Raw (3), Zip (4).
using Format = std::variant<std::monostate, AzureRawFormat, AzureZipFormat>;
}  // namespace azure_export_object

struct AzureExportObject {
    std::string dependency;
    std::string name;  // left empty by the compilers
    azure_export_object::Format format;
    ZRC_WIRE_MESSAGE(AzureExportObject);
};

struct AzureExport {
    std::optional<AzureExportObject> object;
    ZRC_WIRE_MESSAGE(AzureExport);
};

namespace azure_blob_storage_worker_configuration {
// Cases Import (2), Export (3).
using Action = std::variant<std::monostate, AzureImport, AzureExport>;
}  // namespace azure_blob_storage_worker_configuration

struct AzureBlobStorageWorkerConfiguration {
    std::string credentials_dependency;
    azure_blob_storage_worker_configuration::Action action;
    ZRC_WIRE_MESSAGE(AzureBlobStorageWorkerConfiguration);
};

}  // namespace kelvo_azure_blob_storage_worker_api::proto::azure_blob_storage
