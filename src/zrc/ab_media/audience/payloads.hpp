#pragma once
// The parameter payloads of audience computations: for one target audience, the audience to
// generate with every audience it is built from, and, when a lookalike audience is involved, the
// target computed on top of that lookalike audience.
#include <optional>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "zrc/ab_media/audience/audience.hpp"
#include "zrc/ab_media/request/audience_payload.hpp"

namespace zrc::ab_media::audience {

// JSON: {"generate":{...},"lal":{...} or null}.
struct ParameterPayloads {
    request::RequestedAudiencePayload generate;
    std::optional<request::RequestedAudiencePayload> lal;
    bool operator==(const ParameterPayloads&) const = default;
};

ZRC_JSON_TYPE(ParameterPayloads);

// The payloads of TARGET_REF over AUDIENCES. Without a lookalike audience among the target and its
// dependencies, `generate` is the target with all of them and `lal` is absent. Otherwise, for the
// lookalike audience L that the walk from the target meets first (the target itself before all
// others): `generate` is L's seed with everything the seed is built from, and `lal` is the target
// with L and everything the target reaches without passing through L. Payload audiences carry no
// mutable data and are sorted by id, byte by byte. Throws CompileError with the walks' texts, and
// "Audience with id '…' not found" for a target or seed that no audience bears.
ParameterPayloads get_parameter_payloads(std::string_view target_ref, const std::vector<Audience>& audiences);

// The audiences without their mutable data, in the same order.
std::vector<Audience> strip_mutable_entries_from_audiences(std::vector<Audience> audiences);

}  // namespace zrc::ab_media::audience
