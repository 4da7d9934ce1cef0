#include "zrc/ab_media/v6/version.hpp"

#include <utility>

#include "zrc/ab_media/v4/create.hpp"

namespace zrc::ab_media::v6 {

data_room::AbMediaDav create_wrapper(CreateAbMediaV6 create) { return v4::create<V6>(std::move(create)); }

media::Room compile(const AbMediaComputeV6& compute, const std::vector<std::string>& features,
                    const media::compatibility::ConsumerRequirements&) {
    return v4::compile_room(V6::graph, compute, features);
}

}  // namespace zrc::ab_media::v6
