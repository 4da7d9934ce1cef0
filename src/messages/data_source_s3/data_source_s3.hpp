#pragma once
// Configuration of the S3 data source worker, which imports one object of a bucket into the room.
#include <cstdint>
#include <optional>
#include <string>

#include "wire/message.hpp"

namespace kelvo_data_source_s3_worker_api::proto::data_source_s3 {

enum class S3Provider : std::int32_t { Aws = 0, Gcs = 1 };

struct S3Source {
    std::string bucket;
    std::string region;  // empty for Google Cloud Storage
    std::string object_key;
    ZRC_WIRE_MESSAGE(S3Source);
};

struct DataSourceS3WorkerConfiguration {
    std::optional<S3Source> source;
    std::string credentials_dependency;
    S3Provider provider = S3Provider::Aws;
    ZRC_WIRE_MESSAGE(DataSourceS3WorkerConfiguration);
};

}  // namespace kelvo_data_source_s3_worker_api::proto::data_source_s3
