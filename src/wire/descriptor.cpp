#include "wire/descriptor.hpp"

#include <algorithm>

#include "wire/engine.hpp"

namespace zrc::wire {

MessageInfo::MessageInfo(std::string_view name_, std::vector<FieldInfo> fields_)
    : name(name_), fields(std::move(fields_)) {
    std::uint32_t max = 0;
    for (const auto& f : fields) {
        max = std::max(max, f.number);
        for (const auto& c : f.cases) max = std::max(max, c.number);
    }
    if (max > 0xFFFF || fields.size() >= 0xFFFF) throw DeclarationError("message declaration too large");
    by_number.resize(max + 1);
    const auto claim = [&](std::uint32_t number, std::size_t field, std::size_t item) {
        if (number == 0 || by_number[number].field != 0) {
            throw DeclarationError("field number 0 or declared twice in " + std::string(name));
        }
        by_number[number] = Slot{static_cast<std::uint16_t>(field + 1), static_cast<std::uint16_t>(item)};
    };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].shape != Shape::Oneof) claim(fields[i].number, i, 0);
        for (std::size_t c = 0; c < fields[i].cases.size(); ++c) claim(fields[i].cases[c].number, i, c);
    }
}

namespace engine {

bool is_default_message(const MessageInfo& info, const void* message) {
    return std::all_of(info.fields.begin(), info.fields.end(), [&](const FieldInfo& f) {
        const void* slot = member(message, f);
        switch (f.shape) {
            case Shape::Implicit: return is_default(f.value, slot);
            case Shape::Optional: return f.ops->present(slot) == nullptr;
            case Shape::Repeated:
            case Shape::Map: return f.ops->size(slot) == 0;
            case Shape::Oneof: return f.ops->index(slot) == 0;
        }
        return true;
    });
}

}  // namespace engine
}  // namespace zrc::wire
