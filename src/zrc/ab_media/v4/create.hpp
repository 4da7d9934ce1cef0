#pragma once
// Room creation and compilation of the versions v4 to v7, whose payloads have the 27 members of
// shared::CreateFieldsDropInvalidRows and whose rooms compile with the graph of v4/graph.hpp.
#include <string>
#include <utility>
#include <vector>

#include "zrc/ab_media/data_room/data_room.hpp"
#include "zrc/ab_media/shared/create.hpp"
#include "zrc/ab_media/v4/graph.hpp"

namespace zrc::ab_media::v4 {

// The room of a payload as VERSION's: v0's features with the validation's, then the
// requirements (the data sets of v0's, and support for dropping invalid rows), then the
// computation record.
template <class Version>
data_room::AbMediaDav create(typename Version::Create p) {
    auto features = shared::features_v0(p);
    if (p.enableDropInvalidRows) features.emplace_back(DROP_INVALID_ROWS);
    features.emplace_back("ENABLE_PUBLISHER_DATASET_VALIDATION");
    features.emplace_back("FIXED_VALIDATION_DROP_DUPLICATES_BUG");
    if (Version::fixed_pandas_duplicates) features.emplace_back("FIXED_VALIDATION_DROP_DUPLICATES_BUG_PANDAS");
    auto consumes = shared::consumer_requirements(p);
    consumes.optional.insert(consumes.optional.begin(), feature::RequirementFlag::from_supported("DROP_INVALID_ROWS"));
    return data_room::room_of<Version>(media::compute_of<typename Version::Compute>(std::move(p)), std::move(features),
                                       std::move(consumes));
}

}  // namespace zrc::ab_media::v4
