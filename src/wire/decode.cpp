// Decoding. The reader always sees the whole input: a nested message is bounded by a limit, not
// by a narrower view, so a field that runs past its message but not past the input fails with
// "delimited length exceeded", and one that runs past the input with "buffer underflow".
#include <string>

#include "text/utf8.hpp"
#include "wire/engine.hpp"

namespace zrc::wire::detail {
namespace {

using namespace engine;

constexpr int recursion_limit = 100;

const char* wire_type_name(WireType wt) {
    switch (wt) {
        case WireType::Varint: return "Varint";
        case WireType::SixtyFourBit: return "SixtyFourBit";
        case WireType::LengthDelimited: return "LengthDelimited";
        case WireType::StartGroup: return "StartGroup";
        case WireType::EndGroup: return "EndGroup";
        case WireType::ThirtyTwoBit: return "ThirtyTwoBit";
    }
    return "";
}

[[noreturn]] void fail(std::string description) { throw DecodeError(std::move(description)); }

struct Reader {
    const std::uint8_t* p;
    const std::uint8_t* end;

    std::size_t remaining() const { return static_cast<std::size_t>(end - p); }

    // At most ten bytes, the tenth holding only the 64th bit.
    std::uint64_t varint() {
        std::uint64_t v = 0;
        std::size_t n = remaining() < 10 ? remaining() : 10;
        for (std::size_t i = 0; i < n; ++i) {
            std::uint8_t b = p[i];
            v |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
            if (b < 0x80) {
                if (i == 9 && b >= 0x02) break;
                p += i + 1;
                return v;
            }
        }
        fail("invalid varint");
    }

    std::pair<std::uint32_t, WireType> key() {
        std::uint64_t k = varint();
        if (k > 0xFFFFFFFFu) fail("invalid key value: " + std::to_string(k));
        auto wt = static_cast<std::uint32_t>(k & 7);
        if (wt > 5) fail("invalid wire type value: " + std::to_string(wt));
        auto number = static_cast<std::uint32_t>(k) >> 3;
        if (number == 0) fail("invalid tag value: 0");
        return {number, static_cast<WireType>(wt)};
    }

    // The length of a length-delimited value, which must fit in the input.
    std::size_t length() {
        std::uint64_t len = varint();
        if (len > remaining()) fail("buffer underflow");
        return static_cast<std::size_t>(len);
    }

