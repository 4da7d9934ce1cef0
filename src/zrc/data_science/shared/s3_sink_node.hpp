#pragma once
// The S3 sink computation node: uploads a node's results to an S3-compatible object store with
// credentials that another node provides.
#include <optional>
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "wire/message.hpp"

namespace zrc::data_science::shared {

enum class S3Provider { Aws, Gcs };
ZRC_JSON_TYPE(S3Provider);

// A missing region reads as empty and a missing provider as Aws; both are always written.
struct S3SinkComputationNode {
    std::string specificationId;
    std::string endpoint;
    std::string region;
    std::string credentialsDependencyId;
    std::string uploadDependencyId;
    S3Provider s3Provider = S3Provider::Aws;
    bool operator==(const S3SinkComputationNode&) const = default;
};
ZRC_JSON_TYPE(S3SinkComputationNode);

// The compilers' rule, checked once the node's dependencies resolve: an AWS store needs a region.
// Fails with a CompileError.
void check_s3_sink_region(const S3SinkComputationNode& node);

// What an S3 sink worker uploads: the result of node `dependency`, whole under `key` (raw), or
// zipped with one file of it (`path`) under `key` or every file under its own name.
struct S3Upload {
    enum class Form { raw, single_file, all_files };
    std::string_view dependency;
    Form form = Form::all_files;
    std::string_view key;
    std::string_view path;
};

// The S3 sink worker's configuration, length-delimited, into OUT (in place of what it held): to
// ENDPOINT and REGION of PROVIDER, UPLOAD, with the credentials the result of node CREDENTIALS or,
// without it, the platform's own. Framed by hand, in the bytes the engine writes for the message:
// a room holds one per S3 sink and export.
void encode_s3_sink_configuration(zrc::wire::Bytes& out, std::string_view endpoint, std::string_view region,
                                  S3Provider provider, const S3Upload& upload,
                                  std::optional<std::string_view> credentials);

}  // namespace zrc::data_science::shared
