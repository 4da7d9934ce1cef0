#include <gtest/gtest.h>

#include "messages/dataset_sink/dataset_sink.hpp"
#include "wire/support.hpp"

namespace ds = kelvo_dataset_sink_worker_api::proto::dataset_sink;
namespace w = zrc::wire;
using wire_test::bytes;
using wire_test::concat;
using wire_test::expect_encoding;

namespace {

TEST(DatasetSinkWorkerConfiguration, InputFileCases) {
    struct Case {
        const char* what;
        ds::sink_input::File file;
        w::Bytes body;
    };
    const Case cases[] = {
        {"unset", {}, {}},
        {"raw", ds::RawFile{}, bytes({0x1a, 0x00})},
        {"zip without selection", ds::ZipFileSelection{}, bytes({0x22, 0x00})},
        {"zip, all files", ds::ZipFileSelection{ds::AllFiles{}}, bytes({0x22, 0x02, 0x0a, 0x00})},
        {"zip, one file of five bytes", ds::ZipFileSelection{ds::FileSelection{{{"a.csv"}}}},
         concat({bytes({0x22, 0x0b, 0x12, 0x09, 0x0a, 0x07, 0x0a, 0x05}), bytes("a.csv")})},
        {"zip, a file with an empty dataset name", ds::ZipFileSelection{ds::FileSelection{{{"", ""}}}},
         bytes({0x22, 0x06, 0x12, 0x04, 0x0a, 0x02, 0x12, 0x00})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_encoding(ds::SinkInput{.dependency = "d", .name = "n", .file = c.file},
                        concat({bytes({0x0a, 0x01, 'd', 0x12, 0x01, 'n'}), c.body}));
    }
}

TEST(DatasetSinkWorkerConfiguration, Fields) {
    ds::DatasetSinkWorkerConfiguration c{.inputs = {ds::SinkInput{.file = ds::RawFile{}}},
                                         .encryption_key_dependency = "k"};
    expect_encoding(c, bytes({0x0a, 0x02, 0x1a, 0x00, 0x12, 0x01, 'k'}));
    // The import id is written whenever present, also when empty.
    c.dataset_import_id = "";
    c.is_key_hex_encoded = true;
    expect_encoding(c, bytes({0x0a, 0x02, 0x1a, 0x00, 0x12, 0x01, 'k', 0x1a, 0x00, 0x20, 0x01}));
    c.dataset_import_id = "i";
    expect_encoding(c, bytes({0x0a, 0x02, 0x1a, 0x00, 0x12, 0x01, 'k', 0x1a, 0x01, 'i', 0x20, 0x01}));
    EXPECT_EQ(w::encoded_len(c.inputs[0]), 2u);
}

}  // namespace
