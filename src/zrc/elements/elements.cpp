#include "zrc/elements/elements.hpp"

#include <algorithm>

namespace zrc::elements {

bool contains(const std::vector<kelvo_data_room_api::proto::data_room::ConfigurationElement>& elements,
              std::string_view id, std::size_t& hint) {
    if (hint < elements.size() && elements[hint].id == id) return true;
    const auto it = std::ranges::find(elements, id, &kelvo_data_room_api::proto::data_room::ConfigurationElement::id);
    if (it == elements.end()) return false;
    hint = static_cast<std::size_t>(it - elements.begin());
    return true;
}

}  // namespace zrc::elements
