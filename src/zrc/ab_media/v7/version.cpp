#include "zrc/ab_media/v7/version.hpp"

#include <utility>

#include "zrc/ab_media/v4/create.hpp"

namespace zrc::ab_media::v7 {

data_room::AbMediaDav create_wrapper(CreateAbMediaV7 create) { return v4::create<V7>(std::move(create)); }

media::Room compile(const AbMediaComputeV7& compute, const std::vector<std::string>& features,
                    const media::compatibility::ConsumerRequirements&) {
    return v4::compile_room(V7::graph, compute, features);
}

}  // namespace zrc::ab_media::v7
