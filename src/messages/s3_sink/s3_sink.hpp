#pragma once
// Configuration of the S3 sink worker, which uploads node results to an object store.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "wire/message.hpp"

namespace kelvo_s3_sink_worker_api::proto::compute_s3_sink {

// The field numbers of the messages that compilers frame by hand (wire/frame.hpp) are named here,
// in a namespace named after the message; the declarations use the same names.

enum class S3Provider : std::int32_t { Aws = 0, Gcs = 1 };

namespace s3_single_file {
inline constexpr std::uint32_t KEY = 1, PATH = 2;
}  // namespace s3_single_file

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
inline constexpr std::uint32_t SINGLE_FILE = 1, ALL_FILES = 2;
// Cases SingleFile (1), AllFiles (2).
using Kind = std::variant<std::monostate, S3SingleFile, S3AllFiles>;
}  // namespace s3_zip_object

struct S3ZipObject {
    s3_zip_object::Kind kind;
    ZRC_WIRE_MESSAGE(S3ZipObject);
};

namespace s3_raw_object {
inline constexpr std::uint32_t KEY = 1;
}  // namespace s3_raw_object

// The whole result under one object key.
struct S3RawObject {
    std::string key;
    ZRC_WIRE_MESSAGE(S3RawObject);
};

namespace s3_object {
inline constexpr std::uint32_t DEPENDENCY = 1, ZIP = 2, RAW = 3;
// Cases Zip (2), Raw (3).
using Format = std::variant<std::monostate, S3ZipObject, S3RawObject>;
}  // namespace s3_object

struct S3Object {
    std::string dependency;
    s3_object::Format format;
    ZRC_WIRE_MESSAGE(S3Object);
};

namespace credentials_dependency {
inline constexpr std::uint32_t DEPENDENCY = 1;
}  // namespace credentials_dependency

// Credentials read from the output of node `dependency`.
struct CredentialsDependency {
    std::string dependency;
    ZRC_WIRE_MESSAGE(CredentialsDependency);
};

namespace platform_credentials {
inline constexpr std::uint32_t PLATFORM = 1;
}  // namespace platform_credentials

// Credentials that the platform provides.
struct PlatformCredentials {
    std::int32_t platform = 0;
    ZRC_WIRE_MESSAGE(PlatformCredentials);
};

namespace s3_sink_worker_configuration {
inline constexpr std::uint32_t ENDPOINT = 1, REGION = 2, OBJECTS = 4, PROVIDER = 5, DEPENDENCY = 6, PLATFORM = 7,
                               PREFIX = 8;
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
