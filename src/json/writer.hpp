#pragma once
// The compact JSON writer: no whitespace, strings with the minimal escapes, floats in their
// shortest round-trip form (5 as 5.0, 1e16, 1.5e-7), non-finite floats as null.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "json/string_scan.hpp"
#include "memory/blocks.hpp"
#include "memory/bytes.hpp"

namespace zrc::json {

class Value;

// A member's key as the writer puts it, prepared once where the key is fixed in the code: `,"key":`
// (the comma left out before an object's first member). Keys too long to hold have no text (their
// size is `none`) and are written as plain keys.
struct KeyText {
    static constexpr std::size_t capacity = 64;
    // Bytes copied at once for a text that fits in them (the rest of the buffer is padding).
    static constexpr std::size_t block = 32;
    static constexpr std::uint8_t none = 0xFF;

    std::string_view key;
    char text[capacity] = {};
    std::uint8_t size = none;

    constexpr KeyText() = default;
    constexpr explicit KeyText(std::string_view k) : key(k) {
        if (k.size() + 4 > capacity) return;
        std::size_t n = 0;
        text[n++] = ',';
        text[n++] = '"';
        for (const char c : k) text[n++] = c;
        text[n++] = '"';
        text[n++] = ':';
        size = static_cast<std::uint8_t>(n);
    }
};

class Writer {
public:
    Writer() = default;
    // A writer whose first chunk holds CAPACITY bytes: a text that fits is written in one piece,
    // and take_bytes() hands it over without copying it.
    explicit Writer(std::size_t capacity) { next_chunk(capacity); }

    void null() { put("null"); }
    // Either word copied as a block of constant size, without branches on its length.
    void boolean(bool b) {
        static constexpr char words[2][8] = {"false", "true"};
        std::memcpy(room(8), words[b], 8);
        p_ += 5 - b;
    }
    void unsigned_int(std::uint64_t v);
    void signed_int(std::int64_t v);
    void f64(double v);
    void f32(float v);
    void string(std::string_view s);
    void value(const Value& v);

    // Objects: begin_object(), then key() before each member's value, then end_object().
    [[gnu::always_inline]] void begin_object() {
        put('{');
        first_ = true;
        if (!tag_.empty()) put_tag();
    }
    void key(std::string_view k);
    // The same for a key that needs no escape: a name fixed in the code, not one from data.
    void plain_key(std::string_view k);
    // The same from its prepared text. A short one is copied as one block of constant size into
    // the room reserved for it, so the copy needs no branches on its length.
    [[gnu::always_inline]] void key(const KeyText& k) {
        if (k.size <= KeyText::block) {
            const std::size_t skip = take_first();
            std::memcpy(room(KeyText::block), k.text + skip, KeyText::block);
            p_ += k.size - skip;
        } else {
            long_key(k);
        }
    }
    // An object begun with its first member's key, from its prepared text: `{"key":` as one
    // block, where begin_object() and key() would check the room twice.
    [[gnu::always_inline]] void begin_object(const KeyText& first) {
        if (first.size <= KeyText::block && tag_.empty()) {
            char* p = room(KeyText::block);
            std::memcpy(p, first.text, KeyText::block);
            *p = '{';
            p_ = p + first.size;
            first_ = false;
        } else {
            begin_object();
            key(first);
        }
    }
    // The key of a member that follows another one of its object, from its prepared text: its
    // comma is known, and the flag of the first member is neither read nor written.
    [[gnu::always_inline]] void next_key(const KeyText& k) {
        if (k.size <= KeyText::block) {
            std::memcpy(room(KeyText::block), k.text, KeyText::block);
            p_ += k.size;
        } else {
            long_key(k);
        }
    }
    [[gnu::always_inline]] void end_object() {
        put('}');
        first_ = false;
    }
    // Arrays: begin_array(), then element() before each element, then end_array().
    [[gnu::always_inline]] void begin_array() {
        put('[');
        first_ = true;
    }
    [[gnu::always_inline]] void element() {
        if (!take_first()) put(',');
    }
    [[gnu::always_inline]] void end_array() {
        put(']');
        first_ = false;
    }

    // The next object written starts with the member TAG: NAME (a union tagged inside its
    // records). Writing anything else first fails; see tag_pending().
    void tag_next_object(std::string_view tag, std::string_view name) {
        tag_ = tag;
        tag_name_ = name;
    }
    bool tag_pending() const noexcept { return !tag_.empty(); }

