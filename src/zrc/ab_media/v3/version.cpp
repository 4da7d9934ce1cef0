#include "zrc/ab_media/v3/version.hpp"

#include <utility>

#include "zrc/ab_media/v0/config.hpp"
#include "zrc/ab_media/v2/create.hpp"
#include "zrc/ab_media/v2/graph_versions.hpp"

namespace zrc::ab_media::v3 {

data_room::AbMediaDav create_wrapper(CreateAbMediaV3 create) {
    return v2::create_room<V3>(std::move(create), {v2::feature_name::FIXED_VALIDATION_DROP_DUPLICATES_BUG});
}

media::Room compile(const AbMediaComputeV3& compute,
                    const std::vector<std::string>& features,
                    const media::compatibility::ConsumerRequirements&) {
    const std::string config = v0::AbMediaConfigV0::of_room(compute.modelEvaluation, features).to_json();
    return v2::compile_room(compute, config, features, v2::GRAPH_V3);
}

}  // namespace zrc::ab_media::v3
