#pragma once
// Configuration of the S3 sink worker, which uploads node results to an object store.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "wire/message.hpp"

namespace kelvo_s3_sink_worker_api::proto::compute_s3_sink {

enum class S3Provider : std::int32_t { Aws = 0, Gcs = 1 };

// The object key and the file inside the node's zip result that is stored under it.
struct S3SingleFile {
    std::string key;
    std::string path;
    ZRC_WIRE_MESSAGE(S3SingleFile);
};

// Every file of the zip result, each under its own name.
struct S3AllFiles {
    ZRC_WIRE_MESSAGE(S3AllFiles);
};

namespace s3_zip_object {
// Cases SingleFile (1), AllFiles (2).
using Kind = std::variant<std::monostate, S3SingleFile, S3AllFiles>;
}  // namespace s3_zip_object

struct S3ZipObject {
    s3_zip_object::Kind kind;
    ZRC_WIRE_MESSAGE(S3ZipObject);
};

// The whole result under one object key.
struct S3RawObject {
    std::string key;
    ZRC_WIRE_MESSAGE(S3RawObject);
};

namespace s3_object {
// Cases Zip (2), Raw (3).
using Format = std::variant<std::monostate, S3ZipObject, S3RawObject>;
}  // namespace s3_object

struct S3Object {
    std::string dependency;
    s3_object::Format format;
    ZRC_WIRE_MESSAGE(S3Object);
};

// Credentials read from the output of node `dependency`.
struct CredentialsDependency {
    std::string dependency;
    ZRC_WIRE_MESSAGE(CredentialsDependency);
};

// Credentials that the platform provides.
struct PlatformCredentials {
    std::int32_t platform = 0;
    ZRC_WIRE_MESSAGE(PlatformCredentials);
};

namespace s3_sink_worker_configuration {
// Cases Dependency (6), Platform (7).
using Credentials = std::variant<std::monostate, CredentialsDependency, PlatformCredentials>;
}  // namespace s3_sink_worker_configuration

struct S3SinkWorkerConfiguration {
    std::string endpoint;
    std::string region;
    std::vector<S3Object> objects;
    S3Provider provider = S3Provider::Aws;
    s3_sink_worker_configuration::Credentials credentials;
    std::optional<std::string> prefix;  // never set by the compilers
    ZRC_WIRE_MESSAGE(S3SinkWorkerConfiguration);
};

}  // namespace kelvo_s3_sink_worker_api::proto::compute_s3_sink
