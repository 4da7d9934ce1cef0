#pragma once
// The audience part of an audience request: the audience to compute and every audience needed to
// compute it. Requests carry it as "generateAudience" and "lalAudience"; written, it is the whole
// content of the computation parameters "generate_audience.json" and "lal_audience.json".
#include <string>
#include <vector>

#include "json/json.hpp"
#include "zrc/ab_media/audience/audience.hpp"

namespace zrc::ab_media::request {

struct RequestedAudiencePayload {
    std::string target_ref;
    std::vector<audience::Audience> audiences;  // may be empty
    bool operator==(const RequestedAudiencePayload&) const = default;
};

ZRC_JSON_TYPE(RequestedAudiencePayload);

}  // namespace zrc::ab_media::request