    // The text written, in one string (the writer starts anew).
    std::string take();
    // The same as bytes, for a caller that keeps them so: one copy of the text, not two, and
    // none for a text written in one chunk that it fills at least half.
    memory::Bytes take_bytes();
    // Calls USE with the text written and returns what it returns, for a caller that only reads
    // the text (copies it somewhere): a text written in one chunk is read there, not copied out
    // first. The text stays until the writer starts anew.
    template <class Use>
    decltype(auto) use_text(Use&& use) {
        if (full_.empty()) return use(std::string_view(chunk_.data(), static_cast<std::size_t>(p_ - chunk_.data())));
        const std::string text = take();
        return use(std::string_view(text));
    }
    // The bytes written so far.
    std::size_t size() const noexcept { return full_size_ + static_cast<std::size_t>(p_ - chunk_.data()); }

private:
    // Room for N more bytes at the end of the text: the caller writes there and moves p_ past
    // what it wrote.
    [[gnu::always_inline]] char* room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - p_) < n) next_chunk(n);
        return p_;
    }
    void next_chunk(std::size_t n);
    [[gnu::always_inline]] void put(char c) { *room(1) = c; ++p_; }
    void put(std::string_view s) {
        copy_text(room(s.size()), s);
        p_ += s.size();
    }
    void put_tag();
    void long_key(const KeyText& k);
    // Calls APPEND with each piece of the text in order, then starts anew.
    template <class Append>
    void take_pieces(Append&& append) {
        for (const Chunk& c : full_) append(c.bytes.data(), c.size);
        append(chunk_.data(), static_cast<std::size_t>(p_ - chunk_.data()));
        restart();
    }
    // Starts anew: an empty writer, but the thread's writer keeps its last chunk when it is small.
    void restart();
    // Whether take_bytes() must copy the current chunk rather than hand it over: it stays for the
    // next text.
    bool keeps_chunk() const noexcept { return thread_owned_ && chunk_.size() <= THREAD_CHUNK; }
    // Whether the member or element about to be written is its container's first (it takes no
    // comma); the next one is not. Kept as a flag rather than read back from the text: a load of
    // the byte just stored would wait for that store, and every member's position waits for it.
    bool take_first() noexcept {
        const bool first = first_;
        first_ = false;
        return first;
    }
    // S quoted, after PREFIX and before SUFFIX when they are not '\0'.
    void quoted(char prefix, std::string_view s, char suffix);
    [[gnu::noinline]] void quoted_escaped(char prefix, std::string_view s, char suffix);
    [[gnu::noinline]] void string_in_next_chunk(std::string_view s);

    // The text grows in chunks, each twice the one before, and is joined once by take(): a single
    // buffer regrown by doubling would copy the text again at every doubling, and a string's
    // buffer is zero-filled as it grows.
    struct Chunk {
        memory::Buffer bytes;
        std::size_t size;
    };
    std::vector<Chunk> full_;
    std::size_t full_size_ = 0;  // the bytes in full_
    memory::Buffer chunk_;  // the current one: its text is [chunk_, p_), its room [p_, end_)
    char* p_ = nullptr;
    char* end_ = nullptr;
    bool first_ = false;  // see take_first()
    std::string_view tag_;
    std::string_view tag_name_;
    bool thread_owned_ = false;  // the thread's writer (ThreadWriter)

    friend class ThreadWriter;

public:
    // The largest chunk the thread's writer keeps between texts.
    static constexpr std::size_t THREAD_CHUNK = std::size_t{16} << 10;
};

// A writer for one text, taken once: the thread's writer when the text is expected to be short
// (HINT, its expected size, fits the chunk that one keeps) and no other text is being written with
// it; else a writer of its own whose first chunk holds HINT bytes. A short text so costs one
// allocation, its copy by take(), rather than a chunk and the copy.
class ThreadWriter {
public:
    explicit ThreadWriter(std::size_t hint);
    ~ThreadWriter();
    ThreadWriter(const ThreadWriter&) = delete;
    ThreadWriter& operator=(const ThreadWriter&) = delete;

    Writer& operator*() noexcept { return *writer_; }
    Writer* operator->() noexcept { return writer_; }

private:
    Writer own_;
    Writer* writer_;
};

// The shortest text that reads back as V, in the writer's layout; "NaN", "inf" or "-inf" for
// non-finite values (the form the reader's messages use).
void append_f64(std::string& out, double v);
void append_f32(std::string& out, float v);
// S as a JSON string, quotes included.
void append_quoted(std::string& out, std::string_view s);

}  // namespace zrc::json
