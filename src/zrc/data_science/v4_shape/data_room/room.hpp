#pragma once
// Rooms before v9, static (one configuration) or interactive (an initial configuration, the
// commits since and the automerge switch), with the operations the data science front end calls
// on a version of this shape (shape.hpp). A room compiles, verifies and upgrades by conversion:
// its documents become those of the v9 shape (to compile) or of the next version (to upgrade),
// their nodes converted as the upgrades convert them.
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "json/schema.hpp"
#include "zrc/data_science/shared/node_v2.hpp"
#include "zrc/data_science/shared/node_v6.hpp"
#include "zrc/data_science/v4_shape/commit/commit_record.hpp"
#include "zrc/data_science/v4_shape/data_room/configuration.hpp"
#include "zrc/data_science/v4_shape/shape.hpp"
#include "zrc/data_science/v9_shape/data_room/room.hpp"
#include "zrc/data_science/v9_shape/shared/node.hpp"

namespace zrc::data_science::v4_shape {

namespace data_room {

template <class Version>
struct InteractiveRoom {
    Configuration<Version> initialConfiguration;
    std::vector<commit::Commit<Version>> commits;  // oldest first
    bool enableAutomergeFeature = false;           // carried
    bool operator==(const InteractiveRoom&) const = default;
};

// {"static": configuration} or {"interactive": InteractiveRoom}.
template <class Version>
struct Room : std::variant<Configuration<Version>, InteractiveRoom<Version>> {
    using std::variant<Configuration<Version>, InteractiveRoom<Version>>::variant;
};

template <class Version>
constexpr auto interactive_room_record() {
    using R = InteractiveRoom<Version>;
    return json::record<R>(Version::names.interactive, json::field("initialConfiguration", &R::initialConfiguration),
                           json::field("commits", &R::commits),
                           json::field("enableAutomergeFeature", &R::enableAutomergeFeature));
}

template <class Version>
void json_read(json::Source& source, InteractiveRoom<Version>& room) {
    static constexpr auto record = interactive_room_record<Version>();
    json::read_schema(source, room, record);
}

template <class Version>
void json_write(json::Writer& writer, const InteractiveRoom<Version>& room) {
    static constexpr auto record = interactive_room_record<Version>();
    json::write_schema(writer, room, record);
}

template <class Version>
inline constexpr auto room_union = json::one_key_union(Version::names.room, json::newtype("static"), json::newtype("interactive"));

template <class Version>
void json_read(json::Source& source, Room<Version>& room) {
    json::read_schema(source, room, room_union<Version>);
}

template <class Version>
void json_write(json::Writer& writer, const Room<Version>& room) {
    json::write_schema(writer, room, room_union<Version>);
}

// ---- conversions -------------------------------------------------------------------------------

// NODE in the node model To: the same node, or the node the upgrades to To's model make of it
// (V2 to V6 to V9; V2 to V9 in one step, as through V6). NODE is taken apart.
template <class To, class From>
    requires(!std::is_reference_v<From>)
To convert_node(From&& node) {
    if constexpr (std::is_same_v<To, From>) {
        return std::move(node);
    } else if constexpr (std::is_same_v<To, shared::NodeV6>) {
        return shared::NodeV6::from_node_v2(std::move(node));
    } else if constexpr (std::is_same_v<From, shared::NodeV6>) {
        return v9_shape::shared::NodeV9::from_node_v6(std::move(node));
    } else {
        return v9_shape::shared::NodeV9::from_node_v2(std::move(node));
    }
}

// A configuration as the record To of a later version or of the v9 shape: the members of both
// (every record has them all) moved, the nodes converted.
template <class To, class From>
To convert_configuration(From&& from) {
    To to;
    to.id = std::move(from.id);
    to.title = std::move(from.title);
    to.description = std::move(from.description);
    to.participants = std::move(from.participants);
    to.nodes.reserve(from.nodes.size());
    for (auto& node : from.nodes) {
        to.nodes.push_back(convert_node<typename decltype(to.nodes)::value_type>(std::move(node)));
    }
    to.enableDevelopment = from.enableDevelopment;
    to.enclaveRootCertificatePem = std::move(from.enclaveRootCertificatePem);
    to.enclaveSpecifications = std::move(from.enclaveSpecifications);
    to.davSecretIdBase64 = std::move(from.davSecretIdBase64);
    to.enableServersideWasmValidation = from.enableServersideWasmValidation;
    to.enableTestDatasets = from.enableTestDatasets;
    to.enablePostWorker = from.enablePostWorker;
    to.enableSqliteWorker = from.enableSqliteWorker;
    to.enableSafePythonWorkerStacktrace = from.enableSafePythonWorkerStacktrace;
    to.enableAllowEmptyFilesInValidation = from.enableAllowEmptyFilesInValidation;
    to.enableAirlock = from.enableAirlock;
    to.enableForceSparkValidation = from.enableForceSparkValidation;
    return to;
}

// A commit as the record To, its node converted.
template <class To, class From>
To convert_commit(From&& from) {
    using Add = std::variant_alternative_t<0, typename decltype(To::kind)::variant>;
    auto& add = std::get<0>(from.kind);
    To to;
    to.id = std::move(from.id);
    to.name = std::move(from.name);
    to.enclaveDataRoomId = std::move(from.enclaveDataRoomId);
    to.historyPin = std::move(from.historyPin);
    to.kind = Add{convert_node<decltype(Add::node)>(std::move(add.node)), std::move(add.analysts),
                  std::move(add.enclaveSpecifications)};
    return to;
}

// A room as the room To (static or interactive as it was).
template <class To, class From>
To convert_room(From&& from) {
    using ToConfiguration = std::variant_alternative_t<0, typename To::variant>;
    using ToInteractive = std::variant_alternative_t<1, typename To::variant>;
    if (auto* configuration = std::get_if<0>(&from)) {
        return To(convert_configuration<ToConfiguration>(std::move(*configuration)));
    }
    auto& interactive = std::get<1>(from);
    ToInteractive to;
    to.initialConfiguration = convert_configuration<ToConfiguration>(std::move(interactive.initialConfiguration));
    to.commits.reserve(interactive.commits.size());
    for (auto& c : interactive.commits) {
        to.commits.push_back(convert_commit<typename decltype(to.commits)::value_type>(std::move(c)));
    }
    to.enableAutomergeFeature = interactive.enableAutomergeFeature;
    return To(std::move(to));
}

}  // namespace data_room

// ---- the operations of a version of this shape -------------------------------------------------

template <class Version>
typename Shape<Version>::RoomOutput Shape<Version>::compile_room(Room&& room) {
    return Compiled::compile_room(data_room::convert_room<typename Compiled::Room>(std::move(room)));
}

template <class Version>
void Shape<Version>::verify_room(const kelvo_data_room_api::proto::data_room::DataRoom& expected_data_room,
                                 const std::vector<kelvo_data_room_api::proto::data_room::ConfigurationCommit>& expected_commits,
                                 const Room& room) {
    Compiled::verify_room(expected_data_room, expected_commits, data_room::convert_room<typename Compiled::Room>(Room(room)));
}

template <class Version>
typename Shape<Version>::CommitOutput Shape<Version>::compile_commit(const Commit& commit, Context context) {
    return Compiled::compile_commit(data_room::convert_commit<typename Compiled::Commit>(Commit(commit)), std::move(context));
}

template <class Version>
void Shape<Version>::verify_commit(const kelvo_data_room_api::proto::data_room::ConfigurationCommit& expected,
                                   const Commit& commit, Context context) {
    Compiled::verify_commit(expected, data_room::convert_commit<typename Compiled::Commit>(Commit(commit)), std::move(context));
}

template <class Version>
template <class Next>
typename Next::Room Shape<Version>::upgrade(Room&& room) {
    auto next = data_room::convert_room<typename Next::Room>(std::move(room));
    auto& configuration = next.index() == 0 ? std::get<0>(next) : std::get<1>(next).initialConfiguration;
    if (Version::upgrade_resets.enableAllowEmptyFilesInValidation) configuration.enableAllowEmptyFilesInValidation = false;
    if (Version::upgrade_resets.enableForceSparkValidation) configuration.enableForceSparkValidation = false;
    return next;
}

}  // namespace zrc::data_science::v4_shape
