#include "json/writer.hpp"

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

void append_quoted(std::string& out, std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    std::size_t start = 0;
    for (std::size_t i = find_string_stop(s, 0); i < s.size(); i = find_string_stop(s, start)) {
        const auto c = static_cast<unsigned char>(s[i]);
        out.append(s, start, i - start);
        start = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
        }
    }
    out.append(s, start, s.size() - start);
    out += '"';
}

void Writer::unsigned_int(std::uint64_t v) {
    char buf[24];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void Writer::signed_int(std::int64_t v) {
    char buf[24];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void Writer::f64(double v) {
    if (std::isfinite(v)) {
        append_f64(out_, v);
    } else {
        null();
    }
}

void Writer::f32(float v) {
    if (std::isfinite(v)) {
        append_f32(out_, v);
    } else {
        null();
    }
}

void Writer::string(std::string_view s) { append_quoted(out_, s); }

void Writer::begin_object() {
    out_ += '{';
    if (!tag_.empty()) {
        append_quoted(out_, tag_);
        out_ += ':';
        append_quoted(out_, tag_name_);
        tag_ = {};
    }
}

void Writer::key(std::string_view k) {
    if (out_.back() != '{') out_ += ',';
    append_quoted(out_, k);
    out_ += ':';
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
