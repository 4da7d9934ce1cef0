#include "zrc/ab_media/shared/create.hpp"

#include "zrc/media_insights/shared/create.hpp"

namespace zrc::ab_media::shared {

media_insights::compatibility::ConsumerRequirements consumer_requirements(bool insights, bool lookalike_audiences,
                                                                          format_types::v0::FormatType matching_id_format,
                                                                          std::optional<format_types::v0::HashingAlgorithm> hashing) {
    return media_insights::shared::consumer_requirements(insights, lookalike_audiences, matching_id_format, hashing);
}

}  // namespace zrc::ab_media::shared
