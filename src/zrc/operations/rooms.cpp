// The media rooms' upgrades, the audiences and the data lab's node names.
#include <algorithm>
#include <iterator>
#include <utility>

#include "zrc/ab_media/audience/audience.hpp"
#include "zrc/ab_media/audience/payloads.hpp"
#include "zrc/ab_media/audience/walk.hpp"
#include "zrc/ab_media/data_room/data_room.hpp"
#include "zrc/media_insights/data_room/data_room.hpp"
#include "zrc/operations/documents.hpp"
#include "zrc/operations/operations.hpp"

namespace zrc::operations {

namespace {

using ab_media::audience::Audience;

// One audience per text, in order. The reader's message does not reach the caller: the first text
// that is not an audience fails the call with a fixed text and no prefix.
std::vector<Audience> read_audiences(std::span<const std::string_view> texts) {
    std::vector<Audience> audiences;
    audiences.reserve(texts.size());
    try {
        for (const auto text : texts) audiences.push_back(ab_media::audience::read_audience(text));
    } catch (const json::Error&) {
        throw error::UnprefixedError("Failed to convert audience");
    }
    return audiences;
}

}  // namespace

std::string upgrade_media_insights_dav_to_latest(std::string_view input) {
    namespace mi = media_insights::data_room;
    auto room = read_input<mi::MediaInsightsDav>(input);
    const mi::MediaInsightsDav upgraded(mi::convert_any_to_latest(std::move(room.inner())));
    return write_output(upgraded, "Media Insights DAV");
}

std::string upgrade_ab_media_dav_to_latest(std::string_view input) {
    namespace ab = ab_media::data_room;
    return write_output(ab::convert_any_to_latest(read_input<ab::AbMediaDav>(input)), "Audience Builder DAV");
}

std::string get_parameter_payloads(std::string_view target_ref, std::span<const std::string_view> audiences) {
    const auto payloads = ab_media::audience::get_parameter_payloads(target_ref, read_audiences(audiences));
    try {
        return json::to_string(payloads);
    } catch (const json::Error&) {
        throw error::UnprefixedError("Failed to serialize parameter payloads");
    }
}

bool does_audience_depend_on_lookalike_audience(std::string_view target_ref, std::span<const std::string_view> audiences) {
    return ab_media::audience::does_audience_depend_on_lookalike_audience(target_ref, read_audiences(audiences));
}

// The ids in the order the walk first reaches them.
std::vector<std::string> get_audience_dependencies(std::string_view target_ref,
                                                   std::span<const std::string_view> audiences) {
    return ab_media::audience::get_audience_dependencies(target_ref, read_audiences(audiences), {});
}

std::string get_lookalike_media_node_names_from_data_lab_data_type(std::string_view input) {
    using Entry = std::pair<std::string_view, std::string_view>;
    static constexpr Entry nodes[] = {
        {"MATCHING_DATA", "matching"},
        {"SEGMENTS_DATA", "segments"},
        {"DEMOGRAPHICS_DATA", "demographics"},
        {"EMBEDDINGS_DATA", "embeddings"},
    };
    const Entry* found = std::ranges::find(nodes, input, &Entry::first);
    return std::string(found == std::end(nodes) ? "Unknown" : found->second);
}

}  // namespace zrc::operations
