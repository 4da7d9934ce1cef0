#include <gtest/gtest.h>

#include "messages/azure_blob_storage/azure_blob_storage.hpp"
#include "wire/support.hpp"

namespace az = kelvo_azure_blob_storage_worker_api::proto::azure_blob_storage;
namespace w = zrc::wire;
using wire_test::bytes;
using wire_test::concat;
using wire_test::expect_encoding;

namespace {

TEST(AzureBlobStorageWorkerConfiguration, Actions) {
    struct Case {
        const char* what;
        az::azure_blob_storage_worker_configuration::Action action;
        w::Bytes body;
    };
    const auto export_of = [](az::azure_export_object::Format format) {
        return az::AzureExport{az::AzureExportObject{.dependency = "d", .format = std::move(format)}};
    };
    const Case cases[] = {
        {"unset", {}, {}},
        {"import", az::AzureImport{}, bytes({0x12, 0x00})},
        {"export without object", az::AzureExport{}, bytes({0x1a, 0x00})},
        {"export, raw", export_of(az::AzureRawFormat{}), bytes({0x1a, 0x07, 0x0a, 0x05, 0x0a, 0x01, 'd', 0x1a, 0x00})},
        {"export, one file of the zip", export_of(az::AzureZipFormat{az::AzureSingleFile{"f"}}),
         bytes({0x1a, 0x0c, 0x0a, 0x0a, 0x0a, 0x01, 'd', 0x22, 0x05, 0x0a, 0x03, 0x0a, 0x01, 'f'})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_encoding(az::AzureBlobStorageWorkerConfiguration{"c", c.action}, concat({bytes({0x0a, 0x01, 'c'}), c.body}));
    }
}

}  // namespace
