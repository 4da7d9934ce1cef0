#pragma once
// The list a room or commit compiles its configuration elements into: a vector of messages that
// the caller encodes later, or a Writer that encodes each element as it comes. The builders that
// several room kinds share (validation nodes, Python environments) take either kind of list, and
// append to it and look it up only through the functions here.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "messages/data_room/data_room.hpp"
#include "wire/message.hpp"
#include "zrc/elements/writer.hpp"

namespace zrc::elements {

using Messages = std::vector<kelvo_data_room_api::proto::data_room::ConfigurationElement>;

template <class L>
concept List = std::same_as<L, Messages> || std::same_as<L, Writer>;

// Whether ELEMENTS holds ID. The elements looked for are those a list gets once for all the nodes
// that share them (a shared environment, shared scripts), and lists only grow while a room
// compiles, so such an element stays where it was found: looking there first keeps a room whose
// first sharing node comes late from scanning its whole list for every later one. HINT is the
// position to try first, kept by the caller across calls; a stale one only costs the full scan.
bool contains(const Messages& elements, std::string_view id, std::size_t& hint);
inline bool contains(const Writer& elements, std::string_view id, std::size_t& hint) {
    return elements.contains(id, hint);
}

// A worker's configuration, encoded: bytes of the node's own, or bytes that outlive the list (one
// configuration that many nodes carry), which a writer copies from where they are.
using Config = std::variant<wire::Bytes, std::span<const std::uint8_t>>;

// A compute node of the branch kind whose parts the caller hands over: a list of messages keeps
// them as they are, a writer copies their bytes into its encoding.
struct OwnedBranch {
    std::string id;
    Config config;
    std::vector<std::string> dependencies;
    dr::ComputeNodeOutputFormat output_format = dr::ComputeNodeOutputFormat::Raw;
    std::uint32_t protocol = 0;  // the worker protocol
    std::string_view attestation_specification_id;
    std::optional<std::string_view> name;  // the node's name where it is not its id
};
void add_branch(Messages& elements, OwnedBranch&& branch);
void add_branch(Writer& elements, OwnedBranch&& branch);

}  // namespace zrc::elements
