#pragma once
// Rooms of v9, and of every version that keeps their shape: static (one configuration) or
// interactive (an initial configuration, the commits since and the automerge switch), with the
// operations the data science front end calls on a version of this shape (shape.hpp). Versions
// differ only in what their descriptor says: record names, node compiler, next version.
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "json/schema.hpp"
#include "messages/data_room/data_room.hpp"
#include "zrc/data_science/v9_shape/commit/commit.hpp"
#include "zrc/data_science/v9_shape/data_room/configuration.hpp"
#include "zrc/data_science/v9_shape/shape.hpp"
#include "zrc/error/error.hpp"

namespace zrc::data_science::v9_shape {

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
void json_read(json::Source& source, InteractiveRoom<Version>& room) {
    using R = InteractiveRoom<Version>;
    static constexpr auto schema = json::record<R>(
        Version::names.interactive, json::field("initialConfiguration", &R::initialConfiguration),
        json::field("commits", &R::commits), json::field("enableAutomergeFeature", &R::enableAutomergeFeature));
    json::read_schema(source, room, schema);
}

template <class Version>
void json_write(json::Writer& writer, const InteractiveRoom<Version>& room) {
    writer.begin_object();
    writer.plain_key("initialConfiguration");
    json_write(writer, room.initialConfiguration);
    writer.plain_key("commits");
    json_write(writer, room.commits);
    writer.plain_key("enableAutomergeFeature");
    writer.boolean(room.enableAutomergeFeature);
    writer.end_object();
}

template <class Version>
void json_read(json::Source& source, Room<Version>& room) {
    static constexpr auto schema =
        json::one_key_union(Version::names.room, json::newtype("static"), json::newtype("interactive"));
    json::read_schema(source, room, schema);
}

template <class Version>
void json_write(json::Writer& writer, const Room<Version>& room) {
    writer.begin_object();
    writer.plain_key(room.index() == 0 ? "static" : "interactive");
    std::visit([&writer](const auto& r) { json_write(writer, r); }, room);
    writer.end_object();
}

}  // namespace data_room

// ---- the operations of a version of this shape -------------------------------------------------

template <class Version>
typename Shape<Version>::RoomOutput Shape<Version>::compile_room(Room&& room) {
    if (auto* configuration = std::get_if<data_room::Configuration<Version>>(&room)) {
        auto [data_room, state] = data_room::compile_configuration(std::move(*configuration), false, Version::node_compiler);
        return {std::move(data_room), {}, Context{std::move(state)}};
    }
    auto& interactive = std::get<data_room::InteractiveRoom<Version>>(room);
    auto [data_room, state] =
        data_room::compile_configuration(std::move(interactive.initialConfiguration), true, Version::node_compiler,
                                         interactive.commits.size());
    RoomOutput out{std::move(data_room), {}, Context{std::move(state)}};
    out.commits.reserve(interactive.commits.size());
    for (auto& c : interactive.commits) {
        out.commits.push_back(commit::compile_commit(std::move(c), out.context, Version::node_compiler));
    }
    return out;
}

template <class Version>
void Shape<Version>::verify_room(const kelvo_data_room_api::proto::data_room::DataRoom& expected_data_room,
                                 const std::vector<kelvo_data_room_api::proto::data_room::ConfigurationCommit>& expected_commits,
                                 const Room& room) {
    namespace dr = kelvo_data_room_api::proto::data_room;
    RoomOutput compiled;
    try {
        compiled = compile_room(Room(room));
    } catch (const error::CompileError& e) {
        throw error::VerificationError(error::VerificationError::EncodingFailed{e});
    }
    // Compared as messages, which the mismatch text shows.
    const auto data_room = wire::decode_length_delimited<dr::DataRoom>(compiled.data_room);
    std::vector<dr::ConfigurationCommit> commits;
    commits.reserve(compiled.commits.size());
    for (const auto& encoded : compiled.commits) {
        commits.push_back(wire::decode_length_delimited<dr::ConfigurationCommit>(encoded));
    }
    if (!(data_room == expected_data_room) || !(commits == expected_commits)) {
        throw error::VerificationError(error::VerificationError::Other{error::CompileError(
            data_room::mismatch_text(expected_data_room, expected_commits, data_room, commits))});
    }
}

template <class Version>
typename Shape<Version>::CommitOutput Shape<Version>::compile_commit(const Commit& commit, Context context) {
    auto compiled = commit::compile_commit(commit, context, Version::node_compiler);
    return {std::move(compiled), std::move(context)};
}

template <class Version>
void Shape<Version>::verify_commit(const kelvo_data_room_api::proto::data_room::ConfigurationCommit& expected,
                                   const Commit& commit, Context context) {
    commit::verify_commit(expected, commit, std::move(context), Version::node_compiler);
}

template <class Version>
template <class Next>
typename Next::Room Shape<Version>::upgrade(Room&& room) {
    if (auto* configuration = std::get_if<data_room::Configuration<Version>>(&room)) {
        return data_room::Configuration<Next>{std::move(static_cast<data_room::ConfigurationFields&>(*configuration))};
    }
    auto& interactive = std::get<data_room::InteractiveRoom<Version>>(room);
    data_room::InteractiveRoom<Next> next;
    next.initialConfiguration = {std::move(static_cast<data_room::ConfigurationFields&>(interactive.initialConfiguration))};
    next.commits.reserve(interactive.commits.size());
    for (auto& c : interactive.commits) next.commits.push_back({std::move(static_cast<commit::CommitFields&>(c))});
    next.enableAutomergeFeature = interactive.enableAutomergeFeature;
    return next;
}

}  // namespace zrc::data_science::v9_shape
