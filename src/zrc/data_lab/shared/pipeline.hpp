#pragma once
// How computations v0 to v6 compile: one pipeline (attestation specifications, a validated leaf
// per dataset, the statistics script, the data lab configuration, the statistics container, the
// authentication method, the publisher's permissions) and, per version, a Pipeline value saying
// where the version departs from v0. A later version's value is the earlier one's with its
// changes, so the difference reads in one place (vN/version.hpp).
#include <cstdint>
#include <string_view>

#include "zrc/data_lab/shared/compiler.hpp"
#include "zrc/data_lab/shared/records.hpp"
#include "zrc/feature/requirement.hpp"

namespace zrc::data_lab::shared {

// The validation node builder a version calls. From v4 on the builder writes Parquet and adds a
// log node per dataset, so the configuration points at Parquet files and the publisher may read
// the logs; from v5 on it takes the Spark switch, which the feature "FORCE_SPARK_VALIDATION" sets.
enum class Builder : std::uint8_t { v2, v4, v5, v6 };

struct Pipeline {
    std::string_view script;   // asset of "publisher_data_statistics_script"
    std::string_view archive;  // asset of "zt_media_dav", placed first; empty: no archive
    bool segments_optional = false;    // segments only when "SEGMENTS_DATA" is provided
    bool unique_matching_ids = true;   // users table: one matching id per user (else per pair)
    Builder builder = Builder::v2;
};

// Throws CompileError.
Room compile(const ComputeFields& compute, FeatureSet features, const feature::Requirements& provides,
             const Pipeline& pipeline);

}  // namespace zrc::data_lab::shared
