#include "messages/s3_sink/s3_sink.hpp"

#include "wire/schema.hpp"

namespace kelvo_s3_sink_worker_api::proto::compute_s3_sink {

namespace w = zrc::wire;

const w::EnumValue providers[] = {{0, "Aws"}, {1, "Gcs"}};

const w::MessageInfo& S3SingleFile::wire_info() {
    static const auto info = w::message<S3SingleFile>("S3SingleFile",
        w::field(s3_single_file::KEY, "key", &S3SingleFile::key),
        w::field(s3_single_file::PATH, "path", &S3SingleFile::path));
    return info;
}

const w::MessageInfo& S3AllFiles::wire_info() {
    static const auto info = w::message<S3AllFiles>("S3AllFiles");
    return info;
}

const w::MessageInfo& S3ZipObject::wire_info() {
    static const auto info = w::message<S3ZipObject>("S3ZipObject",
        w::oneof("kind", &S3ZipObject::kind, {{s3_zip_object::SINGLE_FILE, "SingleFile"}, {s3_zip_object::ALL_FILES, "AllFiles"}}));
    return info;
}

const w::MessageInfo& S3RawObject::wire_info() {
    static const auto info = w::message<S3RawObject>("S3RawObject", w::field(s3_raw_object::KEY, "key", &S3RawObject::key));
    return info;
}

const w::MessageInfo& S3Object::wire_info() {
    static const auto info = w::message<S3Object>("S3Object",
        w::field(s3_object::DEPENDENCY, "dependency", &S3Object::dependency),
        w::oneof("format", &S3Object::format, {{s3_object::ZIP, "Zip"}, {s3_object::RAW, "Raw"}}));
    return info;
}

const w::MessageInfo& CredentialsDependency::wire_info() {
    static const auto info = w::message<CredentialsDependency>("CredentialsDependency",
        w::field(credentials_dependency::DEPENDENCY, "dependency", &CredentialsDependency::dependency));
    return info;
}

const w::MessageInfo& PlatformCredentials::wire_info() {
    static const auto info = w::message<PlatformCredentials>("PlatformCredentials",
        w::field(platform_credentials::PLATFORM, "platform", &PlatformCredentials::platform));
    return info;
}

const w::MessageInfo& S3SinkWorkerConfiguration::wire_info() {
    using M = S3SinkWorkerConfiguration;
    static const auto info = w::message<M>("S3SinkWorkerConfiguration",
        w::field(s3_sink_worker_configuration::ENDPOINT, "endpoint", &M::endpoint),
        w::field(s3_sink_worker_configuration::REGION, "region", &M::region),
        w::field(s3_sink_worker_configuration::OBJECTS, "objects", &M::objects),
        w::field(s3_sink_worker_configuration::PROVIDER, "provider", &M::provider, providers),
        w::oneof("credentials", &M::credentials,
                 {{s3_sink_worker_configuration::DEPENDENCY, "Dependency"}, {s3_sink_worker_configuration::PLATFORM, "Platform"}}),
        w::field(s3_sink_worker_configuration::PREFIX, "prefix", &M::prefix));
    return info;
}

}  // namespace kelvo_s3_sink_worker_api::proto::compute_s3_sink
