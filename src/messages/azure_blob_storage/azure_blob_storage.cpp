#include "messages/azure_blob_storage/azure_blob_storage.hpp"

#include "wire/schema.hpp"

namespace kelvo_azure_blob_storage_worker_api::proto::azure_blob_storage {

namespace w = zrc::wire;

const w::MessageInfo& AzureImport::wire_info() {
    static const auto info = w::message<AzureImport>("AzureImport");
    return info;
}

const w::MessageInfo& AzureRawFormat::wire_info() {
    static const auto info = w::message<AzureRawFormat>("AzureRawFormat");
    return info;
}

const w::MessageInfo& AzureSingleFile::wire_info() {
    static const auto info = w::message<AzureSingleFile>("AzureSingleFile",
        w::field(1, "file_name", &AzureSingleFile::file_name));
    return info;
}

const w::MessageInfo& AzureZipFormat::wire_info() {
    static const auto info = w::message<AzureZipFormat>("AzureZipFormat",
        w::field(1, "single_file", &AzureZipFormat::single_file));
    return info;
}

const w::MessageInfo& AzureExportObject::wire_info() {
    static const auto info = w::message<AzureExportObject>("AzureExportObject",
        w::field(1, "dependency", &AzureExportObject::dependency),
        w::field(2, "name", &AzureExportObject::name),
        w::oneof("format", &AzureExportObject::format, {{3, "Raw"}, {4, "Zip"}}));
    return info;
}

const w::MessageInfo& AzureExport::wire_info() {
    static const auto info = w::message<AzureExport>("AzureExport", w::field(1, "object", &AzureExport::object));
    return info;
}

const w::MessageInfo& AzureBlobStorageWorkerConfiguration::wire_info() {
    using M = AzureBlobStorageWorkerConfiguration;
    static const auto info = w::message<M>("AzureBlobStorageWorkerConfiguration",
        w::field(1, "credentials_dependency", &M::credentials_dependency),
        w::oneof("action", &M::action, {{2, "Import"}, {3, "Export"}}));
    return info;
}

}  // namespace kelvo_azure_blob_storage_worker_api::proto::azure_blob_storage
