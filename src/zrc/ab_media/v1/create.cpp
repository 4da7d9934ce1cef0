#include <utility>

#include "zrc/ab_media/shared/create.hpp"
#include "zrc/ab_media/v1/version.hpp"

namespace zrc::ab_media::v1 {

data_room::AbMediaDav create_wrapper(CreateAbMediaV1 create) { return shared::create_v0<V1>(std::move(create)); }

}  // namespace zrc::ab_media::v1
