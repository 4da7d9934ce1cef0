#include "zrc/ab_media/v5/version.hpp"

#include <utility>

#include "zrc/ab_media/v4/create.hpp"

namespace zrc::ab_media::v5 {

data_room::AbMediaDav create_wrapper(CreateAbMediaV5 create) { return v4::create<V5>(std::move(create)); }

media::Room compile(const AbMediaComputeV5& compute, const std::vector<std::string>& features,
                    const media::compatibility::ConsumerRequirements&) {
    return v4::compile_room(V5::graph, compute, features);
}

}  // namespace zrc::ab_media::v5
