#include "zrc/data_lab/shared/create.hpp"

#include <utility>

namespace zrc::data_lab::shared {

using feature::RequirementFlag;

bool holds(When when, const CreateSwitches& s) {
    switch (when) {
        case When::always: return true;
        case When::segments: return s.has_segments;  // always on for v0 and v1
        case When::demographics: return s.has_demographics;
        case When::embeddings: return s.has_embeddings;
        case When::force_spark: return s.force_spark_validation;
        case When::drop_invalid_rows: return s.drop_invalid_rows;
    }
    return false;
}

Offer offer_of(std::span<const Rule> features, std::span<const Rule> optional_datasets, std::span<const Rule> required,
               const CreateSwitches& s, format_types::v0::FormatType format,
               std::optional<format_types::v0::HashingAlgorithm> hashing) {
    const auto on = [&s](When when) { return holds(when, s); };
    Offer offer{media::features_of(features, on), {}};
    for (std::string& name : media::features_of(optional_datasets, on)) {
        offer.provides.optional.push_back({std::move(name), {feature::RequirementFlagValue(feature::Dataset{})}});
    }
    offer.provides.optional.push_back(RequirementFlag::from_matching_id_format(format));
    offer.provides.optional.push_back(RequirementFlag::from_matching_id_hashing_algorithm(hashing));
    for (std::string& name : media::features_of(required, on)) {
        offer.provides.required.push_back(RequirementFlag::from_supported(std::move(name)));
    }
    return offer;
}

}  // namespace zrc::data_lab::shared
