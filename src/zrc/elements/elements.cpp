#include "zrc/elements/elements.hpp"

#include <algorithm>
#include <utility>

namespace zrc::elements {

bool contains(const Messages& elements, std::string_view id, std::size_t& hint) {
    if (hint < elements.size() && elements[hint].id == id) return true;
    const auto it = std::ranges::find(elements, id, &dr::ConfigurationElement::id);
    if (it == elements.end()) return false;
    hint = static_cast<std::size_t>(it - elements.begin());
    return true;
}

namespace {

wire::Bytes owned(Config&& config) {
    if (auto* bytes = std::get_if<wire::Bytes>(&config)) return std::move(*bytes);
    const auto shared = std::get<std::span<const std::uint8_t>>(config);
    return wire::Bytes(shared.begin(), shared.end());
}

std::span<const std::uint8_t> view(const Config& config) {
    if (const auto* bytes = std::get_if<wire::Bytes>(&config)) return *bytes;
    return std::get<std::span<const std::uint8_t>>(config);
}

}  // namespace

void add_branch(Messages& elements, OwnedBranch&& b) {
    std::string name = b.name ? std::string(*b.name) : b.id;
    dr::ComputeNodeBranch branch{
        .config = owned(std::move(b.config)),
        .dependencies = std::move(b.dependencies),
        .output_format = b.output_format,
        .protocol = dr::ComputeNodeProtocol{b.protocol},
        .attestation_specification_id = std::string(b.attestation_specification_id),
    };
    // The element is made in its place in the list, where moving a finished one in would move each
    // of its parts once more; nothing after the list has grown can fail.
    dr::ConfigurationElement& element = elements.emplace_back();
    element.id = std::move(b.id);
    auto& node = element.element.emplace<dr::ComputeNode>();
    node.node_name = std::move(name);
    node.node = std::move(branch);
}

void add_branch(Writer& elements, OwnedBranch&& b) {
    elements.add_branch({.id = b.id,
                         .name = b.name ? *b.name : b.id,
                         .config = view(b.config),
                         .dependencies = b.dependencies,
                         .output_format = b.output_format,
                         .protocol = b.protocol,
                         .attestation_specification_id = b.attestation_specification_id});
}

}  // namespace zrc::elements
