#pragma once
// The compact JSON writer: no whitespace, strings with the minimal escapes, floats in their
// shortest round-trip form (5 as 5.0, 1e16, 1.5e-7), non-finite floats as null.
#include <cstdint>
#include <string>
#include <string_view>

namespace zrc::json {

class Value;

class Writer {
public:
    Writer() = default;
    explicit Writer(std::size_t capacity) { out_.reserve(capacity); }

    void null() { out_ += "null"; }
    void boolean(bool b) { out_ += b ? "true" : "false"; }
    void unsigned_int(std::uint64_t v);
    void signed_int(std::int64_t v);
    void f64(double v);
    void f32(float v);
    void string(std::string_view s);
    void value(const Value& v);

    // Objects: begin_object(), then key() before each member's value, then end_object().
    void begin_object();
    void key(std::string_view k);
    void end_object() { out_ += '}'; }
    // Arrays: begin_array(), then element() before each element, then end_array().
    void begin_array() { out_ += '['; }
    void element() {
        if (out_.back() != '[') out_ += ',';
    }
    void end_array() { out_ += ']'; }

    // The next object written starts with the member TAG: NAME (a union tagged inside its
    // records). Writing anything else first fails; see tag_pending().
    void tag_next_object(std::string_view tag, std::string_view name) {
        tag_ = tag;
        tag_name_ = name;
    }
    bool tag_pending() const noexcept { return !tag_.empty(); }

    const std::string& str() const noexcept { return out_; }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
    std::string_view tag_;
    std::string_view tag_name_;
};

// The shortest text that reads back as V, in the writer's layout; "NaN", "inf" or "-inf" for
// non-finite values (the form the reader's messages use).
void append_f64(std::string& out, double v);
void append_f32(std::string& out, float v);
// S as a JSON string, quotes included.
void append_quoted(std::string& out, std::string_view s);

}  // namespace zrc::json
