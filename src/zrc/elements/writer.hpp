#pragma once
// The configuration elements of a room or commit, written straight to their encoding as they are
// made: a compile of some thousand elements then neither builds their message trees nor encodes
// and frees them afterwards. The bytes are those the message engine writes for the same elements,
// each as one `elements` field (number 1) of a DataRoomConfiguration.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "messages/data_room/data_room.hpp"
#include "wire/message.hpp"

namespace zrc::elements {

namespace dr = kelvo_data_room_api::proto::data_room;

// A compute node of the branch kind: the worker that runs it and what it reads.
struct Branch {
    std::string_view id;
    std::string_view name;
    std::span<const std::uint8_t> config;  // the worker's configuration, encoded
    std::span<const std::string> dependencies;
    dr::ComputeNodeOutputFormat output_format = dr::ComputeNodeOutputFormat::Raw;
    std::uint32_t protocol = 0;  // the worker protocol
    std::string_view attestation_specification_id;
    const dr::RateLimitingConfig* rate_limiting = nullptr;
};

// The element of BRANCH, appended to OUT as one `elements` field of a configuration's encoding.
void append_branch(wire::Bytes& out, const Branch& branch);

class Writer {
public:
    // The elements go after GAP bytes left free for the caller (the head of the message that
    // holds them, written there once its size is known). CAPACITY is a first guess of the
    // whole size.
    explicit Writer(std::size_t gap = 0, std::size_t capacity = 0);

    // An element the message engine encodes: the kinds without a writer of their own.
    void add(const dr::ConfigurationElement& element);
    void add_branch(const Branch& branch);
    void add_leaf(std::string_view id, std::string_view name, bool is_required);

    // The number of elements written.
    std::size_t size() const { return starts_.size(); }
    // The id of element I, and the element's encoding (without its field key and length).
    std::string_view id(std::size_t i) const;
    std::span<const std::uint8_t> element(std::size_t i) const;
    // Whether an element has ID. HINT is the position to look at first, kept by the caller across
    // calls (see contains in elements.hpp).
    bool contains(std::string_view id, std::size_t& hint) const;

    // The gap, then the elements' fields.
    const wire::Bytes& bytes() const { return bytes_; }
    wire::Bytes take() && { return std::move(bytes_); }

private:
    // Reserves room for N more bytes, growing by doubling.
    void reserve_more(std::size_t n);

    wire::Bytes bytes_;
    std::vector<std::size_t> starts_;   // where each element's field key is
};

}  // namespace zrc::elements
