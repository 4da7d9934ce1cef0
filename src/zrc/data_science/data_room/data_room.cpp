#include "zrc/data_science/data_room/data_room.hpp"

#include <utility>

#include "json/schema.hpp"
#include "zrc/error/error.hpp"

namespace zrc::data_science::data_room {

namespace dr = kelvo_data_room_api::proto::data_room;
using error::CompileError;
using error::VerificationError;

ZRC_JSON_DEFINE(DataScienceDataRoom,
                json::one_key_union("DataScienceDataRoom", json::newtype("v4"), json::newtype("v5"), json::newtype("v6"),
                                    json::newtype("v7"), json::newtype("v8"), json::newtype("v9"), json::newtype("v10"),
                                    json::newtype("v11"), json::newtype("v12"), json::newtype("v13"), json::newtype("v14"),
                                    json::newtype("v15"), json::newtype("v16")));

namespace {

std::string_view text_of(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

DataScienceDataRoom DataScienceDataRoom::from_json(std::string_view text) { return json::from_str<DataScienceDataRoom>(text); }

std::string DataScienceDataRoom::to_json() const {
    json::Writer writer;
    json_write(writer, *this);
    return writer.take();
}

DataScienceDataRoomCompileOutput DataScienceDataRoom::compile(DataScienceDataRoom room) {
    DataScienceDataRoomCompileOutput out;
    try {
        out.high_level = wire::to_bytes(room.to_json());
    } catch (const json::Error& e) {
        throw CompileError("failed to serialize DataScienceDataRoom into JSON: " + e.debug());
    }
    std::visit(
        [&](auto& r) {
            using R = std::decay_t<decltype(r)>;
            if constexpr (shared::is_not_built<R>) {
                throw CompileError(shared::not_built_text(room.index()));
            } else {
                auto compiled = R::compile(std::move(r));
                out.data_room = wire::encode_length_delimited(compiled.data_room);
                out.commits.reserve(compiled.commits.size());
                for (auto& c : compiled.commits) {
                    out.commits.push_back(wire::encode_length_delimited(c));
                    c = {};
                }
                out.commit_context = shared::CommitCompileContext(std::move(compiled.context));
            }
        },
        room);
    return out;
}

DataScienceDataRoom DataScienceDataRoom::verify(std::span<const std::uint8_t> low_level_data_room,
                                                std::span<const wire::Bytes> low_level_commits,
                                                std::span<const std::uint8_t> high_level) {
    auto fail = [](std::string text) { return VerificationError(VerificationError::Other{CompileError(std::move(text))}); };
    dr::DataRoom data_room;
    try {
        data_room = wire::decode_length_delimited<dr::DataRoom>(low_level_data_room);
    } catch (const wire::DecodeError& e) {
        throw fail("failed to decode DataRoom: " + e.debug());
    }
    std::vector<dr::ConfigurationCommit> commits;
    commits.reserve(low_level_commits.size());
    for (const auto& bytes : low_level_commits) {
        try {
            commits.push_back(wire::decode_length_delimited<dr::ConfigurationCommit>(bytes));
        } catch (const wire::DecodeError& e) {
            throw fail("failed to decode ConfigurationCommit: " + e.debug());
        }
    }
    DataScienceDataRoom room;
    try {
        room = from_json(text_of(high_level));
    } catch (const json::Error& e) {
        throw fail("Failed to decode input: " + e.debug());
    }
    std::visit(
        [&](const auto& r) {
            using R = std::decay_t<decltype(r)>;
            if constexpr (shared::is_not_built<R>) {
                throw fail(shared::not_built_text(room.index()));
            } else {
                R::verify(data_room, commits, r);
            }
        },
        room);
    return room;
}

DataScienceDataRoom DataScienceDataRoom::upgrade_to_latest(DataScienceDataRoom room) {
    for (;;) {
        const bool upgraded = std::visit(
            [&room](auto& r) {
                if constexpr (requires { std::move(r).upgrade(); }) {
                    auto next = std::move(r).upgrade();
                    room = DataScienceDataRoom(std::move(next));
                    return true;
                } else {
                    return false;
                }
            },
            room);
        if (!upgraded) return room;
    }
}

}  // namespace zrc::data_science::data_room
