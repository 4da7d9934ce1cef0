#include "zrc/data_science/v9_shape/shared/commit_compile_context.hpp"

#include <algorithm>
#include <functional>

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
    participant_states.clear();
    participant_states.reserve(participants.size());
    for (std::size_t i = 0; i < participants.size(); ++i) {
        const auto [at, added] = participant_states.try_emplace(participants[i].user, ParticipantHistory{i, false, {}});
        if (!added) at->second.listed_again = true;
        // A user listed twice: the later entry counts.
        at->second.states.assign(1, {0, i, participants[i].permissions.size()});
    }
}

CommitCompileState::ParticipantEntry CommitCompileState::find_participant(std::string_view user) {
    const auto it = participant_states.find(user);
    if (it == participant_states.end()) return {};
    return {&participants[it->second.first], it->second.listed_again};
}

data_science::shared::Participant& CommitCompileState::add_participant(data_science::shared::Participant participant) {
    participant_states.try_emplace(participant.user, ParticipantHistory{participants.size(), false, {}});
    return participants.emplace_back(std::move(participant));
}

void CommitCompileState::record_participant(const data_science::shared::Participant& participant) {
    const auto* const first = participants.data();
    const auto* const end = first + participants.size();
    if (std::less<>{}(&participant, first) || !std::less<>{}(&participant, end)) {
        error::invariant_violated("a recorded participant must be an entry of the participants");
    }
    const auto entry = static_cast<std::size_t>(&participant - first);
    auto& states = participant_states[participant.user].states;
    const ParticipantState state{commits.size() + 1, entry, participant.permissions.size()};
    if (!states.empty() && states.back().since == state.since) {
        states.back() = state;
    } else {
        states.push_back(state);
    }
}

std::optional<data_science::shared::Participant> CommitCompileState::participant_at_history_pin(
    std::span<const std::uint8_t> room_id, std::span<const std::uint8_t> pin, std::string_view user) const {
    const auto position = find_pin(room_id, pin);
    if (!position) throw error::CompileError("History pin does not refer to an existing history");
    return participant_at(*position, user);
}

std::optional<data_science::shared::Participant> CommitCompileState::participant_at(std::size_t position,
                                                                                    std::string_view user) const {
    const auto it = participant_states.find(user);
    if (it == participant_states.end()) return std::nullopt;
    // The last state at a position up to the pin's.
    const auto& states = it->second.states;
    const auto after = std::ranges::upper_bound(states, position, {}, &ParticipantState::since);
    if (after == states.begin()) return std::nullopt;
    const ParticipantState& state = *std::prev(after);
    const auto& entry = participants[state.entry];
    const auto permissions = entry.permissions.begin();
    return data_science::shared::Participant{
        entry.user, {permissions, permissions + static_cast<std::ptrdiff_t>(state.permissions)}};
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
