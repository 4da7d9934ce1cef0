#pragma once
// History pins: the 32 bytes that identify a data science room together with the exact sequence
// of commits compiled on it so far. A pin is SHA-256 over the room id bytes followed by the
// SHA-256 of each commit's plain encoding, in history order; every commit compiler of every
// version computes its commit's pin this way, so the bytes are fixed exactly.
#include <array>
#include <cstdint>
#include <span>

#include "messages/data_room/data_room.hpp"

struct evp_md_ctx_st;

namespace zrc::data_science::shared {

using HistoryPin = std::array<std::uint8_t, 32>;

// An incremental SHA-256 digest. A copy carries on from the state absorbed so far, so a history
// can be extended by one commit without hashing the earlier ones again.
class Sha256 {
public:
    Sha256();
    Sha256(const Sha256& other);
    Sha256& operator=(const Sha256& other);
    Sha256(Sha256&& other) noexcept;
    Sha256& operator=(Sha256&& other) noexcept;
    ~Sha256();

    Sha256& update(std::span<const std::uint8_t> bytes);
    // The digest of what was absorbed; the state itself is left as it is, unless it is an
    // rvalue about to be dropped.
    HistoryPin digest() const&;
    HistoryPin digest() &&;

private:
    HistoryPin finish();  // ends the state

    evp_md_ctx_st* ctx_;
};

HistoryPin sha256(std::span<const std::uint8_t> bytes);

// SHA-256 of COMMIT's plain encoding (no length prefix): what a pin takes of each commit.
HistoryPin commit_digest(const kelvo_data_room_api::proto::data_room::ConfigurationCommit& commit);

// The same digest, of COMMIT's length-delimited encoding (the prefix is skipped): a commit that
// is encoded for output anyway is not encoded a second time for its pin.
HistoryPin commit_digest(std::span<const std::uint8_t> length_delimited);

// The pin of the history whose commits have DIGESTS (commit_digest of each, in history order).
HistoryPin history_pin_from_digests(std::span<const std::uint8_t> room_id, std::span<const HistoryPin> digests);

// The pin of the history COMMITS (earliest first; the commit just compiled last) of the room with
// id bytes ROOM_ID (the hex-decoded "enclaveDataRoomId", never its text). No commits: SHA-256 of
// the room id alone.
HistoryPin generate_history_pin(std::span<const std::uint8_t> room_id,
                                std::span<const kelvo_data_room_api::proto::data_room::ConfigurationCommit> commits);

}  // namespace zrc::data_science::shared
