#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "codec/hex.hpp"
#include "wire/frame.hpp"
#include "wire/message.hpp"
#include "zrc/data_science/shared/permissions.hpp"
#include "zrc/data_science/v9_shape/commit/commit.hpp"
#include "zrc/data_science/v9_shape/shared/node_compiler.hpp"
#include "zrc/data_science/v9_shape/shared/participant_permissions.hpp"
#include "zrc/error/error.hpp"

namespace zrc::data_science::v9_shape::commit {

namespace dr = kelvo_data_room_api::proto::data_room;
using data_science::shared::AnalystPermission;
using data_science::shared::Participant;

namespace {

// TEXT decoded into OUT, which it replaces.
void decode_hex(std::string_view text, const char* what, wire::Bytes& out) {
    // An odd length fails before the size is looked at, so OUT may take the whole digits only.
    out.resize(text.size() / 2);
    try {
        codec::hex_decode_into(text, std::span<std::uint8_t>(out.data(), out.size()));
    } catch (const codec::HexError& e) {
        throw error::CompileError(std::string("Failed to decode ") + what + ": " + e.text());
    }
}

namespace modification = dr::configuration_modification;

// The sizes around an element of ELEMENT_SIZE bytes as a modification: its field in the case's
// message (AddModification, ChangeModification), and that message's field in the modification.
struct ModificationSizes {
    std::size_t element;
    std::size_t modification;
};
ModificationSizes modification_sizes(std::size_t element_size) {
    const std::size_t element = wire::field_size(element_size);
    return {element, wire::field_size(element)};
}

// The configuration commit of COMMIT, whose id bytes are ROOM_ID and whose pin is PIN, with one
// modification per element: each of ADDED as an addition, then each of CHANGED as a change,
// length-delimited. The head's fields are framed as the engine writes them (left out when
// empty), and the elements are copied as they were written.
wire::Bytes encode_commit(const CommitFields& commit, std::span<const std::uint8_t> room_id,
                          std::span<const std::uint8_t> pin, const elements::Writer& added,
                          const elements::Writer& changed) {
    namespace field = dr::configuration_commit;
    const std::pair<const elements::Writer*, std::uint32_t> lists[] = {{&added, modification::ADD},
                                                                       {&changed, modification::CHANGE}};
    std::size_t size = wire::implicit_field_size(commit.id.size()) + wire::implicit_field_size(commit.name.size()) +
                       wire::implicit_field_size(room_id.size()) + wire::implicit_field_size(pin.size());
    for (const auto& [list, kind] : lists) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            size += wire::field_size(modification_sizes(list->element(i).size()).modification);
        }
    }
    wire::Bytes out;
    wire::Cursor c = wire::Cursor::append(out, wire::varint_size(size) + size);
    c.varint(size);
    c.implicit(field::ID, commit.id);
    c.implicit(field::NAME, commit.name);
    c.implicit(field::DATA_ROOM_ID, room_id);
    c.implicit(field::DATA_ROOM_HISTORY_PIN, pin);
    for (const auto& [list, kind] : lists) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const auto element = list->element(i);
            const ModificationSizes sizes = modification_sizes(element.size());
            c.head(field::MODIFICATIONS, sizes.modification);
            c.head(kind, sizes.element);
            c.field(dr::modification::ELEMENT, element);
        }
    }
    return out;
}

// The writers of the elements a commit adds and changes (a few small ones), emptied, and the bytes
// of its two ids: a room's commits compile one after another on a thread, each into the buffers
// the one before took.
struct CommitBuffers {
    shared::Elements added{0, 1024};
    elements::Writer changed{0, 256};  // participants only
    wire::Bytes room_id;
    wire::Bytes pin;
    // The text that `room_id` holds the bytes of, when it does: a room's commits name the same
    // room, which is so decoded once.
    std::string room_id_text;
    bool room_id_decoded = false;

    void decode_room_id(const std::string& text) {
        if (room_id_decoded && room_id_text == text) return;
        room_id_decoded = false;
        decode_hex(text, "enclave_data_room_id", room_id);
        room_id_text = text;
        room_id_decoded = true;
    }
};
CommitBuffers& commit_buffers() {
    thread_local CommitBuffers buffers;
    buffers.added.clear();
    buffers.changed.clear();
    return buffers;
}

