#pragma once
// Room creation of v2 on: v1's features with the dropping of invalid rows and the validation of
// the publisher's tables, and v1's requirements with the dropping of invalid rows supported.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zrc/ab_media/data_room/data_room.hpp"
#include "zrc/ab_media/shared/create.hpp"
#include "zrc/ab_media/v2/features.hpp"
#include "zrc/feature/requirement.hpp"

namespace zrc::ab_media::v2 {

// The room of a 27-member payload as VERSION's; LATER_FEATURES end its feature list.
template <class Version, class Payload>
data_room::AbMediaDav create_room(Payload&& p, std::initializer_list<std::string_view> later_features = {}) {
    auto features = shared::features_v0(p);
    if (p.enableDropInvalidRows) features.emplace_back(feature_name::DROP_INVALID_ROWS);
    features.emplace_back(feature_name::PUBLISHER_DATASET_VALIDATION);
    for (std::string_view f : later_features) features.emplace_back(f);
    auto consumes = shared::consumer_requirements(p);
    consumes.optional.insert(consumes.optional.begin(), feature::RequirementFlag::from_supported("DROP_INVALID_ROWS"));
    auto compute = media::compute_of<typename Version::Compute>(std::forward<Payload>(p));
    return data_room::room_of<Version>(std::move(compute), std::move(features), std::move(consumes));
}

}  // namespace zrc::ab_media::v2
