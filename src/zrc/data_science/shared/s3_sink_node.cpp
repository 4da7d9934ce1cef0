#include "zrc/data_science/shared/s3_sink_node.hpp"

#include "json/schema.hpp"
#include "zrc/error/error.hpp"

namespace zrc::data_science::shared {

ZRC_JSON_DEFINE(S3Provider, json::enumeration("S3Provider", "Aws", "Gcs"));

using N = S3SinkComputationNode;
ZRC_JSON_DEFINE(N, json::record("S3SinkComputationNode", json::field("specificationId", &N::specificationId),
                                json::field("endpoint", &N::endpoint),
                                json::field("region", &N::region, json::defaulted),
                                json::field("credentialsDependencyId", &N::credentialsDependencyId),
                                json::field("uploadDependencyId", &N::uploadDependencyId),
                                json::field("s3Provider", &N::s3Provider, json::defaulted)));

void check_s3_sink_region(const S3SinkComputationNode& node) {
    if (node.s3Provider == S3Provider::Aws && node.region.empty()) {
        throw error::CompileError("AWS S3Sink Computation requires region to be set");
    }
}

}  // namespace zrc::data_science::shared
