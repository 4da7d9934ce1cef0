#include "json/error.hpp"

#include <algorithm>
#include <string>

#include "json/writer.hpp"
#include "text/quote.hpp"

namespace zrc::json {

void Error::count_position() const noexcept {
    const std::size_t last_break = before_.rfind('\n');
    line_ = 1 + static_cast<std::uint64_t>(std::count(before_.begin(), before_.end(), '\n'));
    column_ = last_break == std::string_view::npos ? before_.size() : before_.size() - last_break - 1;
    pending_ = false;
}

std::string Error::text() const {
    settle();
    if (line_ == 0) return message_;
    return message_ + " at line " + std::to_string(line_) + " column " + std::to_string(column_);
}

std::string Error::debug() const {
    settle();
    std::string out = "Error(";
    text::append_debug_quoted(out, message_);
    out += ", line: " + std::to_string(line_) + ", column: " + std::to_string(column_) + ")";
    return out;
}

namespace {

void append_count(std::string& out, std::size_t count, const char* singular, const char* plural) {
    out += std::to_string(count);
    out += count == 1 ? singular : plural;
}

}  // namespace

void Expected::append_to(std::string& out) const {
    switch (form) {
        case Form::in_sequence:
            append_count(out, count, " element in sequence", " elements in sequence");
            return;
        case Form::in_map:
            append_count(out, count, " element in map", " elements in map");
            return;
        case Form::variant_index:
            out += "variant index 0 <= i < " + std::to_string(count);
            return;
        case Form::text:
        case Form::with_elements:
            break;
    }
    out += prefix;
    if (!owner.empty()) {
        out += owner;
        out += "::";
    }
    out += name;
    if (form == Form::with_elements) {
        out += " with ";
        append_count(out, count, " element", " elements");
    }
}

void Unexpected::append_to(std::string& out) const {
    switch (kind) {
        case Kind::boolean:
            out += boolean_value ? "boolean `true`" : "boolean `false`";
            return;
        case Kind::unsigned_int:
            out += "integer `" + std::to_string(unsigned_value) + "`";
            return;
        case Kind::signed_int:
            out += "integer `" + std::to_string(signed_value) + "`";
            return;
        case Kind::floating:
            out += "floating point `";
            append_f64(out, float_value);
            out += '`';
            return;
        case Kind::string:
            out += "string ";
            text::append_debug_quoted(out, string_value);
            return;
        case Kind::null: out += "null"; return;
        case Kind::sequence: out += "sequence"; return;
        case Kind::map: out += "map"; return;
        case Kind::unit_variant: out += "unit variant"; return;
    }
}

namespace {

Error found_error(const char* head, const Unexpected& found, const Expected& wanted) {
    std::string message = head;
    found.append_to(message);
    message += ", expected ";
    wanted.append_to(message);
    return Error(std::move(message));
}

}  // namespace

Error invalid_type(const Unexpected& found, const Expected& wanted) { return found_error("invalid type: ", found, wanted); }

Error invalid_value(const Unexpected& found, const Expected& wanted) { return found_error("invalid value: ", found, wanted); }

Error invalid_length(std::size_t length, const Expected& wanted) {
    std::string message = "invalid length " + std::to_string(length) + ", expected ";
    wanted.append_to(message);
    return Error(std::move(message));
}

Error missing_field(std::string_view key) { return Error("missing field `" + std::string(key) + "`"); }

Error duplicate_field(std::string_view key) { return Error("duplicate field `" + std::string(key) + "`"); }

Error unknown_variant(std::string_view name, const std::string_view* names, std::size_t count) {
    std::string message = "unknown variant `" + std::string(name) + "`";
    if (count == 0) return Error(message + ", there are no variants");
    message += ", expected ";
    auto quoted = [&message](std::string_view n) {
        message += '`';
        message += n;
        message += '`';
    };
    if (count == 1) {
        quoted(names[0]);
    } else if (count == 2) {
        quoted(names[0]);
        message += " or ";
        quoted(names[1]);
    } else {
        message += "one of ";
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) message += ", ";
            quoted(names[i]);
        }
    }
    return Error(std::move(message));
}

Error untagged_mismatch(std::string_view union_name) {
    return Error("data did not match any variant of untagged enum " + std::string(union_name));
}

}  // namespace zrc::json