// The compile of COMMIT, whose node is NODE (a copy of it, or its own, which the state takes over).
wire::Bytes compile(const CommitFields& commit, shared::NodeV9&& node, shared::CommitCompileState& state,
                    const shared::NodeCompilerVersion& node_compiler) {
    CommitBuffers& buffers = commit_buffers();
    shared::Elements& added = buffers.added;
    elements::Writer& changed = buffers.changed;
    buffers.decode_room_id(commit.enclaveDataRoomId);
    decode_hex(commit.historyPin, "history_pin", buffers.pin);
    const wire::Bytes& room_id = buffers.room_id;
    const wire::Bytes& pin = buffers.pin;
    const auto position = state.find_pin(room_id, pin);
    if (!position) throw error::CompileError("History pin does not refer to an existing history");
    // A commit made on an older state than the newest is merged in, unless its node exists by now.
    const bool newest = *position == state.commits.size();

    const auto& add = std::get<AddComputationCommitV9>(commit.kind);
    if (!newest && shared::find_node(state.nodes, node.id)) {
        throw error::CompileError("Merge conflict: Trying to add node that was added previously");
    }
    if (shared::find_node(state.nodes, node.id)) throw error::CompileError("Node with id " + node.id + " already exists");
    const shared::NodeV9& added_node = shared::add_to_node_table(state.nodes, std::move(node));

    for (const auto& specification : add.enclaveSpecifications) {
        data_science::shared::add_enclave_specification_configuration_elements(specification, added,
                                                                               state.enclave_specifications);
    }
    shared::add_node_configuration_elements(added_node, added, state.enclave_specifications, state.nodes, false,
                                            node_compiler);

    auto element_of = [&](const Participant& participant, elements::Writer& into) {
        shared::add_participant_permission_configuration_elements(
            participant, data_science::shared::get_basic_permissions(state.enable_development, state.is_interactive),
            into, state.nodes, node_compiler.validation_rights_after_roles);
    };
    for (const auto& user : add.analysts) {
        const AnalystPermission permission{added_node.id};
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
            element_of(*then, changed);
        } else {
            element_of(Participant{user, {permission}}, added);
        }
    }

    wire::Bytes encoding = encode_commit(commit, room_id, pin, added, changed);
    const auto digest = data_science::shared::commit_digest(std::span<const std::uint8_t>(encoding));
    const auto new_pin = state.next_pin(room_id, digest);
    state.commits.push_back(shared::CompiledCommit{{new_pin}, digest});
    return encoding;
}

}  // namespace

wire::Bytes compile_commit(const CommitFields& commit, shared::CommitCompileState& state,
                           const shared::NodeCompilerVersion& node_compiler) {
    return compile(commit, shared::NodeV9(std::get<AddComputationCommitV9>(commit.kind).node), state, node_compiler);
}

wire::Bytes compile_commit(CommitFields&& commit, shared::CommitCompileState& state,
                           const shared::NodeCompilerVersion& node_compiler) {
    return compile(commit, std::move(std::get<AddComputationCommitV9>(commit.kind).node), state, node_compiler);
}

void verify_commit(const dr::ConfigurationCommit& expected, const CommitFields& commit, shared::CommitCompileState state,
                   const shared::NodeCompilerVersion& node_compiler) {
    wire::Bytes encoding;
    try {
        encoding = compile_commit(commit, state, node_compiler);
    } catch (const error::CompileError& e) {
        throw error::VerificationError(error::VerificationError::EncodingFailed{e});
    }
    const auto compiled = wire::decode_length_delimited<dr::ConfigurationCommit>(encoding);
    if (!(compiled == expected)) {
        throw error::VerificationError(error::VerificationError::Other{
            error::CompileError("Expected: " + wire::debug(expected) + " but got: " + wire::debug(compiled))});
    }
}

}  // namespace zrc::data_science::v9_shape::commit
