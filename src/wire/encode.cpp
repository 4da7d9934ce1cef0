// Encoding in one pass over the message tree, writing backwards: fields go out last to first,
// repeated items and map entries too, and each value before its key. A nested message is then
// complete before its length is needed, so the length and key are written just in front of it
// and nothing is measured ahead. The bytes build up at the end of a buffer kept per thread and
// are copied out once at the end.
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "wire/engine.hpp"

namespace zrc::wire::detail {
namespace {

using namespace engine;

// The most a key and one varint (an integer or a length) take together.
constexpr std::size_t max_head = 5 + 10;

class Encoder {
public:
    // This thread's encoder, emptied. It keeps its buffer between encodings: a compile encodes
    // thousands of messages, and a fresh buffer would be allocated and grown for each.
    static Encoder& fresh() {
        thread_local Encoder e;
        e.p_ = e.end_;
        e.entries_.clear();
        return e;
    }

    // The bytes written so far, which start at data().
    std::size_t size() const { return static_cast<std::size_t>(end_ - p_); }
    const std::uint8_t* data() const { return p_; }

    void message(const MessageInfo& info, const void* m) {
        for (auto f = info.fields.rbegin(); f != info.fields.rend(); ++f) field(*f, member(m, *f));
    }

    // Gives the buffer back once it has grown past what rooms usually need, so that one huge
    // message does not keep its memory taken for the life of the thread.
    void trim() {
        if (end_ - begin_ > (std::ptrdiff_t{16} << 20)) {
            buffer_.reset();
            begin_ = p_ = end_ = nullptr;
        }
    }

    // The length prefix of everything written.
    void prefix() {
        reserve(10);
        varint(size());
    }

private:
    void reserve(std::size_t n) {
        if (static_cast<std::size_t>(p_ - begin_) < n) grow(n);
    }

    // Doubles the buffer (at least), moving what is written to the end of the new one.
    void grow(std::size_t n) {
        std::size_t used = size();
        std::size_t capacity = std::max({2 * static_cast<std::size_t>(end_ - begin_), used + n, std::size_t{4096}});
        auto fresh = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
        std::uint8_t* end = fresh.get() + capacity;
        if (used) std::memcpy(end - used, p_, used);
        buffer_ = std::move(fresh);
        begin_ = buffer_.get();
        end_ = end;
        p_ = end - used;
    }

    // The unchecked writes below have room reserved by their callers.
    void varint(std::uint64_t v) {
        std::uint8_t* q = p_ -= varint_size(v);
        for (; v >= 0x80; v >>= 7) *q++ = static_cast<std::uint8_t>(v | 0x80);
        *q = static_cast<std::uint8_t>(v);
    }
    void key(std::uint32_t number, WireType wt) { varint((static_cast<std::uint64_t>(number) << 3) | static_cast<std::uint8_t>(wt)); }

    // Key and length in front of the LEN bytes just written.
    void head(std::uint32_t number, std::size_t len) {
        reserve(max_head);
        varint(len);
        key(number, WireType::LengthDelimited);
    }

    void bytes(const void* data, std::size_t n) {
        reserve(n + max_head);
        p_ -= n;
        if (n) std::memcpy(p_, data, n);
        varint(n);
    }

    void value(std::uint32_t number, const Value& t, const void* v) {
        switch (t.kind) {
            case Kind::Float: {
                std::uint32_t bits;
                std::memcpy(&bits, v, 4);
                reserve(max_head);
                p_ -= 4;
                for (int i = 0; i < 4; ++i) p_[i] = static_cast<std::uint8_t>(bits >> (8 * i));
                break;
            }
            case Kind::String: {
                const auto& s = *static_cast<const std::string*>(v);
                bytes(s.data(), s.size());
                break;
            }
            case Kind::Bytes: {
                const auto& b = *static_cast<const Bytes*>(v);
                bytes(b.data(), b.size());
                break;
            }
            case Kind::Message: {
                std::size_t end = size();
                message(t.message(), v);
                return head(number, size() - end);
            }
            default: reserve(max_head); varint(varint_of(t.kind, v));
        }
        key(number, wire_type_of(t.kind));
    }

    // A value with implicit presence, left out when default. A message is default exactly when
    // it encodes to nothing, so it is written and only then is its head left out or not.
    void implicit(std::uint32_t number, const Value& t, const void* v) {
        if (t.kind == Kind::Message) {
            std::size_t end = size();
            message(t.message(), v);
            if (size() != end) head(number, size() - end);
        } else if (!is_default(t, v)) {
            value(number, t, v);
        }
    }

    void field(const FieldInfo& f, const void* slot) {
        switch (f.shape) {
            case Shape::Implicit: return implicit(f.number, f.value, slot);
            case Shape::Optional:
                if (const void* v = f.ops->present(slot)) value(f.number, f.value, v);
                return;
            case Shape::Repeated: {
                auto* items = static_cast<const char*>(f.ops->data(slot));
                for (std::size_t i = f.ops->size(slot); i-- > 0;) value(f.number, f.value, items + i * f.stride);
                return;
            }
            case Shape::Oneof:
                if (std::size_t index = f.ops->index(slot)) {
                    value(f.cases[index - 1].number, f.cases[index - 1].value, f.ops->get(slot));
                }
                return;
            case Shape::Map: {
                // The map only iterates forwards: its entries are stacked and written from the top.
                // A map nested in an entry stacks its own above them and takes them off again.
                std::size_t base = entries_.size();
                f.ops->for_each(slot, [](void* stack, const void* k, const void* v) {
                    static_cast<Entries*>(stack)->emplace_back(k, v);
                }, &entries_);
                while (entries_.size() > base) {
                    auto [k, v] = entries_.back();
                    entries_.pop_back();
                    std::size_t end = size();
                    implicit(2, f.value, v);
                    implicit(1, f.key, k);
                    head(f.number, size() - end);
                }
                return;
            }
        }
    }

    using Entries = std::vector<std::pair<const void*, const void*>>;

    std::unique_ptr<std::uint8_t[]> buffer_;
    std::uint8_t* begin_ = nullptr;
    std::uint8_t* p_ = nullptr;  // the first written byte; the written ones run to end_
    std::uint8_t* end_ = nullptr;
    Entries entries_;  // map entries still to write, innermost map's on top
};

}  // namespace

// Only tests ask for the size alone, so it is that of an encoding rather than a walk of its own.
std::size_t encoded_len(const MessageInfo& info, const void* message) {
    auto& e = Encoder::fresh();
    e.message(info, message);
    const std::size_t size = e.size();
    e.trim();
    return size;
}

void encode_fields(const MessageInfo& info, const void* message, Bytes& out) {
    auto& e = Encoder::fresh();
    e.message(info, message);
    out.insert(out.end(), e.data(), e.data() + e.size());
    e.trim();
}

Bytes encode_length_delimited(const MessageInfo& info, const void* message) {
    auto& e = Encoder::fresh();
    e.message(info, message);
    e.prefix();
    Bytes out(e.data(), e.data() + e.size());
    e.trim();
    return out;
}

bool encodes_length_delimited_to(const MessageInfo& info, const void* message, std::span<const std::uint8_t> expected) {
    auto& e = Encoder::fresh();
    e.message(info, message);
    e.prefix();
    const bool same = e.size() <= expected.size() && std::memcmp(e.data(), expected.data(), e.size()) == 0;
    e.trim();
    return same;
}

}  // namespace zrc::wire::detail
