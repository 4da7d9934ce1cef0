#pragma once
// How computations v0 to v6 compile, whose rooms name their datasets after the configuration's
// members ("dataset_users", "dataset_segments", ...): one pipeline (attestation specifications, a
// validated leaf per dataset, the statistics script, the data lab configuration, the statistics
// container, the authentication method, the publisher's permissions) and, per version, a Pipeline
// value saying where the version departs from it. A version's value is the one of the version
// before with its changes, so the difference reads in one place (vN/version.hpp), and its
// descriptor derives from Shape.
#include <string_view>

#include "zrc/data_lab/shared/compiler.hpp"
#include "zrc/data_lab/shared/records.hpp"
#include "zrc/data_lab/shared/version.hpp"
#include "zrc/feature/requirement.hpp"
#include "zrc/validation/builders.hpp"

namespace zrc::data_lab::v0_shape {

using shared::FeatureSet;
using shared::Room;

struct Pipeline {
    std::string_view script;   // asset of "publisher_data_statistics_script"
    std::string_view archive;  // asset of "zt_media_dav", placed first; empty: no archive
    bool segments_optional = false;   // segments only when "SEGMENTS_DATA" is provided
    bool unique_matching_ids = true;  // users table: one matching id per user (else per pair)
    // Each dataset validated into Parquet with a log node the publisher may read, and the
    // configuration pointing at its "dataset.parquet"; else the validation node's output as CSV.
    bool parquet = false;
    // The validation builder of every dataset; from builder v5 on it takes the Spark switch,
    // which the feature "FORCE_SPARK_VALIDATION" sets.
    validation::ValidateTable validate = nullptr;
};

// Throws CompileError.
Room compile(const shared::ComputeFields& compute, FeatureSet features, const feature::Requirements& provides,
             const Pipeline& pipeline);

// The operations of a version of this shape, whose descriptor V derives from Shape<V> and holds
// its Pipeline (V::graph).
template <class V>
using Shape = shared::Operations<V, compile>;

}  // namespace zrc::data_lab::v0_shape
