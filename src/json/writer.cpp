#include "json/writer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "json/error.hpp"
#include "json/string_scan.hpp"
#include "json/value.hpp"

namespace zrc::json {
namespace {

// Lays out the shortest digits of a finite non-zero value: plain notation with at least one
// digit after the point while the decimal exponent lies in the type's plain range, exponent
// notation otherwise ("1e16", "1.5e-7"). SCIENTIFIC is the shortest form in scientific notation
// ("d.ddde+XX"); MAX_PLAIN and MIN_PLAIN bound the position of the decimal point.
void lay_out(std::string& out, const char* scientific, const char* end, int max_plain, int min_plain) {
    const char* p = scientific;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    char digits[32];
    int length = 0;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.') digits[length++] = *p;
    }
    int exponent = 0;  // of the first digit
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    const int point = exponent + 1;          // digits before the decimal point
    if (point >= length && point <= max_plain) {
        out.append(digits, length);
        out.append(point - length, '0');
        out += ".0";
    } else if (point > 0 && point <= max_plain) {
        out.append(digits, point);
        out += '.';
        out.append(digits + point, length - point);
    } else if (point > min_plain && point <= 0) {
        out += "0.";
        out.append(-point, '0');
        out.append(digits, length);
    } else {
        out += digits[0];
        if (length > 1) {
            out += '.';
            out.append(digits + 1, length - 1);
        }
        out += 'e';
        out += std::to_string(exponent);
    }
}

template <class F>
bool special(std::string& out, F v) {
    if (std::isnan(v)) {
        out += "NaN";
    } else if (std::isinf(v)) {
        out += v < 0 ? "-inf" : "inf";
    } else if (v == 0) {
        out += std::signbit(v) ? "-0.0" : "0.0";
    } else {
        return false;
    }
    return true;
}

}  // namespace

void append_f64(std::string& out, double v) {
    if (special(out, v)) return;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    lay_out(out, buf, r.ptr, 16, -5);
}

void append_f32(std::string& out, float v) {
    if (special(out, v)) return;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    lay_out(out, buf, r.ptr, 13, -6);
}

