#pragma once
// Rooms of v9, and of every version that keeps their shape: static (one configuration) or
// interactive (an initial configuration, the commits since and the automerge switch), with the
// room compile, verify and upgrade. Versions differ only in their record names and the version
// a room upgrades to (their Version type).
#include <type_traits>
#include <variant>
#include <vector>

#include "json/json.hpp"
#include "zrc/data_science/v9/commit/commit.hpp"
#include "zrc/data_science/v9/data_room/configuration.hpp"

namespace zrc::data_science::v9::data_room {

template <class Version>
struct Configuration : ConfigurationFields {
    bool operator==(const Configuration&) const = default;
};

template <class Version>
struct InteractiveRoom : InteractiveFields {
    bool operator==(const InteractiveRoom&) const = default;
};

template <class Version>
struct Room : std::variant<Configuration<Version>, InteractiveRoom<Version>> {
    using std::variant<Configuration<Version>, InteractiveRoom<Version>>::variant;
    using Context = shared::CommitCompileContextOf<Version>;

    struct CompileOutput {
        kelvo_data_room_api::proto::data_room::DataRoom data_room;
        std::vector<kelvo_data_room_api::proto::data_room::ConfigurationCommit> commits;  // none for a static room
        Context context;  // after the last commit
    };

    // Throws error::CompileError. A room passed as an rvalue gives its nodes to the context.
    static CompileOutput compile(const Room& room) {
        return output(std::visit([](const auto& r) { return compile_parts(r); }, room));
    }
    static CompileOutput compile(Room&& room) {
        return output(std::visit([](auto& r) { return compile_parts(std::move(r)); }, room));
    }

    // Throws error::VerificationError.
    static void verify(const kelvo_data_room_api::proto::data_room::DataRoom& expected_data_room,
                       const std::vector<kelvo_data_room_api::proto::data_room::ConfigurationCommit>& expected_commits,
                       const Room& room) {
        std::visit(
            [&](const auto& r) {
                if constexpr (std::is_same_v<std::decay_t<decltype(r)>, Configuration<Version>>) {
                    verify_room(expected_data_room, expected_commits, r, false, {});
                } else {
                    verify_room(expected_data_room, expected_commits, r.initialConfiguration, true, r.commits);
                }
            },
            room);
    }

    // The same room in the next version of this shape; nothing is checked or compiled.
    template <class V = Version>
        requires requires { typename V::Next; }
    Room<typename V::Next> upgrade() && {
        using Next = typename V::Next;
        if (auto* s = std::get_if<Configuration<Version>>(this)) {
            return Configuration<Next>{std::move(static_cast<ConfigurationFields&>(*s))};
        }
        auto& i = std::get<InteractiveRoom<Version>>(*this);
        return InteractiveRoom<Next>{std::move(static_cast<InteractiveFields&>(i))};
    }

private:
    static CompileOutput output(CompiledRoom compiled) {
        return {std::move(compiled.data_room), std::move(compiled.commits), Context{std::move(compiled.state)}};
    }
    static CompiledRoom compile_parts(const Configuration<Version>& configuration) {
        return compile_room(configuration, false, {});
    }
    static CompiledRoom compile_parts(const InteractiveRoom<Version>& room) {
        return compile_room(room.initialConfiguration, true, room.commits);
    }
    static CompiledRoom compile_parts(Configuration<Version>&& configuration) {
        return compile_room(std::move(configuration), false, {});
    }
    static CompiledRoom compile_parts(InteractiveRoom<Version>&& room) {
        return compile_room(std::move(room.initialConfiguration), true, room.commits);
    }
};

template <class Version>
void json_read(json::Source& source, Configuration<Version>& configuration) {
    read_configuration_fields(source, configuration, Version::names.configuration);
}

template <class Version>
void json_write(json::Writer& writer, const Configuration<Version>& configuration) {
    write_configuration_fields(writer, configuration);
}

template <class Version>
void json_read(json::Source& source, InteractiveRoom<Version>& room) {
    read_interactive_fields(source, room, Version::names);
}

template <class Version>
void json_write(json::Writer& writer, const InteractiveRoom<Version>& room) {
    write_interactive_fields(writer, room);
}

template <class Version>
void json_read(json::Source& source, Room<Version>& room) {
    read_room(source, Version::names.room, [&room](std::size_t member, json::Source& content) {
        if (member == 0) {
            json_read(content, room.template emplace<0>());
        } else {
            json_read(content, room.template emplace<1>());
        }
    });
}

template <class Version>
void json_write(json::Writer& writer, const Room<Version>& room) {
    writer.begin_object();
    writer.plain_key(room.index() == 0 ? "static" : "interactive");
    std::visit([&writer](const auto& r) { json_write(writer, r); }, room);
    writer.end_object();
}

using DataScienceDataRoomConfigurationV9 = Configuration<V9>;
using InteractiveDataScienceDataRoomV9 = InteractiveRoom<V9>;
using DataScienceDataRoomV9 = Room<V9>;

}  // namespace zrc::data_science::v9::data_room
