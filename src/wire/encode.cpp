// Encoding in two passes over the message tree: the first measures every nested message once and
// records the lengths in visiting order, the second writes into a buffer of the exact size, taking
// each nested length from that record. Both passes visit values in the same order, so nested
// lengths are never computed again at each level.
#include <cstring>

#include "wire/engine.hpp"
#include "zrc/error/error.hpp"

namespace zrc::wire::detail {
namespace {

using namespace engine;

std::size_t key_len(std::uint32_t number) { return varint_len(static_cast<std::uint64_t>(number) << 3); }

struct Measure {
    std::vector<std::size_t>* lengths;  // nullptr when only the total is wanted

    std::size_t message(const MessageInfo& info, const void* m) {
        std::size_t n = 0;
        for (const auto& f : info.fields) n += field(f, member(m, f));
        return n;
    }

    // A nested length-delimited body: its length is recorded before those it contains.
    template <class Body>
    std::size_t nested(Body&& body) {
        std::size_t slot = lengths ? lengths->size() : 0;
        if (lengths) lengths->push_back(0);
        std::size_t len = body();
        if (lengths) (*lengths)[slot] = len;
        return varint_len(len) + len;
    }

    // Key and value of one written value.
    std::size_t value(std::uint32_t number, const Value& t, const void* p) {
        std::size_t n = key_len(number);
        switch (t.kind) {
            case Kind::Float: return n + 4;
            case Kind::String: {
                auto len = static_cast<const std::string*>(p)->size();
                return n + varint_len(len) + len;
            }
            case Kind::Bytes: {
                auto len = static_cast<const Bytes*>(p)->size();
                return n + varint_len(len) + len;
            }
            case Kind::Message: return n + nested([&] { return message(t.message(), p); });
            default: return n + varint_len(varint_of(t.kind, p));
        }
    }

    std::size_t field(const FieldInfo& f, const void* slot) {
        switch (f.shape) {
            case Shape::Implicit: return is_default(f.value, slot) ? 0 : value(f.number, f.value, slot);
            case Shape::Optional: {
                const void* p = f.ops->present(slot);
                return p ? value(f.number, f.value, p) : 0;
            }
            case Shape::Repeated: {
                auto* items = static_cast<const char*>(f.ops->data(slot));
                std::size_t n = 0, count = f.ops->size(slot);
                for (std::size_t i = 0; i < count; ++i) n += value(f.number, f.value, items + i * f.stride);
                return n;
            }
            case Shape::Oneof: {
                std::size_t index = f.ops->index(slot);
                return index ? value(f.cases[index - 1].number, f.cases[index - 1].value, f.ops->get(slot)) : 0;
            }
            case Shape::Map: {
                struct Ctx {
                    Measure* self;
                    const FieldInfo* f;
                    std::size_t n;
                } ctx{this, &f, 0};
                f.ops->for_each(slot, [](void* c, const void* k, const void* v) {
                    auto& x = *static_cast<Ctx*>(c);
                    x.n += key_len(x.f->number) + x.self->nested([&] { return x.self->entry(*x.f, k, v); });
                }, &ctx);
                return ctx.n;
            }
        }
        return 0;
    }

    // A map entry leaves out a key or value equal to its default.
    std::size_t entry(const FieldInfo& f, const void* k, const void* v) {
        return (is_default(f.key, k) ? 0 : value(1, f.key, k)) + (is_default(f.value, v) ? 0 : value(2, f.value, v));
    }
};

struct Write {
    std::uint8_t* p;
    const std::vector<std::size_t>& lengths;
    std::size_t next = 0;

    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            *p++ = static_cast<std::uint8_t>(v | 0x80);
            v >>= 7;
        }
        *p++ = static_cast<std::uint8_t>(v);
    }
    void key(std::uint32_t number, WireType wt) { varint((static_cast<std::uint64_t>(number) << 3) | static_cast<std::uint8_t>(wt)); }
    void raw(const void* data, std::size_t n) {
        if (n) std::memcpy(p, data, n);
        p += n;
    }

