#include "messages/data_source_s3/data_source_s3.hpp"

#include "wire/schema.hpp"

namespace kelvo_data_source_s3_worker_api::proto::data_source_s3 {

namespace w = zrc::wire;

const w::EnumValue providers[] = {{0, "Aws"}, {1, "Gcs"}};

const w::MessageInfo& S3Source::wire_info() {
    static const auto info = w::message<S3Source>("S3Source",
        w::field(1, "bucket", &S3Source::bucket),
        w::field(2, "region", &S3Source::region),
        w::field(3, "object_key", &S3Source::object_key));
    return info;
}

const w::MessageInfo& DataSourceS3WorkerConfiguration::wire_info() {
    using M = DataSourceS3WorkerConfiguration;
    static const auto info = w::message<M>("DataSourceS3WorkerConfiguration",
        w::field(1, "source", &M::source),
        w::field(2, "credentials_dependency", &M::credentials_dependency),
        w::field(3, "provider", &M::provider, providers));
    return info;
}

}  // namespace kelvo_data_source_s3_worker_api::proto::data_source_s3
