#pragma once
// The JSON engine's error and the pieces its messages are built from.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace zrc::json {

// A failure of the reader or the writer. Reader errors carry the 1-based line and the column (the
// bytes of that line before the point where the error was detected); line 0 means no position:
// writer errors, and reader errors that arise outside any text position (a value read from a
// buffered value, a few failures on a whole document).
//
// The text reader gives an error its position as a byte offset, and the line and column are
// worked out from it only when first asked for: a failure that is caught and dropped (a value
// tried one way, then read another) costs no scan of the text before it.
class Error : public std::exception {
public:
    explicit Error(std::string message, std::uint64_t line = 0, std::uint64_t column = 0)
        : message_(std::move(message)), line_(line), column_(column) {}

    const std::string& message() const noexcept { return message_; }
    std::uint64_t line() const noexcept {
        settle();
        return line_;
    }
    std::uint64_t column() const noexcept {
        settle();
        return column_;
    }
    bool has_position() const noexcept { return pending_ || line_ != 0; }

    // The message, then " at line L column C" when the error has a position.
    std::string text() const;
    // Error("message", line: L, column: C), the message quoted and escaped.
    std::string debug() const;

    const char* what() const noexcept override { return message_.c_str(); }
    bool operator==(const Error& other) const noexcept {
        return message_ == other.message_ && line() == other.line() && column() == other.column();
    }

    // Gives a position to an error made without one.
    void locate(std::uint64_t line, std::uint64_t column) noexcept {
        line_ = line;
        column_ = column;
        pending_ = false;
    }
    // The same, as the end of BEFORE: the text from its start up to the error. Its line and column
    // are counted when first asked for, so the text must live until then or until settle() (the
    // reader settles an error before it leaves the reader).
    void locate(std::string_view before) noexcept {
        before_ = before;
        pending_ = true;
    }
    // Works out the line and column of a position given as a text, once.
    void settle() const noexcept {
        if (pending_) count_position();
    }

private:
    void count_position() const noexcept;

    std::string message_;
    mutable std::uint64_t line_;
    mutable std::uint64_t column_;
    mutable bool pending_ = false;
    std::string_view before_;
};

// What a reader wanted, as the tail of "invalid type: X, expected <this>". Usually a plain text
// ("a string", "u32"); a record's own description is prefix + owner + "::" + name ("struct X",
// "struct variant Kind::Leaf"), and the length texts add a count.
struct Expected {
    enum class Form : std::uint8_t {
        text,           // prefix + [owner "::"] name
        with_elements,  // ... " with N element(s)"
        in_sequence,    // "N element(s) in sequence"
        in_map,         // "N element(s) in map"
        variant_index,  // "variant index 0 <= i < N"
    };
    std::string_view prefix;
    std::string_view owner;
    std::string_view name;
    std::size_t count = 0;
    Form form = Form::text;

    void append_to(std::string& out) const;
};

constexpr Expected expected(std::string_view text) { return Expected{text, {}, {}}; }

// What a reader found, as the X of "invalid type: X, expected ...".
struct Unexpected {
    enum class Kind : std::uint8_t {
        boolean, unsigned_int, signed_int, floating, string, null, sequence, map, unit_variant,
    };
    Kind kind;
    bool boolean_value = false;
    std::uint64_t unsigned_value = 0;
    std::int64_t signed_value = 0;
    double float_value = 0;
    std::string_view string_value;

    static Unexpected of(Kind k) { return Unexpected{k}; }
    static Unexpected boolean(bool b) { Unexpected u{Kind::boolean}; u.boolean_value = b; return u; }
    static Unexpected unsigned_int(std::uint64_t v) { Unexpected u{Kind::unsigned_int}; u.unsigned_value = v; return u; }
    static Unexpected signed_int(std::int64_t v) { Unexpected u{Kind::signed_int}; u.signed_value = v; return u; }
    static Unexpected floating(double v) { Unexpected u{Kind::floating}; u.float_value = v; return u; }
    static Unexpected string(std::string_view s) { Unexpected u{Kind::string}; u.string_value = s; return u; }

    void append_to(std::string& out) const;
};

// The record-level messages. Each is made without a position; the text reader gives it the
// position at which it surfaces.
Error invalid_type(const Unexpected& found, const Expected& wanted);
Error invalid_value(const Unexpected& found, const Expected& wanted);
Error invalid_length(std::size_t length, const Expected& wanted);
Error missing_field(std::string_view key);
Error duplicate_field(std::string_view key);
Error unknown_variant(std::string_view name, const std::string_view* names, std::size_t count);
Error untagged_mismatch(std::string_view union_name);

}  // namespace zrc::json
