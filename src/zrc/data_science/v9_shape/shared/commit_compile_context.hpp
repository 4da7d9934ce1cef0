#pragma once
// The commit compile context of v9 and v10 rooms: what a room and its commits so far have defined,
// and per compiled commit the pin it produced and the participants valid after it. The room's
// configuration compile creates it, each commit compile takes it by value and returns it grown;
// between calls the caller keeps it as an opaque value.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zrc/data_science/shared/commit_merge_metadata.hpp"
#include "zrc/data_science/shared/enclave_specification.hpp"
#include "zrc/data_science/shared/history_pin.hpp"
#include "zrc/data_science/shared/participant.hpp"
#include "zrc/data_science/v9_shape/shared/node.hpp"

namespace zrc::data_science::v9_shape::shared {

using data_science::shared::HistoryPin;

// One compiled commit, in compile order: what later commits read of it. The commit itself and its
// configuration commit go to the caller; no later compile reads them.
struct CompiledCommit {
    data_science::shared::DataScienceCommitMergeMetadata merge_metadata;
    HistoryPin digest{};  // SHA-256 of the configuration commit's encoding, which later pins reuse
};

// The state of a room for its next commit; the same for every version of the v9 shape.
struct CommitCompileState {
    // The current participants: the configuration's, grown by commits (new analysts appended,
    // analyst permissions appended to existing participants). Set and grown only through
    // set_initial_participants() and add_participant(), which keep `participant_states`.
    std::vector<data_science::shared::Participant> participants;
    std::vector<CompiledCommit> commits;
    NodeTable nodes;  // every node of the configuration and of every compiled commit
    data_science::shared::EnclaveSpecificationContexts enclave_specifications;
    bool enable_development = false;
    bool is_interactive = false;

    // Each state a participant has had: after the room's creation (position 0) and after each
    // commit that changed it (its position in `commits`, from 1). The participants valid after
    // commit k are each user's last state at a position up to k; where a user is listed twice,
    // the later entry is the one that counts. Entries of `participants` only ever grow by
    // permissions appended to them, so a state is an entry and how many of its permissions it had
    // then: recording one copies nothing.
    struct ParticipantState {
        std::size_t since = 0;
        std::size_t entry = 0;        // in `participants`
        std::size_t permissions = 0;  // the first this many of the entry's permissions
        std::size_t previous = none;  // the user's state before this one, in `participant_states`
    };
    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    // Per user of `participants`: where it is listed first, whether a later entry lists it again,
    // and its last state. The states of all users share one list, each linked to the one before
    // it, and users are found through an index of their own: a room's participants and their
    // states cost a few growing lists, not allocations per user and per state.
    struct ParticipantHistory {
        std::size_t first = 0;
        bool listed_again = false;
        std::size_t last = none;  // in `participant_states`
    };
    std::vector<ParticipantHistory> participant_histories;
    std::vector<ParticipantState> participant_states;

    // Starts `participants` and the participant states from the configuration's PARTICIPANTS.
    void set_initial_participants(std::vector<data_science::shared::Participant> participants);

    // The first entry of USER in `participants` (null when there is none) and whether a later
    // entry lists the user again.
    struct ParticipantEntry {
        data_science::shared::Participant* first = nullptr;
        bool listed_again = false;
    };
    ParticipantEntry find_participant(std::string_view user);
    // Appends PARTICIPANT, whose user is not listed yet, to `participants`.
    data_science::shared::Participant& add_participant(data_science::shared::Participant participant);
    // Records PARTICIPANT, an entry of `participants`, as its user's state after the commit about
    // to be appended to `commits`.
    void record_participant(const data_science::shared::Participant& participant);

    // The pins a commit may name: SHA-256 of ROOM_ID (the state before any commit), then the pin
    // after each compiled commit. One entry more than `commits`.
    std::vector<HistoryPin> all_pins(std::span<const std::uint8_t> room_id) const;

    // The position of PIN in all_pins(ROOM_ID), or none.
    std::optional<std::size_t> find_pin(std::span<const std::uint8_t> room_id, std::span<const std::uint8_t> pin) const;

    // USER's participant record in the state PIN names, or none when USER was no participant
    // then. Throws error::CompileError "History pin does not refer to an existing history".
    std::optional<data_science::shared::Participant> participant_at_history_pin(std::span<const std::uint8_t> room_id,
                                                                                std::span<const std::uint8_t> pin,
                                                                                std::string_view user) const;
    // The same for the state at POSITION in all_pins().
    std::optional<data_science::shared::Participant> participant_at(std::size_t position, std::string_view user) const;

    // The pin after a commit with DIGEST compiled next, for a room with id bytes ROOM_ID.
    HistoryPin next_pin(std::span<const std::uint8_t> room_id, const HistoryPin& digest);

private:
    // What the pins of one room id share: the pin before any commit, and the outer digest having
    // absorbed the room id and the digests of the first `absorbed` commits, so that the next pin
    // costs one commit, not the whole history. next_pin() absorbs its digest ahead of the commit
    // its caller appends next (`last` tells whether it did). Kept for the last room id asked
    // about; rebuilt when a call brings another.
    struct PinChain {
        wire::Bytes room_id;
        HistoryPin initial{};
        data_science::shared::Sha256 outer;
        std::size_t absorbed = 0;
        HistoryPin last{};  // the digest absorbed last
    };
    PinChain& chain(std::span<const std::uint8_t> room_id) const;
    mutable std::optional<PinChain> chain_;

    // The position of USER's history in `participant_histories`, or `none`; HASH is hash_text(USER).
    std::size_t find_history(std::string_view user) const { return find_history(user, hash_text(user)); }
    std::size_t find_history(std::string_view user, std::size_t hash) const;
    // The position of the history of USER, the user of entry ENTRY of `participants` (the next one
    // of those given to this so far, which may be about to be appended): its own, or one added for
    // it, first listed there. Kept as the entry's history.
    std::size_t history_of_entry(std::string_view user, std::size_t entry);
    // Makes STATE the last of HISTORY; it replaces one recorded at the same position.
    void add_state(ParticipantHistory& history, ParticipantState state);

    // Open addressing over the users' names: per slot the name's hash and 1 + the position of its
    // history (0: empty). A power of two in size, at most half full.
    struct UserSlot {
        std::size_t hash = 0;
        std::size_t history = 0;
    };
    std::vector<UserSlot> user_slots_;
    // Per entry of `participants`, the position of its user's history: a recorded entry finds its
    // history without looking its user up.
    std::vector<std::size_t> entry_histories_;
};

// Versions of the v9 shape each have their own context type, so that a context serves only
// commits of its version.
template <class Version>
struct CommitCompileContextOf : CommitCompileState {};

}  // namespace zrc::data_science::v9_shape::shared
