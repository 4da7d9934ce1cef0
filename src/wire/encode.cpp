// Encoding in one pass over the message tree, writing backwards: fields go out last to first,
// repeated items and map entries too, and each value before its key. A nested message is then
// complete before its length is needed, so the length and key are written just in front of it
// and nothing is measured ahead. The bytes build up in blocks kept per thread, each filled from
// its end; a full block is left as it is and writing goes on in the next one, so nothing written
// is ever moved. The blocks are read out in order once at the end.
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
    // This thread's encoder, emptied. It keeps its blocks between encodings: a compile encodes
    // thousands of messages, and fresh memory would be allocated for each.
    static Encoder& fresh() {
        thread_local Encoder e;
        e.used_ = 0;
        e.done_ = 0;
        e.begin_ = e.p_ = e.end_ = nullptr;
        e.entries_.clear();
        return e;
    }

    // The number of bytes written so far.
    std::size_t size() const { return done_ + static_cast<std::size_t>(end_ - p_); }

    // Calls F(data, size) for each run of written bytes, in the order of the encoding.
    template <class F>
    void for_each_piece(F&& f) const {
        if (p_ != end_) f(p_, static_cast<std::size_t>(end_ - p_));
        for (std::size_t i = used_ - (used_ > 0 ? 1 : 0); i-- > 0;) {
            const Block& b = blocks_[i];
            f(b.first, static_cast<std::size_t>(b.data.get() + b.capacity - b.first));
        }
    }

    // A copy of the written bytes.
    Bytes copy() const {
        if (used_ <= 1) return Bytes(p_, end_);
        Bytes out;
        out.reserve(size());
        for_each_piece([&out](const std::uint8_t* data, std::size_t n) { out.insert(out.end(), data, data + n); });
        return out;
    }

    void message(const MessageInfo& info, const void* m) {
        for (auto f = info.fields.rbegin(); f != info.fields.rend(); ++f) field(*f, member(m, *f));
    }

    // Gives the blocks back once they have grown past what rooms usually need, so that one huge
    // message does not keep its memory taken for the life of the thread.
    void trim() {
        std::size_t total = 0;
        for (const Block& b : blocks_) total += b.capacity;
        if (total > (std::size_t{16} << 20)) {
            blocks_.clear();
            used_ = 0;
            begin_ = p_ = end_ = nullptr;
        }
    }

    // The length prefix of everything written.
    void prefix() {
        reserve(10);
        varint(size());
    }

