#include <utility>

#include "zrc/ab_media/shared/create.hpp"
#include "zrc/ab_media/v0/version.hpp"

namespace zrc::ab_media::v0 {

data_room::AbMediaDav create_wrapper(CreateAbMediaV0 create) { return shared::create_v0<V0>(std::move(create)); }

}  // namespace zrc::ab_media::v0
