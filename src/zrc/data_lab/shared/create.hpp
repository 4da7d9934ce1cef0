#pragma once
// What creation writes into a new lab besides its computation: its features, the datasets it may
// provide and the flags it requires, each by a rule table of the version's descriptor
// (V::features, V::optional_datasets, V::required) and the creation record's switches. A later
// version's tables are the earlier one's with its changes (append, insert_after, prepend), so
// the difference reads in one place.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zrc/data_lab/shared/records.hpp"
#include "zrc/feature/requirement.hpp"
#include "zrc/format_types/format_types.hpp"
#include "zrc/media/features.hpp"

namespace zrc::data_lab::shared {

// The creation switch a name follows.
enum class When : std::uint8_t { always, segments, demographics, embeddings, force_spark, drop_invalid_rows };

// A name that creation writes and its switch; a version's table of them, in the order written.
using Rule = media::FeatureRule<When>;
template <std::size_t N>
using Rules = media::FeatureRules<When, N>;

// Whether WHEN holds for a creation record of the switches S.
bool holds(When when, const CreateSwitches& s);

// The features and provided flags of a new lab.
struct Offer {
    std::vector<std::string> features;
    feature::Requirements provides;
};

// The offer of a lab created with the switches S, by a version's tables: its FEATURES, the
// datasets it provides (OPTIONAL_DATASETS) followed by the format and hashing of its matching
// ids, and the flags it requires (REQUIRED).
Offer offer_of(std::span<const Rule> features, std::span<const Rule> optional_datasets, std::span<const Rule> required,
               const CreateSwitches& s, format_types::v0::FormatType format,
               std::optional<format_types::v0::HashingAlgorithm> hashing);

}  // namespace zrc::data_lab::shared
