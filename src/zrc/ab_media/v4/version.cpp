#include "zrc/ab_media/v4/version.hpp"

#include <utility>

#include "zrc/ab_media/v4/create.hpp"

namespace zrc::ab_media::v4 {

data_room::AbMediaDav create_wrapper(CreateAbMediaV4 create) { return v4::create<V4>(std::move(create)); }

media::Room compile(const AbMediaComputeV4& compute, const std::vector<std::string>& features,
                    const media::compatibility::ConsumerRequirements&) {
    return v4::compile_room(V4::graph, compute, features);
}

}  // namespace zrc::ab_media::v4
