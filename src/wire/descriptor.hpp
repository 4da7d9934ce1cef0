#pragma once
// The run-time description of a declared message, which the generic engine walks. Built by the
// templates of wire/schema.hpp; nothing here is declared by hand.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "wire/message.hpp"

namespace zrc::wire {

enum class Kind : std::uint8_t { Bool, Int32, Uint32, Int64, Uint64, Float, Enum, String, Bytes, Message };

// How a field holds its values: one value with implicit presence, std::optional / Boxed,
// std::vector, std::map, std::variant.
enum class Shape : std::uint8_t { Implicit, Optional, Repeated, Map, Oneof };

struct EnumValue {
    std::int32_t number;
    std::string_view name;
};

using InfoFn = const MessageInfo& (*)();

// The type of one value.
struct Value {
    Kind kind = Kind::Bool;
    InfoFn message = nullptr;               // Kind::Message
    std::span<const EnumValue> enum_values; // Kind::Enum
};

// Type-erased operations on a field's container; only those of the field's shape are set.
struct Ops {
    // Optional: the value or nullptr; the value, created empty when absent.
    const void* (*present)(const void* slot) = nullptr;
    void* (*ensure)(void* slot) = nullptr;
    // Repeated, Map: the number of items. Repeated: the first item; a new empty last item.
    std::size_t (*size)(const void* slot) = nullptr;
    const void* (*data)(const void* slot) = nullptr;
    void* (*append)(void* slot) = nullptr;
    // Oneof: 0 when unset, else the case's position (1-based); the set case's value; the value
    // of a case: the set one when it is that case, else a fresh one replacing it.
    std::size_t (*index)(const void* slot) = nullptr;
    const void* (*get)(const void* slot) = nullptr;
    void* (*select)(void* slot, std::size_t index) = nullptr;
    // Map: entries in ascending key order; an entry being decoded, its key and value, and its
    // insertion (replacing an equal key) or disposal.
    void (*for_each)(const void* slot, void (*fn)(void* ctx, const void* key, const void* value), void* ctx) = nullptr;
    void* (*entry_new)() = nullptr;
    void* (*entry_key)(void* entry) = nullptr;
    void* (*entry_value)(void* entry) = nullptr;
    void (*entry_commit)(void* slot, void* entry) = nullptr;
    void (*entry_delete)(void* entry) = nullptr;
};

struct Case {
    std::uint32_t number;
    std::string_view name;
    Value value;
};

struct FieldInfo {
    std::string_view name;
    Shape shape = Shape::Implicit;
    std::uint32_t number = 0;  // not used by oneofs (their cases carry the numbers)
    Value value;               // the value type; for maps, the entry's value
    Value key;                 // maps: the entry's key
    std::size_t offset = 0;    // of the member within its message
    std::size_t stride = 0;    // Repeated: size of one item
    const Ops* ops = nullptr;
    std::vector<Case> cases;   // Oneof
};

// A message declaration that the engine cannot walk (a field number 0 or declared twice, numbers
// beyond its tables): a fault of the code, never of input, reported as a violated invariant.
class DeclarationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct MessageInfo {
    // Throws DeclarationError.
    MessageInfo(std::string_view name, std::vector<FieldInfo> fields);

    std::string_view name;
    std::vector<FieldInfo> fields;  // in declaration order, which is the encoding order

    struct Slot {
        std::uint16_t field = 0;  // index + 1 into fields; 0 for an unknown number
        std::uint16_t item = 0;   // the case, for oneofs
    };
    // Slot of a field number.
    Slot find(std::uint32_t number) const noexcept {
        return number < by_number.size() ? by_number[number] : Slot{};
    }

private:
    std::vector<Slot> by_number;
};

}  // namespace zrc::wire