namespace {

// The most bytes one byte of a string takes written (\u00XX).
constexpr std::size_t kMaxEscaped = 6;

// S escaped (no quotes) at OUT, which has room for kMaxEscaped bytes per byte of S; returns the
// end of what it wrote. The plain runs are copied as they are, each escape written in place.
char* escape_into(char* out, std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    std::size_t start = 0;
    for (std::size_t i = find_string_stop(s, 0); i < s.size(); i = find_string_stop(s, start)) {
        copy_text(out, s.substr(start, i - start));
        out += i - start;
        start = i + 1;
        const auto c = static_cast<unsigned char>(s[i]);
        *out++ = '\\';
        switch (c) {
            case '"': *out++ = '"'; break;
            case '\\': *out++ = '\\'; break;
            case '\b': *out++ = 'b'; break;
            case '\f': *out++ = 'f'; break;
            case '\n': *out++ = 'n'; break;
            case '\r': *out++ = 'r'; break;
            case '\t': *out++ = 't'; break;
            default: {
                const char escape[] = {'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                std::memcpy(out, escape, sizeof escape);
                out += sizeof escape;
            }
        }
    }
    copy_text(out, s.substr(start));
    return out + (s.size() - start);
}

}  // namespace

void append_quoted(std::string& out, std::string_view s) {
    const std::size_t at = out.size();
    out.resize(at + kMaxEscaped * s.size() + 2);
    char* p = out.data() + at;
    *p++ = '"';
    p = escape_into(p, s);
    *p++ = '"';
    out.resize(static_cast<std::size_t>(p - out.data()));
}

void Writer::next_chunk(std::size_t n) {
    const auto previous = static_cast<std::size_t>(end_ - chunk_.data());
    if (p_ != chunk_.data()) {
        const auto size = static_cast<std::size_t>(p_ - chunk_.data());
        full_size_ += size;
        full_.push_back(Chunk{std::move(chunk_), size});
    }
    const std::size_t capacity = std::max({previous * 2, n, std::size_t{1024}});
    chunk_ = memory::Buffer(capacity);
    p_ = chunk_.data();
    end_ = p_ + capacity;
}

std::string Writer::take() {
    std::string text;
    text.reserve(size());
    take_pieces([&text](const char* piece, std::size_t n) { text.append(piece, n); });
    return text;
}

void Writer::restart() {
    // The thread's writer after a text that fit its chunk, the usual case: only the text goes.
    if (full_.empty() && keeps_chunk()) {
        p_ = chunk_.data();
        first_ = false;
        tag_ = {};
        return;
    }
    const bool thread_owned = thread_owned_;
    memory::Buffer kept = keeps_chunk() ? std::move(chunk_) : memory::Buffer();
    *this = Writer();
    thread_owned_ = thread_owned;
    if (kept.data() != nullptr) {
        chunk_ = std::move(kept);
        p_ = chunk_.data();
        end_ = p_ + chunk_.size();
    }
}

namespace {
struct ThreadWriterState {
    Writer writer;
    bool in_use = false;
};
thread_local ThreadWriterState thread_writer;
}  // namespace

ThreadWriter::ThreadWriter(std::size_t hint) : writer_(&own_) {
    if (hint <= Writer::THREAD_CHUNK && !thread_writer.in_use) {
        thread_writer.in_use = true;
        thread_writer.writer.thread_owned_ = true;
        writer_ = &thread_writer.writer;
    } else {
        own_ = Writer(hint);
    }
}

ThreadWriter::~ThreadWriter() {
    if (writer_ != &own_) {
        writer_->restart();  // after a write that failed, a text half written
        thread_writer.in_use = false;
    }
}

memory::Bytes Writer::take_bytes() {
    if (full_.empty() && 2 * size() >= chunk_.size() && !keeps_chunk()) {
        memory::Bytes bytes(std::move(chunk_), size());
        restart();
        return bytes;
    }
    memory::Bytes bytes;
    bytes.reserve(size());
    take_pieces([&bytes](const char* piece, std::size_t n) {
        const auto* first = reinterpret_cast<const std::uint8_t*>(piece);
        bytes.insert(bytes.end(), first, first + n);
    });
    return bytes;
}

void Writer::quoted(char prefix, std::string_view s, char suffix) {
    // Most strings and keys are short and need no escape: one copy, no scan of pieces.
    if (s.size() <= 64 && !has_string_stop(s)) {
        char* p = room(s.size() + 4);
        if (prefix) *p++ = prefix;
        *p++ = '"';
        copy_text(p, s);
        p += s.size();
        *p++ = '"';
        if (suffix) *p++ = suffix;
        p_ = p;
        return;
    }
    quoted_escaped(prefix, s, suffix);
}

// Apart from the short path above, so that path saves no registers for the loop over pieces.
void Writer::quoted_escaped(char prefix, std::string_view s, char suffix) {
    if (prefix) put(prefix);
    put('"');
    // In segments, each with the room its longest escaped form takes reserved at once (not the
    // whole string's: a long text would take six times its size).
    constexpr std::size_t segment = 4096;
    for (std::size_t at = 0; at < s.size(); at += segment) {
        const std::string_view part = s.substr(at, segment);
        p_ = escape_into(room(kMaxEscaped * part.size()), part);
    }
    put('"');
    if (suffix) put(suffix);
}

void Writer::unsigned_int(std::uint64_t v) {
    char* p = room(20);
    p_ = std::to_chars(p, p + 20, v).ptr;
}

void Writer::signed_int(std::int64_t v) {
    char* p = room(20);
    p_ = std::to_chars(p, p + 20, v).ptr;
}

void Writer::f64(double v) {
    if (!std::isfinite(v)) return null();
    std::string text;
    append_f64(text, v);
    put(text);
}

void Writer::f32(float v) {
    if (!std::isfinite(v)) return null();
    std::string text;
    append_f32(text, v);
    put(text);
}

void Writer::string(std::string_view s) {
    // The writer's most frequent call: a string without escapes, scanned and copied in one pass
    // (the room past its end takes the copy's last block). Every other way leaves by a tail call,
    // so that this one saves no registers: a call it returned from would need them.
    if (static_cast<std::size_t>(end_ - p_) < s.size() + 2 + 16) [[unlikely]] return string_in_next_chunk(s);
    char* p = p_;
    if (copy_plain_text(p + 1, s)) {
        *p = '"';
        p[s.size() + 1] = '"';
        p_ = p + s.size() + 2;
        return;
    }
    quoted_escaped('\0', s, '\0');
}

void Writer::string_in_next_chunk(std::string_view s) {
    next_chunk(s.size() + 2 + 16);
    string(s);
}

// The member a tag_next_object() asked for, first in the object just begun.
void Writer::put_tag() {
    quoted('\0', tag_, ':');
    quoted('\0', tag_name_, '\0');
    tag_ = {};
    first_ = false;
}

void Writer::key(std::string_view k) { quoted(take_first() ? '\0' : ',', k, ':'); }

// A prepared key longer than a block, or one too long to be prepared.
void Writer::long_key(const KeyText& k) {
    if (k.size == KeyText::none) return plain_key(k.key);
    const std::size_t skip = take_first();
    const std::size_t n = k.size - skip;
    copy_text(room(n), std::string_view(k.text + skip, n));
    p_ += n;
}

void Writer::plain_key(std::string_view k) {
    const bool first = take_first();
    char* p = room(k.size() + 4);
    if (!first) *p++ = ',';
    *p++ = '"';
    copy_text(p, k);
    p += k.size();
    *p++ = '"';
    *p++ = ':';
    p_ = p;
}

void Writer::value(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::null: null(); return;
        case Value::Kind::boolean: boolean(v.as_bool()); return;
        case Value::Kind::unsigned_int: unsigned_int(v.as_unsigned()); return;
        case Value::Kind::signed_int: signed_int(v.as_signed()); return;
        case Value::Kind::floating: f64(v.as_double()); return;
        case Value::Kind::string: string(v.as_string()); return;
        case Value::Kind::array:
            begin_array();
            for (const Value& item : v.items()) {
                element();
                value(item);
            }
            end_array();
            return;
        case Value::Kind::object:
            begin_object();
            for (const Member& m : v.members()) {
                key(m.key);
                value(m.value);
            }
            end_object();
            return;
    }
}

}  // namespace zrc::json
