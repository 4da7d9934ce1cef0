#include "messages/s3_sink/s3_sink.hpp"

#include "wire/schema.hpp"

namespace kelvo_s3_sink_worker_api::proto::compute_s3_sink {

namespace w = zrc::wire;

const w::EnumValue providers[] = {{0, "Aws"}, {1, "Gcs"}};

const w::MessageInfo& S3SingleFile::wire_info() {
    static const auto info = w::message<S3SingleFile>("S3SingleFile",
        w::field(1, "key", &S3SingleFile::key),
        w::field(2, "path", &S3SingleFile::path));
    return info;
}

const w::MessageInfo& S3AllFiles::wire_info() {
    static const auto info = w::message<S3AllFiles>("S3AllFiles");
    return info;
}

const w::MessageInfo& S3ZipObject::wire_info() {
    static const auto info = w::message<S3ZipObject>("S3ZipObject",
        w::oneof("kind", &S3ZipObject::kind, {{1, "SingleFile"}, {2, "AllFiles"}}));
    return info;
}

const w::MessageInfo& S3RawObject::wire_info() {
    static const auto info = w::message<S3RawObject>("S3RawObject", w::field(1, "key", &S3RawObject::key));
    return info;
}

const w::MessageInfo& S3Object::wire_info() {
    static const auto info = w::message<S3Object>("S3Object",
        w::field(1, "dependency", &S3Object::dependency),
        w::oneof("format", &S3Object::format, {{2, "Zip"}, {3, "Raw"}}));
    return info;
}

const w::MessageInfo& CredentialsDependency::wire_info() {
    static const auto info = w::message<CredentialsDependency>("CredentialsDependency",
        w::field(1, "dependency", &CredentialsDependency::dependency));
    return info;
}

const w::MessageInfo& PlatformCredentials::wire_info() {
    static const auto info = w::message<PlatformCredentials>("PlatformCredentials",
        w::field(1, "platform", &PlatformCredentials::platform));
    return info;
}

const w::MessageInfo& S3SinkWorkerConfiguration::wire_info() {
    using M = S3SinkWorkerConfiguration;
    static const auto info = w::message<M>("S3SinkWorkerConfiguration",
        w::field(1, "endpoint", &M::endpoint),
        w::field(2, "region", &M::region),
        w::field(4, "objects", &M::objects),
        w::field(5, "provider", &M::provider, providers),
        w::oneof("credentials", &M::credentials, {{6, "Dependency"}, {7, "Platform"}}),
        w::field(8, "prefix", &M::prefix));
    return info;
}

}  // namespace kelvo_s3_sink_worker_api::proto::compute_s3_sink
