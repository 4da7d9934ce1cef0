#pragma once
// The one script of the two trigger computations ("run_create_audience_user_list" and its
// lookalike twin) in every version. Running a trigger has the user list it mounts computed; the
// trigger hands none of it on, since the roles that may run it are not all roles that may read
// the list.
#include <string_view>

namespace zrc::ab_media::shared {

inline constexpr std::string_view RUN_CREATE_AUDIENCE_USER_LIST_SCRIPT =
    "ab_media/v0/scripts/run_create_audience_user_list.py";

}  // namespace zrc::ab_media::shared