private:
    struct Block {
        std::unique_ptr<std::uint8_t[]> data;
        std::size_t capacity = 0;
        std::uint8_t* first = nullptr;  // the first written byte, once writing has moved on
    };

    // Room for N contiguous bytes (N is at most max_head) in front of p_.
    void reserve(std::size_t n) {
        if (static_cast<std::size_t>(p_ - begin_) < n) next_block();
    }

    // Leaves the current block (a few bytes at its front may stay unused) for the next one: one
    // kept from an earlier encoding, or a new one twice as large as any before it, so that a
    // large message needs few blocks.
    // An encoding starts in the largest block (the newest, as each is larger than all before
    // it), which holds most messages whole.
    void next_block() {
        if (used_ > 0) {
            blocks_[used_ - 1].first = p_;
            done_ += static_cast<std::size_t>(end_ - p_);
        } else if (blocks_.size() > 1 && blocks_.back().capacity > blocks_.front().capacity) {
            std::rotate(blocks_.begin(), blocks_.end() - 1, blocks_.end());
        }
        if (used_ == blocks_.size()) {
            std::size_t capacity = 4096;
            for (const Block& b : blocks_) capacity = std::max(capacity, b.capacity * 2);
            blocks_.push_back(Block{std::make_unique_for_overwrite<std::uint8_t[]>(capacity), capacity});
        }
        Block& b = blocks_[used_++];
        begin_ = b.data.get();
        end_ = p_ = begin_ + b.capacity;
    }

    // The unchecked writes below have room reserved by their callers.
    void varint(std::uint64_t v) {
        if (v < 0x80) {  // nearly every key, and most lengths
            *--p_ = static_cast<std::uint8_t>(v);
            return;
        }
        p_ -= varint_size(v);
        write_varint(p_, v);
    }
    void key(std::uint32_t number, WireType wt) { varint((static_cast<std::uint64_t>(number) << 3) | static_cast<std::uint8_t>(wt)); }

    // Key and length in front of the LEN bytes just written.
    void head(std::uint32_t number, std::size_t len) {
        reserve(max_head);
        varint(len);
        key(number, WireType::LengthDelimited);
    }

    // N bytes, then their length in front. Bytes that do not fit in what the current block has
    // left fill it and run on into the next ones.
    void bytes(const void* data, std::size_t n) {
        if (n + max_head <= static_cast<std::size_t>(p_ - begin_)) {
            p_ -= n;
            if (n) std::memcpy(p_, data, n);  // an empty vector's data may be null
            varint(n);
            return;
        }
        const auto* from = static_cast<const std::uint8_t*>(data);
        for (std::size_t left = n; left > 0;) {
            if (p_ == begin_) next_block();
            const std::size_t k = std::min(left, static_cast<std::size_t>(p_ - begin_));
            left -= k;
            p_ -= k;
            std::memcpy(p_, from + left, k);
        }
        reserve(max_head);
        varint(n);
    }

    // A text or byte string with its length and key.
    void delimited(std::uint32_t number, const void* data, std::size_t n) {
        bytes(data, n);
        key(number, WireType::LengthDelimited);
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
                return delimited(number, s.data(), s.size());
            }
            case Kind::Bytes: {
                const auto& b = *static_cast<const Bytes*>(v);
                return delimited(number, b.data(), b.size());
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
    // Texts and byte strings, the most common fields, are written here directly, and the whole
    // is inlined where fields are dispatched: most fields of most messages pass through it.
    [[gnu::always_inline]] void implicit(std::uint32_t number, const Value& t, const void* v) {
        switch (t.kind) {
            case Kind::Message: {
                std::size_t end = size();
                message(t.message(), v);
                if (size() != end) head(number, size() - end);
                return;
            }
            case Kind::String: {
                const auto& s = *static_cast<const std::string*>(v);
                if (!s.empty()) delimited(number, s.data(), s.size());
                return;
            }
            case Kind::Bytes: {
                const auto& b = *static_cast<const Bytes*>(v);
                if (!b.empty()) delimited(number, b.data(), b.size());
                return;
            }
            default:
                if (!is_default(t, v)) value(number, t, v);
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

    std::vector<Block> blocks_;
    std::size_t used_ = 0;   // blocks_[used_ - 1] is being written; those before it are full
    std::size_t done_ = 0;   // the bytes written in the full blocks
    std::uint8_t* begin_ = nullptr;  // of the block being written
    std::uint8_t* p_ = nullptr;      // the first written byte of that block; they run to end_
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
    out.reserve(out.size() + e.size());
    e.for_each_piece([&out](const std::uint8_t* data, std::size_t n) { out.insert(out.end(), data, data + n); });
    e.trim();
}

Bytes encode_length_delimited(const MessageInfo& info, const void* message) {
    auto& e = Encoder::fresh();
    e.message(info, message);
    e.prefix();
    Bytes out = e.copy();
    e.trim();
    return out;
}

void encode_length_delimited(const MessageInfo& info, const void* message, Bytes& out) {
    auto& e = Encoder::fresh();
    e.message(info, message);
    e.prefix();
    out.clear();
    out.reserve(e.size());
    e.for_each_piece([&out](const std::uint8_t* data, std::size_t n) { out.insert(out.end(), data, data + n); });
    e.trim();
}

bool encodes_length_delimited_to(const MessageInfo& info, const void* message, std::span<const std::uint8_t> expected) {
    auto& e = Encoder::fresh();
    e.message(info, message);
    e.prefix();
    bool same = e.size() <= expected.size();
    const std::uint8_t* at = expected.data();
    e.for_each_piece([&](const std::uint8_t* data, std::size_t n) {
        if (!same) return;  // past a mismatch, or past the end of a shorter EXPECTED
        same = std::memcmp(data, at, n) == 0;
        at += n;
    });
    e.trim();
    return same;
}

}  // namespace zrc::wire::detail