    void message(const MessageInfo& info, const void* m) {
        for (const auto& f : info.fields) field(f, member(m, f));
    }

    void value(std::uint32_t number, const Value& t, const void* v) {
        key(number, wire_type_of(t.kind));
        switch (t.kind) {
            case Kind::Float: {
                float x = *static_cast<const float*>(v);
                std::uint32_t bits;
                std::memcpy(&bits, &x, 4);
                for (int i = 0; i < 4; ++i) *p++ = static_cast<std::uint8_t>(bits >> (8 * i));
                return;
            }
            case Kind::String: {
                const auto& s = *static_cast<const std::string*>(v);
                varint(s.size());
                raw(s.data(), s.size());
                return;
            }
            case Kind::Bytes: {
                const auto& b = *static_cast<const Bytes*>(v);
                varint(b.size());
                raw(b.data(), b.size());
                return;
            }
            case Kind::Message:
                varint(lengths[next++]);
                message(t.message(), v);
                return;
            default: varint(varint_of(t.kind, v));
        }
    }

    void field(const FieldInfo& f, const void* slot) {
        switch (f.shape) {
            case Shape::Implicit:
                if (!is_default(f.value, slot)) value(f.number, f.value, slot);
                return;
            case Shape::Optional:
                if (const void* v = f.ops->present(slot)) value(f.number, f.value, v);
                return;
            case Shape::Repeated: {
                auto* items = static_cast<const char*>(f.ops->data(slot));
                std::size_t count = f.ops->size(slot);
                for (std::size_t i = 0; i < count; ++i) value(f.number, f.value, items + i * f.stride);
                return;
            }
            case Shape::Oneof:
                if (std::size_t index = f.ops->index(slot)) {
                    value(f.cases[index - 1].number, f.cases[index - 1].value, f.ops->get(slot));
                }
                return;
            case Shape::Map: {
                struct Ctx {
                    Write* self;
                    const FieldInfo* f;
                } ctx{this, &f};
                f.ops->for_each(slot, [](void* c, const void* k, const void* v) {
                    auto& x = *static_cast<Ctx*>(c);
                    x.self->key(x.f->number, WireType::LengthDelimited);
                    x.self->varint(x.self->lengths[x.self->next++]);
                    if (!is_default(x.f->key, k)) x.self->value(1, x.f->key, k);
                    if (!is_default(x.f->value, v)) x.self->value(2, x.f->value, v);
                }, &ctx);
                return;
            }
        }
    }
};

// Writes the message into OUT, which holds exactly PREFIX + LEN bytes from START.
void write(const MessageInfo& info, const void* message, const std::vector<std::size_t>& lengths, std::uint8_t* start,
           bool prefix, std::size_t len, std::size_t total) {
    Write w{start, lengths};
    if (prefix) w.varint(len);
    w.message(info, message);
    if (w.p != start + total || w.next != lengths.size()) error::invariant_violated("encoded length mismatch");
}

// The record of nested lengths, kept per thread between encodings: a compile encodes thousands
// of messages, and a fresh record would be allocated and grown step by step for each.
std::vector<std::size_t>& nested_lengths() {
    thread_local std::vector<std::size_t> lengths;
    lengths.clear();
    return lengths;
}

}  // namespace

std::size_t encoded_len(const MessageInfo& info, const void* message) { return Measure{nullptr}.message(info, message); }

void encode_fields(const MessageInfo& info, const void* message, Bytes& out) {
    auto& lengths = nested_lengths();
    std::size_t len = Measure{&lengths}.message(info, message);
    std::size_t old = out.size();
    out.resize(old + len);
    write(info, message, lengths, out.data() + old, false, len, len);
}

Bytes encode_length_delimited(const MessageInfo& info, const void* message) {
    auto& lengths = nested_lengths();
    std::size_t len = Measure{&lengths}.message(info, message);
    std::size_t total = varint_len(len) + len;
    Bytes out(total);
    write(info, message, lengths, out.data(), true, len, total);
    return out;
}

}  // namespace zrc::wire::detail
