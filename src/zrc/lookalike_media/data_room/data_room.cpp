#include "zrc/lookalike_media/data_room/data_room.hpp"

#include <type_traits>
#include <utility>

#include "wire/message.hpp"
#include "zrc/error/convert.hpp"
#include "zrc/error/error.hpp"
#include "zrc/lookalike_media/shared/features.hpp"
#include "zrc/media/create.hpp"
#include "zrc/media/room.hpp"
#include "zrc/versioned/dispatch.hpp"

namespace zrc::lookalike_media::data_room {

namespace dr = kelvo_data_room_api::proto::data_room;
namespace fn = shared::feature_name;
using feature::RequirementFlag;

namespace {

RequirementFlag dataset(std::string name) {
    return {std::move(name), {feature::RequirementFlagValue{feature::Dataset{}}}};
}

v3::LookalikeMediaDavWrapper create_v3(v3::compute::CreateLookalikeMediaDavCompute&& payload) {
    return versioned::with_index<ComputeVersions::count>(payload.index(), [&payload](auto I) {
        using V = ComputeVersions::At<I>;
        shared::CreateFields& fields = std::get<I>(payload);
        constexpr bool v1 = V::create_members == shared::CreateMembers::v1;
        v3::LookalikeMediaDavWrapper room;
        room.features = V::features_of(fields);
        room.consumes = consumer_list(fields.matchingIdFormat, fields.hashMatchingIdWith, v1);
        const bool debug = fields.enableDebugMode;
        auto record = media::compute_of<typename V::Compute>(std::move(fields));
        record.enableDebugMode = debug;
        room.compute.known = v3::compute::LookalikeMediaDavCompute(std::in_place_index<I>, std::move(record));
        return room;
    });
}

}  // namespace

feature::Requirements consumer_list(format_types::v0::FormatType format,
                                    std::optional<format_types::v0::HashingAlgorithm> hashing,
                                    bool multiple_matching_ids) {
    feature::Requirements out;
    out.optional = {dataset("DEMOGRAPHICS_DATA"), dataset("EMBEDDINGS_DATA")};
    if (multiple_matching_ids) out.optional.push_back(RequirementFlag::from_supported("MULTIPLE_MATCHING_ID"));
    out.required = {dataset("MATCHING_DATA"), dataset("SEGMENTS_DATA"), RequirementFlag::from_matching_id_format(format),
                    RequirementFlag::from_matching_id_hashing_algorithm(hashing)};
    return out;
}

LookalikeMediaDataRoom LookalikeMediaDataRoom::create(CreateLookalikeMediaDataRoom&& payload) {
    return versioned::with_index<Versions::count>(payload.index(), [&payload](auto I) {
        if constexpr (std::is_same_v<Versions::At<I>, v3::V3>) {
            return LookalikeMediaDataRoom(std::in_place_index<I>, create_v3(std::get<I>(std::move(payload))));
        } else {
            // A legacy payload is the room's record.
            return LookalikeMediaDataRoom(std::in_place_index<I>, std::get<I>(std::move(payload)));
        }
    });
}

std::vector<std::string> LookalikeMediaDataRoom::get_features() const {
    if (const auto* room = std::get_if<v3::LookalikeMediaDavWrapper>(this)) return room->features;
    return {std::string(fn::GENERATE_INSIGHTS_COMPUTATION)};
}

feature::Requirements LookalikeMediaDataRoom::get_requirements() const {
    return std::visit(
        [](const auto& room) -> feature::Requirements {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(room)>, v3::LookalikeMediaDavWrapper>) {
                return room.consumes;
            } else {
                return consumer_list(room.matchingIdFormat, room.hashMatchingIdWith);
            }
        },
        static_cast<const Variant&>(*this));
}

feature::RequirementList LookalikeMediaDataRoom::get_consumed_datasets() const {
    const feature::Requirements requirements = get_requirements();
    auto names = [](const std::vector<RequirementFlag>& flags) {
        std::vector<std::string> out;
        for (const RequirementFlag& flag : flags) {
            if (flag.details.known && std::holds_alternative<feature::Dataset>(*flag.details.known)) out.push_back(flag.name);
        }
        return out;
    };
    return {names(requirements.optional), names(requirements.required)};
}

namespace {

media::Room compile_room(const LookalikeMediaDataRoom& room) {
    return versioned::with_index<Versions::count>(room.index(), [&room](auto I) {
        using V = Versions::At<I>;
        const auto& content = std::get<I>(room);
        if constexpr (std::is_same_v<V, v3::V3>) {
            return v3::compute::compile_data_room_compute(content.compute, room.get_features(), room.get_requirements());
        } else {
            // The legacy compilers see neither features nor requirements: the record's switches.
            return V::compile(content, V::features_of(content));
        }
    });
}

}  // namespace

dr::DataRoom compile_lookalike_media_data_room(const LookalikeMediaDataRoom& room) { return compile_room(room); }

wire::Bytes compile_lookalike_media_data_room_serialized(std::string_view room) {
    return compile_room(versioned::read_or_throw<LookalikeMediaDataRoom>(room)).encode();
}

std::string create_lookalike_media_data_room_serialized(std::string_view payload) {
    auto request = versioned::read_or_throw<CreateLookalikeMediaDataRoom>(payload);
    return versioned::write_or_throw(LookalikeMediaDataRoom::create(std::move(request)));
}

std::vector<std::string> get_lookalike_media_data_room_features_serialized(std::string_view room) {
    return versioned::read_or_throw<LookalikeMediaDataRoom>(room).get_features();
}

std::string get_lookalike_media_data_room_consumed_datasets_serialized(std::string_view room) {
    return versioned::write_or_throw(versioned::read_or_throw<LookalikeMediaDataRoom>(room).get_consumed_datasets());
}

}  // namespace zrc::lookalike_media::data_room
