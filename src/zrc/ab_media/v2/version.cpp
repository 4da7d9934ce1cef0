#include "zrc/ab_media/v2/version.hpp"

#include <utility>

#include "zrc/ab_media/v0/config.hpp"
#include "zrc/ab_media/v2/create.hpp"
#include "zrc/ab_media/v2/graph_versions.hpp"

namespace zrc::ab_media::v2 {

data_room::AbMediaDav create_wrapper(CreateAbMediaV2 create) { return create_room<V2>(std::move(create)); }

media::Room compile(const AbMediaComputeV2& compute,
                    const std::vector<std::string>& features,
                    const media::compatibility::ConsumerRequirements&) {
    const std::string config = v0::AbMediaConfigV0::of_room(compute.modelEvaluation, features).to_json();
    return compile_room(compute, config, features, GRAPH_V2);
}

}  // namespace zrc::ab_media::v2
