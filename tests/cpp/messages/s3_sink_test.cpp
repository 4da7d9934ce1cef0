#include <gtest/gtest.h>

#include "messages/s3_sink/s3_sink.hpp"
#include "wire/support.hpp"

namespace s3 = kelvo_s3_sink_worker_api::proto::compute_s3_sink;
namespace w = zrc::wire;
using wire_test::bytes;
using wire_test::concat;
using wire_test::expect_encoding;

namespace {

TEST(S3SinkWorkerConfiguration, ObjectFormats) {
    struct Case {
        const char* what;
        s3::s3_object::Format format;
        w::Bytes body;
    };
    const Case cases[] = {
        {"unset", {}, {}},
        {"zip without a kind", s3::S3ZipObject{}, bytes({0x12, 0x00})},
        {"zip, all files", s3::S3ZipObject{s3::S3AllFiles{}}, bytes({0x12, 0x02, 0x12, 0x00})},
        {"zip, one file", s3::S3ZipObject{s3::S3SingleFile{"k", "f"}},
         bytes({0x12, 0x08, 0x0a, 0x06, 0x0a, 0x01, 'k', 0x12, 0x01, 'f'})},
        {"raw", s3::S3RawObject{"k"}, bytes({0x1a, 0x03, 0x0a, 0x01, 'k'})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_encoding(s3::S3Object{"d", c.format}, concat({bytes({0x0a, 0x01, 'd'}), c.body}));
    }
}

TEST(S3SinkWorkerConfiguration, FieldsInOrderAndProvider) {
    s3::S3SinkWorkerConfiguration c{.endpoint = "e", .region = "r", .objects = {s3::S3Object{}},
                                    .credentials = s3::CredentialsDependency{"c"}};
    // AWS, the default provider, is left out.
    expect_encoding(c, bytes({0x0a, 0x01, 'e', 0x12, 0x01, 'r', 0x22, 0x00, 0x32, 0x03, 0x0a, 0x01, 'c'}));
    c.provider = s3::S3Provider::Gcs;
    c.credentials = s3::PlatformCredentials{};
    c.prefix = "";
    expect_encoding(c, bytes({0x0a, 0x01, 'e', 0x12, 0x01, 'r', 0x22, 0x00, 0x28, 0x01, 0x3a, 0x00, 0x42, 0x00}));
    EXPECT_EQ(w::debug(s3::S3SinkWorkerConfiguration{.provider = s3::S3Provider::Gcs}),
              "S3SinkWorkerConfiguration { endpoint: \"\", region: \"\", objects: [], provider: Gcs, "
              "credentials: None, prefix: None }");
}

}  // namespace
