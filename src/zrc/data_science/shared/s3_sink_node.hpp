#pragma once
// The S3 sink computation node: uploads a node's results to an S3-compatible object store with
// credentials that another node provides.
#include <string>

#include "json/json.hpp"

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

}  // namespace zrc::data_science::shared