    void skip(std::size_t n) {
        if (n > remaining()) fail("buffer underflow");
        p += n;
    }
};

void expect(WireType expected, WireType actual) {
    if (expected != actual) {
        fail(std::string("invalid wire type: ") + wire_type_name(actual) + " (expected " + wire_type_name(expected) + ")");
    }
}

void check_depth(int depth) {
    if (depth == 0) fail("recursion limit reached");
}

void skip_field(std::uint32_t number, WireType wt, Reader& r, int depth) {
    check_depth(depth);
    switch (wt) {
        case WireType::Varint: r.varint(); return;
        case WireType::SixtyFourBit: r.skip(8); return;
        case WireType::ThirtyTwoBit: r.skip(4); return;
        case WireType::LengthDelimited: {
            std::uint64_t len = r.varint();
            if (len > r.remaining()) fail("buffer underflow");
            r.p += len;
            return;
        }
        case WireType::StartGroup:
            for (;;) {
                auto [inner, inner_wt] = r.key();
                if (inner_wt == WireType::EndGroup) {
                    if (inner != number) fail("unexpected end group tag");
                    return;
                }
                skip_field(inner, inner_wt, r, depth - 1);
            }
        case WireType::EndGroup: fail("unexpected end group tag");
    }
}

// The body of a length-delimited nested value: the fields up to its declared end, each handled
// by FIELD at one level deeper.
template <class Field>
void nested(WireType wt, Reader& r, int depth, Field&& field) {
    expect(WireType::LengthDelimited, wt);
    check_depth(depth);
    std::size_t len = r.length();
    const std::uint8_t* limit = r.p + len;
    while (r.p < limit) {
        auto [number, field_wt] = r.key();
        field(number, field_wt, depth - 1);
    }
    if (r.p != limit) fail("delimited length exceeded");
}

void merge_message(const MessageInfo& info, void* m, WireType wt, Reader& r, int depth);

// Reads one value into P: scalars replace it, messages merge into it.
void value(const Value& t, void* p, WireType wt, Reader& r, int depth) {
    switch (t.kind) {
        case Kind::Message: merge_message(t.message(), p, wt, r, depth); return;
        case Kind::Float: {
            expect(WireType::ThirtyTwoBit, wt);
            if (r.remaining() < 4) fail("buffer underflow");
            std::uint32_t bits = 0;
            for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(r.p[i]) << (8 * i);
            r.p += 4;
            std::memcpy(p, &bits, 4);
            return;
        }
        case Kind::String:
        case Kind::Bytes: {
            expect(WireType::LengthDelimited, wt);
            std::size_t len = r.length();
            const std::uint8_t* data = r.p;
            r.p += len;
            if (t.kind == Kind::Bytes) {
                static_cast<Bytes*>(p)->assign(data, data + len);
            } else {
                if (!text::is_valid_utf8({reinterpret_cast<const char*>(data), len})) fail("invalid string value: data is not UTF-8 encoded");
                static_cast<std::string*>(p)->assign(reinterpret_cast<const char*>(data), len);
            }
            return;
        }
        default: break;
    }
    expect(WireType::Varint, wt);
    std::uint64_t v = r.varint();
    switch (t.kind) {
        case Kind::Bool: *static_cast<bool*>(p) = v != 0; break;
        case Kind::Int32: *static_cast<std::int32_t*>(p) = static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); break;
        case Kind::Enum: store_enum(p, static_cast<std::int32_t>(static_cast<std::uint32_t>(v))); break;
        case Kind::Uint32: *static_cast<std::uint32_t*>(p) = static_cast<std::uint32_t>(v); break;
        case Kind::Int64: *static_cast<std::int64_t*>(p) = static_cast<std::int64_t>(v); break;
        case Kind::Uint64: *static_cast<std::uint64_t*>(p) = v; break;
        default: break;
    }
}

struct EntryDeleter {
    const Ops* ops;
    void operator()(void* e) const { ops->entry_delete(e); }
};

// One occurrence of a declared field. A oneof case other than the set one starts from a fresh
// value; since a failure discards the whole message, replacing before decoding is not observable.
void field(const FieldInfo& f, std::size_t item, void* slot, WireType wt, Reader& r, int depth) {
    switch (f.shape) {
        case Shape::Implicit: value(f.value, slot, wt, r, depth); return;
        case Shape::Optional: value(f.value, f.ops->ensure(slot), wt, r, depth); return;
        case Shape::Repeated: value(f.value, f.ops->append(slot), wt, r, depth); return;
        case Shape::Oneof: value(f.cases[item].value, f.ops->select(slot, item + 1), wt, r, depth); return;
        case Shape::Map: {
            std::unique_ptr<void, EntryDeleter> entry(f.ops->entry_new(), EntryDeleter{f.ops});
            nested(wt, r, depth, [&](std::uint32_t number, WireType entry_wt, int d) {
                if (number == 1) value(f.key, f.ops->entry_key(entry.get()), entry_wt, r, d);
                else if (number == 2) value(f.value, f.ops->entry_value(entry.get()), entry_wt, r, d);
                else skip_field(number, entry_wt, r, d);
            });
            f.ops->entry_commit(slot, entry.release());
            return;
        }
    }
}

void merge_message(const MessageInfo& info, void* m, WireType wt, Reader& r, int depth) {
    nested(wt, r, depth, [&](std::uint32_t number, WireType field_wt, int d) {
        auto found = info.find(number);
        if (found.field == 0) return skip_field(number, field_wt, r, d);
        const FieldInfo& f = info.fields[found.field - 1];
        try {
            field(f, found.item, member(m, f), field_wt, r, d);
        } catch (DecodeError& e) {
            e.push(std::string(info.name), std::string(f.name));
            throw;
        }
    });
}

}  // namespace

void decode_length_delimited(const MessageInfo& info, void* message, std::span<const std::uint8_t> in) {
    Reader r{in.data(), in.data() + in.size()};
    merge_message(info, message, WireType::LengthDelimited, r, recursion_limit);
}

}  // namespace zrc::wire::detail
