#include "zrc/data_science/v9_shape/shared/commit_compile_context.hpp"

#include <algorithm>
#include <functional>
#include <utility>

#include "zrc/error/error.hpp"

namespace zrc::data_science::v9_shape::shared {

namespace {

bool same(std::span<const std::uint8_t> a, const HistoryPin& b) { return std::ranges::equal(a, b); }

}  // namespace

std::vector<HistoryPin> CommitCompileState::all_pins(std::span<const std::uint8_t> room_id) const {
    std::vector<HistoryPin> pins;
    pins.reserve(commits.size() + 1);
    pins.push_back(chain(room_id).initial);
    for (const auto& c : commits) pins.push_back(c.merge_metadata.history_pin);
    return pins;
}

std::optional<std::size_t> CommitCompileState::find_pin(std::span<const std::uint8_t> room_id,
                                                        std::span<const std::uint8_t> pin) const {
    if (pin.size() != HistoryPin{}.size()) return std::nullopt;
    if (same(pin, chain(room_id).initial)) return 0;
    // Newest first: commits name the newest state far more often than an older one. Pins of
    // different histories differ, so the first match from either end is the same commit.
    for (std::size_t k = commits.size(); k > 0; --k) {
        if (same(pin, commits[k - 1].merge_metadata.history_pin)) return k;
    }
    return std::nullopt;
}

void CommitCompileState::set_initial_participants(std::vector<data_science::shared::Participant> initial) {
    participants = std::move(initial);
    participant_histories.clear();
    participant_states.clear();
    user_slots_.clear();
    entry_histories_.clear();
    for (std::size_t i = 0; i < participants.size(); ++i) {
        const std::size_t listed = participant_histories.size();
        const std::size_t history = history_of_entry(participants[i].user, i);
        if (history < listed) participant_histories[history].listed_again = true;
        // A user listed twice: the later entry counts.
        add_state(participant_histories[history], {0, i, participants[i].permissions.size()});
    }
}

CommitCompileState::ParticipantEntry CommitCompileState::find_participant(std::string_view user) {
    const std::size_t history = find_history(user);
    if (history == none) return {};
    return {&participants[participant_histories[history].first], participant_histories[history].listed_again};
}

data_science::shared::Participant& CommitCompileState::add_participant(data_science::shared::Participant participant) {
    history_of_entry(participant.user, participants.size());
    return participants.emplace_back(std::move(participant));
}

void CommitCompileState::record_participant(const data_science::shared::Participant& participant) {
    const auto* const first = participants.data();
    const auto* const end = first + participants.size();
    if (std::less<>{}(&participant, first) || !std::less<>{}(&participant, end) ||
        static_cast<std::size_t>(&participant - first) >= entry_histories_.size()) {
        error::invariant_violated("a recorded participant must be an entry of the participants");
    }
    const auto entry = static_cast<std::size_t>(&participant - first);
    add_state(participant_histories[entry_histories_[entry]], {commits.size() + 1, entry, participant.permissions.size()});
}

std::optional<data_science::shared::Participant> CommitCompileState::participant_at_history_pin(
    std::span<const std::uint8_t> room_id, std::span<const std::uint8_t> pin, std::string_view user) const {
    const auto position = find_pin(room_id, pin);
    if (!position) throw error::CompileError("History pin does not refer to an existing history");
    return participant_at(*position, user);
}

std::optional<data_science::shared::Participant> CommitCompileState::participant_at(std::size_t position,
                                                                                    std::string_view user) const {
    const std::size_t history = find_history(user);
    if (history == none) return std::nullopt;
    // The last state at a position up to the pin's, from the newest back: pins mostly name the
    // newest state.
    std::size_t at = participant_histories[history].last;
    while (at != none && participant_states[at].since > position) at = participant_states[at].previous;
    if (at == none) return std::nullopt;
    const ParticipantState& state = participant_states[at];
    const auto& entry = participants[state.entry];
    const auto permissions = entry.permissions.begin();
    return data_science::shared::Participant{
        entry.user, {permissions, permissions + static_cast<std::ptrdiff_t>(state.permissions)}};
}

std::size_t CommitCompileState::find_history(std::string_view user, std::size_t hash) const {
    if (user_slots_.empty()) return none;
    const std::size_t mask = user_slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const UserSlot& slot = user_slots_[i];
        if (slot.history == 0) return none;
        const std::size_t history = slot.history - 1;
        if (slot.hash == hash && participants[participant_histories[history].first].user == user) return history;
    }
}

std::size_t CommitCompileState::history_of_entry(std::string_view user, std::size_t entry) {
    const std::size_t hash = hash_text(user);
    std::size_t history = find_history(user, hash);
    if (history == none) {
        if (2 * (participant_histories.size() + 1) > user_slots_.size()) {
            auto old = std::exchange(user_slots_, std::vector<UserSlot>(std::max<std::size_t>(16, 2 * user_slots_.size())));
            const std::size_t mask = user_slots_.size() - 1;
            for (const UserSlot& slot : old) {
                if (slot.history == 0) continue;
                std::size_t i = slot.hash & mask;
                while (user_slots_[i].history != 0) i = (i + 1) & mask;
                user_slots_[i] = slot;
            }
        }
        const std::size_t mask = user_slots_.size() - 1;
        std::size_t i = hash & mask;
        while (user_slots_[i].history != 0) i = (i + 1) & mask;
        history = participant_histories.size();
        participant_histories.push_back({entry, false, none});
        user_slots_[i] = {hash, history + 1};
    }
    entry_histories_.push_back(history);
    return history;
}

void CommitCompileState::add_state(ParticipantHistory& history, ParticipantState state) {
    if (history.last != none && participant_states[history.last].since == state.since) {
        state.previous = participant_states[history.last].previous;
        participant_states[history.last] = state;
        return;
    }
    state.previous = history.last;
    history.last = participant_states.size();
    participant_states.push_back(state);
}

CommitCompileState::PinChain& CommitCompileState::chain(std::span<const std::uint8_t> room_id) const {
    if (!chain_ || !std::ranges::equal(chain_->room_id, room_id)) {
        chain_.emplace(PinChain{{room_id.begin(), room_id.end()}, data_science::shared::sha256(room_id), data_science::shared::Sha256(), 0, {}});
        chain_->outer.update(room_id);
    }
    return *chain_;
}

HistoryPin CommitCompileState::next_pin(std::span<const std::uint8_t> room_id, const HistoryPin& digest) {
    PinChain* c = &chain(room_id);
    // A commit whose compile failed after its pin was never appended: its digest, absorbed ahead,
    // is not part of the history.
    if (c->absorbed > commits.size() || (c->absorbed > 0 && commits[c->absorbed - 1].digest != c->last)) {
        chain_.reset();
        c = &chain(room_id);
    }
    for (; c->absorbed < commits.size(); ++c->absorbed) {
        c->last = commits[c->absorbed].digest;
        c->outer.update(c->last);
    }
    // Absorbed before the pin is taken, not into a copy only: the block this digest completes is
    // then compressed once, for this pin and every later one.
    c->outer.update(digest);
    c->last = digest;
    ++c->absorbed;
    return c->outer.digest();
}

}  // namespace zrc::data_science::v9_shape::shared
