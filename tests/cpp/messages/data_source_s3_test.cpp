#include <gtest/gtest.h>

#include "messages/data_source_s3/data_source_s3.hpp"
#include "wire/support.hpp"

namespace src = kelvo_data_source_s3_worker_api::proto::data_source_s3;
using wire_test::bytes;
using wire_test::expect_encoding;

namespace {

TEST(DataSourceS3WorkerConfiguration, Fields) {
    expect_encoding(src::DataSourceS3WorkerConfiguration{}, {});
    // The source is written whenever present; AWS leaves the provider out.
    expect_encoding(src::DataSourceS3WorkerConfiguration{.source = src::S3Source{}}, bytes({0x0a, 0x00}));
    expect_encoding(src::DataSourceS3WorkerConfiguration{.source = src::S3Source{"b", "", "k"},
                                                         .credentials_dependency = "c",
                                                         .provider = src::S3Provider::Gcs},
                    bytes({0x0a, 0x06, 0x0a, 0x01, 'b', 0x1a, 0x01, 'k', 0x12, 0x01, 'c', 0x18, 0x01}));
}

}  // namespace
