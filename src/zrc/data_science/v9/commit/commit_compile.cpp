#include <algorithm>
#include <utility>

#include "codec/hex.hpp"
#include "wire/message.hpp"
#include "zrc/data_science/shared/permissions.hpp"
#include "zrc/data_science/v9/commit/commit.hpp"
#include "zrc/data_science/v9/shared/node_compiler.hpp"
#include "zrc/data_science/v9/shared/participant_permissions.hpp"
#include "zrc/error/error.hpp"

namespace zrc::data_science::v9::commit {

namespace dr = kelvo_data_room_api::proto::data_room;
using data_science::shared::AnalystPermission;
using data_science::shared::Participant;

namespace {

std::vector<std::uint8_t> decode_hex(const std::string& text, const char* what) {
    try {
        return codec::hex_decode(text);
    } catch (const codec::HexError& e) {
        throw error::CompileError(std::string("Failed to decode ") + what + ": " + e.text());
    }
}

}  // namespace

EncodedCommit compile_commit(const CommitFields& commit, shared::CommitCompileState& state,
                             const shared::NodeCompilerVersion& node_compiler) {
    const auto room_id = decode_hex(commit.enclaveDataRoomId, "enclave_data_room_id");
    const auto pin = decode_hex(commit.historyPin, "history_pin");
    const auto position = state.find_pin(room_id, pin);
    if (!position) throw error::CompileError("History pin does not refer to an existing history");
    // A commit made on an older state than the newest is merged in, unless its node exists by now.
    const bool newest = *position == state.commits.size();

    const auto& add = std::get<AddComputationCommitV9>(commit.kind);
    const auto& node = add.node;
    if (!newest && shared::find_node(state.nodes, node.id)) {
        throw error::CompileError("Merge conflict: Trying to add node that was added previously");
    }
    if (shared::find_node(state.nodes, node.id)) throw error::CompileError("Node with id " + node.id + " already exists");
    shared::add_to_node_table(state.nodes, node);

    shared::Elements added;
    shared::Elements changed;
    for (const auto& specification : add.enclaveSpecifications) {
        data_science::shared::add_enclave_specification_configuration_elements(specification, added,
                                                                               state.enclave_specifications);
    }
    shared::add_node_configuration_elements(node, added, state.enclave_specifications, state.nodes, false, node_compiler);

    auto element_of = [&](Participant participant, shared::Elements& into) {
        shared::add_participant_permission_configuration_elements(
            std::move(participant), data_science::shared::get_basic_permissions(state.enable_development, state.is_interactive),
            into, state.nodes, node_compiler.validation_rights_after_roles);
    };
    for (const auto& user : add.analysts) {
        const AnalystPermission permission{node.id};
        const auto [existing, listed_again] = state.find_participant(user);
        if (!existing) {
            auto& participant = state.add_participant(Participant{user, {permission}});
            state.record_participant(participant);
            element_of(participant, added);
            continue;
        }
        existing->permissions.emplace_back(permission);
        // Where a user is listed twice, the later entry stands for it in later states.
        if (!listed_again) state.record_participant(*existing);
        if (newest) {
            element_of(*existing, changed);
        } else if (auto then = state.participant_at(*position, user)) {
            // The change must apply to the participant as the commit's state knew it.
            then->permissions.emplace_back(permission);
            element_of(std::move(*then), changed);
        } else {
            element_of(Participant{user, {permission}}, added);
        }
    }

    dr::ConfigurationCommit compiled{commit.id, commit.name, room_id, pin, {}};
    compiled.modifications.reserve(added.size() + changed.size());
    for (auto& element : added) compiled.modifications.push_back({dr::AddModification{std::move(element)}});
    for (auto& element : changed) compiled.modifications.push_back({dr::ChangeModification{std::move(element)}});

    wire::Bytes encoding = wire::encode_length_delimited(compiled);
    const auto digest = v4::shared::commit_digest(std::span<const std::uint8_t>(encoding));
    const auto new_pin = state.next_pin(room_id, digest);
    state.commits.push_back(shared::CompiledCommit{{new_pin}, digest});
    return {std::move(compiled), std::move(encoding)};
}

void verify_commit(const dr::ConfigurationCommit& expected, const CommitFields& commit, shared::CommitCompileState state,
                   const shared::NodeCompilerVersion& node_compiler) {
    dr::ConfigurationCommit compiled;
    try {
        compiled = std::move(compile_commit(commit, state, node_compiler).message);
    } catch (const error::CompileError& e) {
        throw error::VerificationError(error::VerificationError::EncodingFailed{e});
    }
    if (!(compiled == expected)) {
        throw error::VerificationError(error::VerificationError::Other{
            error::CompileError("Expected: " + wire::debug(expected) + " but got: " + wire::debug(compiled))});
    }
}

}  // namespace zrc::data_science::v9::commit
