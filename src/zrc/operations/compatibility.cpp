// Whether a data lab can feed a media room: the checks that read documents of two room kinds.
#include "zrc/ab_media/data_room/data_room.hpp"
#include "zrc/data_lab/data_room/data_lab.hpp"
#include "zrc/lookalike_media/data_room/data_room.hpp"
#include "zrc/media_insights/data_room/data_room.hpp"
#include "zrc/operations/operations.hpp"
#include "zrc/versioned/dispatch.hpp"

namespace zrc::operations {

bool is_data_lab_compatible_with_lookalike_media_dav_serialized(std::string_view data_lab, std::string_view lm_dav) {
    const auto lab = data_lab::data_room::read_data_lab(data_lab);
    const auto room = versioned::read_or_throw<lookalike_media::data_room::LookalikeMediaDataRoom>(lm_dav);
    return lab.is_compatible_with_lookalike_requirements(room.get_requirements());
}

bool is_data_lab_compatible_with_media_insights_dav_serialized(std::string_view data_lab, std::string_view mi_dav) {
    const auto lab = data_lab::data_room::read_data_lab(data_lab);
    const auto room = versioned::read_or_throw<media_insights::data_room::MediaInsightsDav>(mi_dav);
    return lab.is_compatible_with_ab_media_dav(room.inner().consumes);
}

bool is_data_lab_compatible_with_ab_media_dav_serialized(std::string_view data_lab, std::string_view ab_media_dav) {
    const auto lab = data_lab::data_room::read_data_lab(data_lab);
    const auto room = versioned::read_or_throw<ab_media::data_room::AbMediaDav>(ab_media_dav);
    return lab.is_compatible_with_ab_media_dav(room.inner().consumes);
}

}  // namespace zrc::operations
