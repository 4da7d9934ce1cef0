// The text reader. Its behaviour is part of the contract down to the byte: which error is raised
// for which input, and the position it carries. Positions are byte offsets; the line and column
// are worked out from the offset only when they are shown, or when the error leaves the reader
// (a failure caught inside the reading and dropped costs no scan of the text). A "peek" error
// points one past the byte looked at; other errors point at the reader's offset.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "json/nesting.hpp"
#include "json/number.hpp"
#include "json/record_visit.hpp"
#include "json/string_scan.hpp"
#include "text/utf8.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zrc::json {
namespace {

constexpr const char* kEofList = "EOF while parsing a list";
constexpr const char* kEofObject = "EOF while parsing an object";
constexpr const char* kEofString = "EOF while parsing a string";
constexpr const char* kEofValue = "EOF while parsing a value";
constexpr const char* kExpectedColon = "expected `:`";
constexpr const char* kExpectedListCommaOrEnd = "expected `,` or `]`";
constexpr const char* kExpectedObjectCommaOrEnd = "expected `,` or `}`";
constexpr const char* kExpectedIdent = "expected ident";
constexpr const char* kExpectedValue = "expected value";
constexpr const char* kInvalidEscape = "invalid escape";
constexpr const char* kInvalidNumber = "invalid number";
constexpr const char* kNumberOutOfRange = "number out of range";
constexpr const char* kInvalidUnicode = "invalid unicode code point";
constexpr const char* kControlCharacter = "control character (\\u0000-\\u001F) found while parsing a string";
constexpr const char* kKeyMustBeAString = "key must be a string";
constexpr const char* kLoneLeadingSurrogate = "lone leading surrogate in hex escape";
constexpr const char* kTrailingComma = "trailing comma";
constexpr const char* kTrailingCharacters = "trailing characters";
constexpr const char* kUnexpectedEndOfHexEscape = "unexpected end of hex escape";
constexpr const char* kRecursionLimit = "recursion limit exceeded";

// 10^0 ... 10^308, each the double nearest to it.
const std::array<double, 309>& powers_of_ten() {
    static const std::array<double, 309> table = [] {
        std::array<double, 309> t{};
        for (int k = 0; k <= 308; ++k) {
            char text[8] = "1e";
            auto end = std::to_chars(text + 2, text + sizeof text, k).ptr;
            std::from_chars(text, end, t[k]);
        }
        return t;
    }();
    return table;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Whether the sixteen bytes at P are all ASCII.
bool ascii_block(const char* p) noexcept {
#if defined(__SSE2__)
    return _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))) == 0;
#else
    std::uint64_t a;
    std::uint64_t b;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + 8, 8);
    return ((a | b) & 0x8080808080808080u) == 0;
#endif
}

// Whether the sixty-four bytes at P are all ASCII: the long runs of a document in one step each.
bool ascii_block64(const char* p) noexcept {
#if defined(__SSE2__)
    const auto at = [p](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k)); };
    return _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(at(0), at(1)), _mm_or_si128(at(2), at(3)))) == 0;
#else
    return ascii_block(p) && ascii_block(p + 16) && ascii_block(p + 32) && ascii_block(p + 48);
#endif
}

// Whether TEXT is valid UTF-8. Documents are mostly ASCII: its runs pass sixty-four bytes at a
// time (then sixteen), and only the stretches between them that hold other bytes go to the full
// check. A stretch ends before an ASCII byte, which no sequence can hold, so each is checked as a
// whole of its own.
bool valid_utf8(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (;;) {
        while (i + 64 <= n && ascii_block64(text.data() + i)) i += 64;
        while (i + 16 <= n && ascii_block(text.data() + i)) i += 16;
        std::size_t end = i + 16;
        while (end + 16 <= n && !ascii_block(text.data() + end)) end += 16;
        if (end + 16 > n) return text::is_valid_utf8(text.substr(i));
        if (!text::is_valid_utf8(text.substr(i, end - i))) return false;
        i = end;
    }
}

// Whether A * 10 + B exceeds MAX.
template <class T>
bool overflows(T a, T b, T max) {
    return a >= max / 10 && (a > max / 10 || b > max % 10);
}

class Reader final : public Source {
public:
    // A document valid as a whole needs no check per string: its strings are cut at ASCII bytes
    // and escapes only ever add valid sequences.
    Reader(std::string_view text, Nesting nesting)
        : s_(text), valid_utf8_(valid_utf8(text)), depth_(nesting.levels + 1),
          skipped_count_(nesting.skipped_count) {}

    // Only whitespace may follow the document.
    void end() {
        if (parse_whitespace() >= 0) fail_peek(kTrailingCharacters);
    }

    bool read_bool() override {
        const int p = peek_value();
        if (p == 't') {
            ++i_;
            parse_ident("rue");
            return true;
        }
        if (p == 'f') {
            ++i_;
            parse_ident("alse");
            return false;
        }
        fail_invalid_type(expected("a boolean"));
    }

    std::uint64_t read_unsigned(std::uint64_t max, std::string_view type_name) override {
        const Number n = read_number(type_name);
        try {
            return to_unsigned(n, max, type_name);
        } catch (Error& e) {
            fix(e);
            throw;
        }
    }

    std::int64_t read_signed(std::int64_t min, std::int64_t max, std::string_view type_name) override {
        const Number n = read_number(type_name);
        try {
            return to_signed(n, min, max, type_name);
        } catch (Error& e) {
            fix(e);
            throw;
        }
    }

    double read_f64() override { return to_f64(read_number("f64")); }

    float read_f32() override {
        const Number n = read_number("f32");
        try {
            return to_f32(n);
        } catch (Error& e) {
            fix(e);
            throw;
        }
    }

    void read_string(std::string& out) override {
        if (peek_value() != '"') fail_invalid_type(expected("a string"));
        ++i_;
        const std::string_view text = parse_str();
        // Appended to the emptied string: one copy into its buffer (strings are read into fresh
        // members, most of them short enough for the string's own), where assign's general path
        // or a new string moved in would copy twice.
        out.clear();
        out.append(text);
    }

    bool read_none() override {
        if (parse_whitespace() != 'n') return false;
        ++i_;
        parse_ident("ull");
        return true;
    }

    void read_unit(const Expected& wanted) override {
        if (peek_value() != 'n') fail_invalid_type(wanted);
        ++i_;
        parse_ident("ull");
    }

    void read_seq(const Expected& wanted, SeqVisitor visit) override {
        if (peek_value() != '[') fail_invalid_type(wanted);
        container('[', [&] {
            Items items(*this);
            visit(items);
        });
    }

    // Each element read in the loop here, where the reader's own access would cost a virtual
    // call per element.
    void read_elements(const Expected& wanted, FunctionRef<void(Source&)> read) override {
        if (peek_value() != '[') fail_invalid_type(wanted);
        container('[', [&] {
            bool first = true;
            while (next_element(first)) read(*this);
        });
    }

    void read_map(const Expected& wanted, MapVisitor visit) override {
        if (peek_value() != '{') fail_invalid_type(wanted);
        container('{', [&] {
            Members members(*this);
            visit(members);
        });
    }

    void read_struct(const Expected& wanted, SeqVisitor visit_seq, MapVisitor visit_map) override {
        const int p = peek_value();
        if (p == '[') {
            container('[', [&] {
                Items items(*this);
                visit_seq(items);
            });
        } else if (p == '{') {
            container('{', [&] {
                Members members(*this);
                visit_map(members);
            });
        } else {
            fail_invalid_type(wanted);
        }
    }

    // A record read here rather than through read_struct: the accesses below are final, so each
    // member's key and value cost direct calls.
    void read_record(const RecordInfo& info, FieldReader read) override {
        const int p = peek_value();
        if (p == '[') {
            container('[', [&] {
                Items items(*this);
                detail::visit_record_seq(items, info, read);
            });
        } else if (p == '{') {
            container('{', [&] {
                Members members(*this);
                detail::visit_record_map(members, info, read);
            });
        } else {
            fail_invalid_type(detail::describe(info));
        }
    }

    void read_enum(const EnumInfo& info, EnumVisitor visit) override {
        const int p = parse_whitespace();
        if (p == '{') {
            enter();
            ++i_;
            const std::size_t index = variant_name(info);
            parse_object_colon();
            Content content(*this, false);
            visit(index, content);
            ++depth_;
            const int q = parse_whitespace();
            if (q == '}') {
                ++i_;
                return;
            }
            fail(q < 0 ? kEofObject : kExpectedValue);
        }
        if (p == '"') {
            const std::size_t index = variant_name(info);
            Content bare(*this, true);
            visit(index, bare);
            return;
        }
        fail_peek(p < 0 ? kEofValue : kExpectedValue);
    }

    std::size_t read_variant_name(const EnumInfo& info) override { return variant_name(info); }

    // Inlined into read_enum, which reads a name for every one-key union.
    [[gnu::always_inline]] std::size_t variant_name(const EnumInfo& info) {
        if (peek_value() != '"') fail_invalid_type(expected("variant identifier"));
        ++i_;
        // Compared in place first, as a record's keys are (see next_field).
        for (std::size_t k = 0; k < info.count; ++k) {
            if (at_plain_text(info.names[k])) return k;
        }
        return find_variant_name(info);
    }

    // The rest of read_variant_name, for a name with escapes or none of the union's: kept apart
    // so that the names found in place cost no frame for it.
    [[gnu::noinline]] std::size_t find_variant_name(const EnumInfo& info) {
        const std::string_view name = parse_str();
        const std::size_t index = info.find(name);
        if (index == info.count) {
            Error e = unknown_variant(name, info.names, info.count);
            fix(e);
            throw e;
        }
        return index;
    }

    std::size_t read_tagged(std::string_view tag, const Expected& wanted, const EnumInfo& info, Value& rest) override {
        const int p = peek_value();
        std::size_t index = info.count;
        if (p == '{') {
            container('{', [&] {
                rest = Value::object();
                Members members(*this);
                std::string_view key;
                bool found = false;
                while (members.next_key(key)) {
                    if (key == tag) {
                        if (found) throw duplicate_field(tag);
                        index = members.value().read_variant_name(info);
                        found = true;
                    } else {
                        auto& m = rest.members().emplace_back(Member{std::string(key), Value()});
                        members.value().read_value(m.value);
                    }
                }
                if (!found) throw missing_field(tag);
            });
        } else if (p == '[') {
            container('[', [&] {
                rest = Value::array();
                Items items(*this);
                Source* first = items.next();
                if (!first) throw missing_field(tag);
                index = first->read_variant_name(info);
                while (Source* element = items.next()) element->read_value(rest.items().emplace_back());
            });
        } else {
            // Any other value is read, then refused.
            Value v;
            read_value(v);
            Error e = invalid_type(v.unexpected(), wanted);
            fix(e);
            throw e;
        }
        return index;
    }

    void read_value(Value& out) override {
        const int p = peek_value();
        if (p == '[') {
            Gathered<Value> elements(*this, gathered_elements_);
            container('[', [&] {
                Items items(*this);
                while (Source* element = items.next()) element->read_value(elements->emplace_back());
            });
            out = Value::array(elements.take());
        } else if (p == '{') {
            Gathered<Member> found(*this, gathered_members_);
            container('{', [&] {
                Members members(*this);
                std::string_view key;
                while (members.next_key(key)) {
                    Member& m = found->emplace_back();
                    m.key.assign(key);
                    members.value().read_value(m.value);
                }
            });
            out = Value::object(found.take());
        } else {
            scalar(p, &out);
        }
    }

    // What reads here must also buffer: the values that READ skips are checked as reading them
    // would check them, not by their grammar alone. A failure is dropped, so its position is not
    // looked for (see container). A failed read may leave the nesting count short
    // (a union's level is given back only on success), so both the offset and the count are
    // restored. Where skipped values do not count against the nesting, a read could pass a value
    // that buffering it refuses: those are left to the buffered path.
    bool try_read(FunctionRef<void(Source&)> read) override {
        if (!skipped_count_) return false;
        const std::size_t start = i_;
        const int depth = depth_;
        struct Trying {
            bool& flag;
            bool before = flag;
            ~Trying() { flag = before; }
        } trying{trying_};
        trying_ = true;
        try {
            read(*this);
            return true;
        } catch (const Error&) {
            i_ = start;
            depth_ = depth;
            return false;
        }
    }

    const Value* buffered() const noexcept override { return nullptr; }

    void skip() override;

private:
    template <bool AsRead>
    void skip_value();

    // The elements or members of a buffered array or object, gathered in a vector kept for its
    // level of nesting (so that it grows only the first times), then taken in one allocation of
    // their number: a vector grown element by element allocates and moves at every doubling.
    template <class T>
    class Gathered {
    public:
        Gathered(Reader& r, std::vector<std::vector<T>>& levels) : r_(r), levels_(levels), level_(r.gathering_++) {
            if (levels.size() <= level_) levels.resize(level_ + 1);
            levels[level_].clear();
        }
        ~Gathered() { --r_.gathering_; }
        Gathered(const Gathered&) = delete;
        Gathered& operator=(const Gathered&) = delete;

        // Looked up at each use: a deeper level added moves the vectors of the levels (their
        // elements stay put).
        std::vector<T>* operator->() const { return &levels_[level_]; }
        std::vector<T> take() const {
            auto& v = levels_[level_];
            return std::vector<T>(std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
        }

    private:
        Reader& r_;
        std::vector<std::vector<T>>& levels_;
        std::size_t level_;
    };

    // The elements of an array being read.
    class Items final : public SeqAccess {
    public:
        explicit Items(Reader& r) : r_(r) {}

        Source* next() override { return r_.next_element(first_) ? &r_ : nullptr; }

    private:
        Reader& r_;
        bool first_ = true;
    };

    // The members of an object being read.
    class Members final : public MapAccess {
    public:
        explicit Members(Reader& r) : r_(r) {}

        bool next_key(std::string_view& key) override { return r_.next_key(first_, key); }
        bool next_field(const RecordInfo& info, std::size_t hint, std::size_t& field) {
            return r_.next_field(first_, info, hint, field, value_at_);
        }

        Source& value() override {
            if (value_at_) {
                r_.i_ = value_at_;
                value_at_ = 0;
            } else {
                r_.parse_object_colon();
            }
            return r_;
        }

    private:
        Reader& r_;
        bool first_ = true;
        // Where the value starts when next_field found the colon after the key, or 0.
        std::size_t value_at_ = 0;
    };

    // The content of a one-key union's member, in the object form or (BARE) named by a string alone.
    class Content final : public VariantAccess {
    public:
        Content(Reader& r, bool bare) : r_(r), bare_(bare) {}

        void unit() override {
            if (!bare_) r_.read_unit(expected("unit"));
        }
        Source& newtype() override {
            if (bare_) unit_variant_found("newtype variant");
            return r_;
        }
        void tuple(const Expected& wanted, SeqVisitor visit) override {
            if (bare_) unit_variant_found("tuple variant");
            r_.read_seq(wanted, visit);
        }
        void record(const Expected& wanted, SeqVisitor visit_seq, MapVisitor visit_map) override {
            if (bare_) unit_variant_found("struct variant");
            r_.read_struct(wanted, visit_seq, visit_map);
        }
        void record_fields(const RecordInfo& info, FieldReader read) override {
            if (bare_) unit_variant_found("struct variant");
            r_.read_record(info, read);
        }

    private:
        [[noreturn]] static void unit_variant_found(const char* wanted) {
            throw invalid_type(Unexpected::of(Unexpected::Kind::unit_variant), expected(wanted));
        }

        Reader& r_;
        bool bare_;
    };


    // ---- positions and errors ----

    Error error_at(std::size_t index, const char* message) const {
        Error e(message);
        e.locate(s_.substr(0, index));
        return e;
    }

    Error error(const char* message) const { return error_at(i_, message); }
    Error peek_error(const char* message) const { return error_at(std::min(s_.size(), i_ + 1), message); }

    // Throwing error(MESSAGE) or peek_error(MESSAGE), out of the way of the paths that succeed.
    [[noreturn, gnu::cold, gnu::noinline]] void fail(const char* message) const { throw error(message); }
    [[noreturn, gnu::cold, gnu::noinline]] void fail_peek(const char* message) const { throw peek_error(message); }

    // An error made without a position takes the reader's offset.
    void fix(Error& e) const {
        if (!e.has_position()) e.locate(s_.substr(0, i_));
    }

    // ---- bytes ----

    // The SIZE bytes of the input at START, known to lie within it: without substr's check.
    std::string_view span(std::size_t start, std::size_t size) const { return {s_.data() + start, size}; }

    int peek() const { return i_ < s_.size() ? static_cast<unsigned char>(s_[i_]) : -1; }
    int peek_or_null() const { return i_ < s_.size() ? static_cast<unsigned char>(s_[i_]) : 0; }
    int next_char() { return i_ < s_.size() ? static_cast<unsigned char>(s_[i_++]) : -1; }

    // The next byte that is no whitespace (not consumed), or -1 at the end. Writers put no
    // whitespace or one space between tokens: those two cases are settled before the loop.
    [[gnu::always_inline]] int parse_whitespace() {
        const char* const text = s_.data();
        const std::size_t n = s_.size();
        std::size_t i = i_;
        if (i < n) {
            auto c = static_cast<unsigned char>(text[i]);
            if (c > ' ') return c;
            if (c == ' ' && ++i < n) {
                c = static_cast<unsigned char>(text[i]);
                if (c > ' ') {
                    i_ = i;
                    return c;
                }
            }
        }
        return skip_whitespace();
    }

    [[gnu::noinline]] int skip_whitespace() {
        // On locals: a store to the offset could otherwise alias the text's size and reload it.
        const char* const text = s_.data();
        const std::size_t n = s_.size();
        for (std::size_t i = i_; i < n; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            // No whitespace byte is above the space: one compare settles most bytes.
            if (c > ' ' || (c != ' ' && c != '\n' && c != '\t' && c != '\r')) {
                i_ = i;
                return c;
            }
        }
        i_ = n;
        return -1;
    }

    // The first byte of a value; the end of the input fails.
    int peek_value() {
        const int p = parse_whitespace();
        if (p < 0) fail_peek(kEofValue);
        return p;
    }

    // The rest of a literal (REST: "rue" after the t of true), or the failure at its first wrong byte.
    void parse_ident(const char* rest) {
        const std::size_t n = std::strlen(rest);
        if (s_.size() - i_ >= n && std::memcmp(s_.data() + i_, rest, n) == 0) {
            i_ += n;
            return;
        }
        for (; *rest; ++rest) {
            const int c = next_char();
            if (c < 0) fail(kEofValue);
            if (c != *rest) fail(kExpectedIdent);
        }
    }

    // The value that follows starts with a look for whitespace of its own: past a space here, its
    // first byte is settled at the first compare.
    void parse_object_colon() {
        if (std::size_t j; after_separator(':', j)) {
            i_ = j;
            return;
        }
        const int p = parse_whitespace();
        if (p == ':') {
            ++i_;
            return;
        }
        fail_peek(p < 0 ? kEofObject : kExpectedColon);
    }

    // ---- values ----
    // Reading, and skipping where a skipped value must be what a read accepts (try_read), take
    // the same steps below.

    // The literal null, true or false that starts with byte P.
    void parse_literal(int p) {
        ++i_;
        parse_ident(p == 'n' ? "ull" : p == 't' ? "rue" : "alse");
    }

    // A value that is neither an array nor an object, starting with byte P: read into OUT, or
    // checked as a read would check it and dropped when OUT is null.
    void scalar(int p, Value* out) {
        switch (p) {
            case 'n':
                parse_literal(p);
                if (out) *out = Value();
                return;
            case 't':
            case 'f':
                parse_literal(p);
                if (out) *out = Value::boolean(p == 't');
                return;
            case '"': {
                ++i_;
                const std::string_view text = parse_str();
                if (out) *out = Value::string(std::string(text));
                return;
            }
            default:
                break;
        }
        if (p != '-' && !is_digit(p)) fail_peek(kExpectedValue);
        const Number n = parse_any_number();
        if (!out) return;
        switch (n.kind) {
            case Number::Kind::unsigned_int: *out = Value::unsigned_int(n.u); return;
            case Number::Kind::signed_int: *out = Value::signed_int(n.i); return;
            case Number::Kind::floating: *out = Value::floating(n.f); return;
        }
    }

    // Inside an array (FIRST: before its first element): true at the start of the next element,
    // false at the closing bracket (not consumed). Inlined: a list's loop calls it for every element.
    [[gnu::always_inline]] bool next_element(bool& first) {
        if (std::size_t j; !first && after_separator(',', j)) {
            const auto q = static_cast<unsigned char>(s_[j]);
            if (q > ' ' && q != ']') {
                i_ = j;
                return true;
            }
        }
        const int p = parse_whitespace();
        if (p < 0) fail_peek(kEofList);
        if (p == ']') return false;
        if (first) {
            first = false;
            return true;
        }
        if (p != ',') fail_peek(kExpectedListCommaOrEnd);
        ++i_;
        const int q = parse_whitespace();
        if (q == ']') fail_peek(kTrailingComma);
        if (q < 0) fail_peek(kEofValue);
        return true;
    }

    // Inside an object (FIRST: before its first member): true with the next member's KEY (its
    // colon not yet consumed), false at the closing brace (not consumed).
    // Inlined: a record's loop calls it for every member.
    [[gnu::always_inline]] bool next_key(bool& first, std::string_view& key) {
        if (!start_key(first)) return false;
        key = parse_str();
        return true;
    }

    // The same for a member of the record INFO: FIELD is the index of its field (info.count for a
    // key the record does not have). The key is first compared in place with the field expected
    // at HINT: members mostly come in the record's own order, and a field's key (a plain name)
    // followed by the closing quote is that key without escapes, so the text needs no scan.
    // There, with the text at hand, the colon as writers put it is looked for as well: VALUE_AT is
    // the offset past it (0 when the key is read otherwise or the colon stands apart). The reader
    // stays after the key until its value is asked for, so that a repeated key fails there.
    [[gnu::always_inline]] bool next_field(bool& first, const RecordInfo& info, std::size_t hint, std::size_t& field,
                                           std::size_t& value_at) {
        value_at = 0;
        if (!start_key(first)) return false;
        if (hint < info.count && at_plain_text(info.fields[hint].key)) {
            field = hint;
            if (std::size_t past; after_separator(':', past)) value_at = past;
            return true;
        }
        field = detail::find_field(info, parse_str(), hint);
        return true;
    }

    // Inside a string: whether its text is WANT (a plain name: no byte of it needs an escape)
    // with no escape, then past its closing quote.
    [[gnu::always_inline]] bool at_plain_text(std::string_view want) {
        const std::size_t n = want.size();
        if (s_.size() - i_ > n && s_[i_ + n] == '"' && detail::same_text(span(i_, n), want)) {
            i_ += n + 1;
            return true;
        }
        return false;
    }

    // Whether SEPARATOR stands at the reader's offset as writers put it (alone or with one space
    // after it, and a byte after that), with PAST the offset past it. Only a shortcut for the steps
    // that succeed: where what follows is not what they want, the general steps start from the
    // offset. A flag rather than an offset of 0 for "no": the offset past is never 0, but the
    // compiler cannot know it and would test it again.
    [[gnu::always_inline]] bool after_separator(char separator, std::size_t& past) const {
        const std::size_t i = i_;
        if (i + 2 >= s_.size() || s_[i] != separator) return false;
        past = i + 1 + (s_[i + 1] == ' ');
        return true;
    }

    // The start of the next member's key (after its opening quote): false at the closing brace
    // (not consumed).
    [[gnu::always_inline]] bool start_key(bool& first) {
        if (std::size_t j; !first && after_separator(',', j)) {
            if (s_[j] == '"') {
                i_ = j + 1;
                return true;
            }
        }
        int p = parse_whitespace();
        if (p == '}') return false;
        if (p == ',' && !first) {
            ++i_;
            p = parse_whitespace();
        } else if (p >= 0) {
            if (!first) fail_peek(kExpectedObjectCommaOrEnd);
            first = false;
        } else {
            fail_peek(kEofObject);
        }
        if (p == '"') {
            ++i_;
            return true;
        }
        fail_peek(p == '}' ? kTrailingComma : p < 0 ? kEofValue : kKeyMustBeAString);
    }

    // ---- nesting ----

    void enter() {
        if (--depth_ == 0) fail_peek(kRecursionLimit);
    }

    // Reads an array or object (at OPEN) with BODY, then its end. A failure of BODY still lets the
    // end be looked for (its own failure then dropped) before the failure takes its position;
    // inside try_read, where the failure is dropped, it passes on as it is.
    template <class Body>
    void container(char open, Body&& body) {
        enter();
        ++i_;
        // BODY called in one place only, so that it is inlined here.
        try {
            body();
        } catch (Error& e) {
            if (trying_) throw;
            ++depth_;
            try {
                open == '[' ? end_seq() : end_map();
            } catch (const Error&) {
            }
            fix(e);
            throw;
        }
        ++depth_;
        open == '[' ? end_seq() : end_map();
    }

    void end_seq() {
        const int p = parse_whitespace();
        if (p == ']') {
            ++i_;
            return;
        }
        if (p == ',') {
            ++i_;
            fail_peek(parse_whitespace() == ']' ? kTrailingComma : kTrailingCharacters);
        }
        fail_peek(p < 0 ? kEofList : kTrailingCharacters);
    }

    void end_map() {
        const int p = parse_whitespace();
        if (p == '}') {
            ++i_;
            return;
        }
        fail_peek(p < 0 ? kEofObject : p == ',' ? kTrailingComma : kTrailingCharacters);
    }

    // ---- type errors ----

    // The value found where WANTED was expected is read and described; a byte that starts no
    // value fails with "expected value".
    [[noreturn]] void fail_invalid_type(const Expected& wanted) {
        Error e("");
        switch (peek_or_null()) {
            case 'n':
                ++i_;
                parse_ident("ull");
                e = invalid_type(Unexpected::of(Unexpected::Kind::null), wanted);
                break;
            case 't':
                ++i_;
                parse_ident("rue");
                e = invalid_type(Unexpected::boolean(true), wanted);
                break;
            case 'f':
                ++i_;
                parse_ident("alse");
                e = invalid_type(Unexpected::boolean(false), wanted);
                break;
            case '-':
            case '0': case '1': case '2': case '3': case '4':
            case '5': case '6': case '7': case '8': case '9':
                e = invalid_type(parse_any_number().unexpected(), wanted);
                break;
            case '"':
                ++i_;
                e = invalid_type(Unexpected::string(parse_str()), wanted);
                break;
            case '[': e = invalid_type(Unexpected::of(Unexpected::Kind::sequence), wanted); break;
            case '{': e = invalid_type(Unexpected::of(Unexpected::Kind::map), wanted); break;
            default: fail_peek(kExpectedValue);
        }
        fix(e);
        throw e;
    }

    // ---- numbers ----

    Number read_number(std::string_view type_name) {
        const int p = peek_value();
        if (p != '-' && !is_digit(p)) fail_invalid_type(expected(type_name));
        return parse_any_number();
    }

    Number parse_any_number() {
        bool positive = true;
        if (peek() == '-') {
            ++i_;
            positive = false;
        }
        return parse_integer(positive);
    }

    Number parse_integer(bool positive) {
        const int c = next_char();
        if (c < 0) fail(kEofValue);
        if (c == '0') {
            if (is_digit(peek_or_null())) fail_peek(kInvalidNumber);
            return parse_number(positive, 0);
        }
        if (!is_digit(c)) fail(kInvalidNumber);
        std::uint64_t significand = static_cast<std::uint64_t>(c - '0');
        for (;;) {
            const int d = peek_or_null();
            if (!is_digit(d)) return parse_number(positive, significand);
            const auto digit = static_cast<std::uint64_t>(d - '0');
            if (overflows<std::uint64_t>(significand, digit, std::numeric_limits<std::uint64_t>::max())) {
                return Number::of_float(parse_long_integer(positive, significand));
            }
            ++i_;
            significand = significand * 10 + digit;
        }
    }

    Number parse_number(bool positive, std::uint64_t significand) {
        const int p = peek_or_null();
        if (p == '.') return Number::of_float(parse_decimal(positive, significand, 0));
        if (p == 'e' || p == 'E') return Number::of_float(parse_exponent(positive, significand, 0));
        if (positive) return Number::of_unsigned(significand);
        const auto negated = static_cast<std::int64_t>(0 - significand);
        // -0 and magnitudes beyond the signed range become floats.
        if (negated >= 0) return Number::of_float(-static_cast<double>(significand));
        return Number::of_signed(negated);
    }

    double parse_long_integer(bool positive, std::uint64_t significand) {
        std::int32_t exponent = 0;
        for (;;) {
            const int p = peek_or_null();
            if (is_digit(p)) {
                ++i_;
                if (exponent < std::numeric_limits<std::int32_t>::max()) ++exponent;
            } else if (p == '.') {
                return parse_decimal(positive, significand, exponent);
            } else if (p == 'e' || p == 'E') {
                return parse_exponent(positive, significand, exponent);
            } else {
                return f64_from_parts(positive, significand, exponent);
            }
        }
    }

    double parse_decimal(bool positive, std::uint64_t significand, std::int32_t exponent_before) {
        ++i_;
        std::int32_t exponent_after = 0;
        for (;;) {
            // Eight digits in one step while the significand stays far from overflowing: below
            // 10^11 it takes eight more and stays below 10^19, as the steps one digit at a time
            // below would.
            std::uint64_t digits;
            if (significand < 100'000'000'000u && take_eight_digits(digits)) {
                significand = significand * 100'000'000 + digits;
                exponent_after -= 8;
                continue;
            }
            const int d = peek_or_null();
            if (!is_digit(d)) break;
            const auto digit = static_cast<std::uint64_t>(d - '0');
            if (overflows<std::uint64_t>(significand, digit, std::numeric_limits<std::uint64_t>::max())) {
                return parse_decimal_overflow(positive, significand, saturating_add(exponent_before, exponent_after));
            }
            ++i_;
            significand = significand * 10 + digit;
            --exponent_after;
        }
        if (exponent_after == 0) fail_peek(peek() >= 0 ? kInvalidNumber : kEofValue);
        const std::int32_t exponent = saturating_add(exponent_before, exponent_after);
        const int p = peek_or_null();
        if (p == 'e' || p == 'E') return parse_exponent(positive, significand, exponent);
        return f64_from_parts(positive, significand, exponent);
    }

    // The value of the eight bytes at the reader's offset when all are digits (and then past them).
    bool take_eight_digits(std::uint64_t& value) {
        if constexpr (std::endian::native != std::endian::little) {
            return false;
        } else {
            if (s_.size() - i_ < 8) return false;
            std::uint64_t chunk;
            std::memcpy(&chunk, s_.data() + i_, 8);
            // A byte is a digit when neither adding 0x46 nor subtracting 0x30 carries into its top bit.
            if (((chunk + 0x4646464646464646) | (chunk - 0x3030303030303030)) & 0x8080808080808080) return false;
            chunk -= 0x3030303030303030;
            chunk = chunk * 10 + (chunk >> 8);  // pairs of digits in every other byte
            constexpr std::uint64_t pairs = 0x000000FF000000FF;
            value = (((chunk & pairs) * (100 + (1'000'000ull << 32))) + (((chunk >> 16) & pairs) * (1 + (10'000ull << 32)))) >> 32;
            i_ += 8;
            return true;
        }
    }

    double parse_decimal_overflow(bool positive, std::uint64_t significand, std::int32_t exponent) {
        while (is_digit(peek_or_null())) ++i_;
        const int p = peek_or_null();
        if (p == 'e' || p == 'E') return parse_exponent(positive, significand, exponent);
        return f64_from_parts(positive, significand, exponent);
    }

    double parse_exponent(bool positive, std::uint64_t significand, std::int32_t starting) {
        ++i_;
        bool positive_exponent = true;
        const int sign = peek_or_null();
        if (sign == '+') {
            ++i_;
        } else if (sign == '-') {
            ++i_;
            positive_exponent = false;
        }
        const int first = next_char();
        if (first < 0) fail(kEofValue);
        if (!is_digit(first)) fail(kInvalidNumber);
        std::int32_t exponent = first - '0';
        for (;;) {
            const int d = peek_or_null();
            if (!is_digit(d)) break;
            ++i_;
            const std::int32_t digit = d - '0';
            if (overflows<std::int32_t>(exponent, digit, std::numeric_limits<std::int32_t>::max())) {
                // Beyond any exponent: zero, or out of range for a non-zero number growing.
                if (significand != 0 && positive_exponent) fail(kNumberOutOfRange);
                while (is_digit(peek_or_null())) ++i_;
                return positive ? 0.0 : -0.0;
            }
            exponent = exponent * 10 + digit;
        }
        const std::int32_t total = positive_exponent ? saturating_add(starting, exponent) : saturating_add(starting, -exponent);
        return f64_from_parts(positive, significand, total);
    }

    static std::int32_t saturating_add(std::int32_t a, std::int32_t b) {
        const std::int64_t r = std::int64_t{a} + b;
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(r, std::numeric_limits<std::int32_t>::min(),
                                                                   std::numeric_limits<std::int32_t>::max()));
    }

    // The significand scaled by a power of ten, one multiplication or division at a time.
    double f64_from_parts(bool positive, std::uint64_t significand, std::int32_t exponent) {
        const auto& pow10 = powers_of_ten();
        double f = static_cast<double>(significand);
        for (;;) {
            const std::uint32_t magnitude = exponent < 0 ? 0u - static_cast<std::uint32_t>(exponent) : static_cast<std::uint32_t>(exponent);
            if (magnitude <= 308) {
                if (exponent >= 0) {
                    f *= pow10[magnitude];
                    if (std::isinf(f)) fail(kNumberOutOfRange);
                } else {
                    f /= pow10[magnitude];
                }
                break;
            }
            if (f == 0.0) break;
            if (exponent >= 0) fail(kNumberOutOfRange);
            f /= 1e308;
            exponent += 308;
        }
        return positive ? f : -f;
    }

    // ---- strings ----

    // After the opening quote: the string's text, a view of the input or (with escapes) of the
    // scratch buffer, valid until the next string is read.
    [[gnu::always_inline]] std::string_view parse_str() {
        const std::size_t start = i_;
#if defined(__SSE2__)
        if (s_.size() - start >= 16) {
            if (const int n = plain_text16(s_.data() + start); n >= 0) {
                i_ = start + static_cast<std::size_t>(n) + 1;
                const std::string_view text = span(start, static_cast<std::size_t>(n));
                if (!valid_utf8_ && !text::is_valid_utf8(text)) fail(kInvalidUnicode);
                return text;
            }
        }
#endif
        const std::size_t stop = find_string_stop(s_, start);
        if (stop < s_.size() && s_[stop] == '"') {
            i_ = stop + 1;
            const std::string_view text = span(start, stop - start);
            if (!valid_utf8_ && !text::is_valid_utf8(text)) fail(kInvalidUnicode);
            return text;
        }
        i_ = stop;
        return parse_escaped_str(start);
    }

    // The rest of a string that starts at START and has escapes (or fails) at the reader's offset:
    // kept apart so that the plain strings' path above stays short.
    [[gnu::noinline]] std::string_view parse_escaped_str(std::size_t start) {
        scratch_.clear();
        bool copied = false;
        for (;;) {
            i_ = find_string_stop(s_, i_);
            if (i_ == s_.size()) fail(kEofString);
            const char c = s_[i_];
            if (c == '"') {
                std::string_view text = s_.substr(start, i_ - start);
                if (copied) {
                    scratch_.append(text);
                    text = scratch_;
                }
                ++i_;
                if (!valid_utf8_ && !text::is_valid_utf8(text)) fail(kInvalidUnicode);
                return text;
            }
            if (c == '\\') {
                scratch_.append(s_.substr(start, i_ - start));
                copied = true;
                ++i_;
                parse_escape(true);
                start = i_;
            } else {
                ++i_;
                fail(kControlCharacter);
            }
        }
    }

    // The byte that the escape of letter C stands for, or -1 where C is no one-letter escape ("u",
    // and every other byte, NUL included).
    static int simple_escape(int c) {
        switch (c) {
            case '"': return '"';
            case '\\': return '\\';
            case '/': return '/';
            case 'b': return '\b';
            case 'f': return '\f';
            case 'n': return '\n';
            case 'r': return '\r';
            case 't': return '\t';
            default: return -1;
        }
    }

    // After a backslash: the escape, its text appended to the scratch buffer (KEEP), or only
    // checked by its grammar (any four hex digits after "u", paired or not).
    void parse_escape(bool keep) {
        const int c = next_char();
        if (c < 0) fail(kEofString);
        if (c == 'u') {
            keep ? parse_unicode_escape() : static_cast<void>(decode_hex_escape());
            return;
        }
        const int byte = simple_escape(c);
        if (byte < 0) fail(kInvalidEscape);
        if (keep) scratch_ += static_cast<char>(byte);
    }

    std::uint32_t decode_hex_escape() {
        if (s_.size() - i_ < 4) {
            i_ = s_.size();
            fail(kEofString);
        }
        std::uint32_t n = 0;
        for (int k = 0; k < 4; ++k) {
            const int h = hex_value(s_[i_++]);
            if (h < 0) fail(kInvalidEscape);
            n = n * 16 + static_cast<std::uint32_t>(h);
        }
        return n;
    }

    void parse_unicode_escape() {
        const std::uint32_t n = decode_hex_escape();
        if (n >= 0xDC00 && n <= 0xDFFF) fail(kLoneLeadingSurrogate);
        if (n < 0xD800 || n > 0xDBFF) {
            text::append_utf8(scratch_, n);
            return;
        }
        // A leading surrogate: a trailing one must follow as \uXXXX.
        for (const char want : {'\\', 'u'}) {
            const int p = peek();
            if (p < 0) fail(kEofString);
            ++i_;
            if (p != want) fail(kUnexpectedEndOfHexEscape);
        }
        const std::uint32_t n2 = decode_hex_escape();
        if (n2 < 0xDC00 || n2 > 0xDFFF) fail(kLoneLeadingSurrogate);
        text::append_utf8(scratch_, (((n - 0xD800) << 10) | (n2 - 0xDC00)) + 0x10000);
    }

    // ---- values skipped by their grammar alone ----
    // The value of a key that a record does not know is only checked to be JSON: a number of any
    // size, a string with any escape (a \u escape need not pair) and any bytes but the control
    // characters, arrays and objects with their commas, colons and keys in place. Each refusal
    // is the grammar's own, and may differ from a read's in text or position: a control
    // character is refused where it stands, a comma followed by a closing bracket where the value
    // or key should begin, a number cut short as invalid rather than at the end of the text.

    // A value that is neither an array nor an object, starting with byte P.
    void ignore_scalar(int p) {
        switch (p) {
            case 'n':
            case 't':
            case 'f':
                parse_literal(p);
                return;
            case '"':
                ++i_;
                ignore_str();
                return;
            case '-':
                ++i_;
                ignore_number();
                return;
            default:
                if (!is_digit(p)) fail_peek(kExpectedValue);
                ignore_number();
        }
    }

    // After the opening quote.
    void ignore_str() {
        for (;;) {
            i_ = find_string_stop(s_, i_);
            if (i_ == s_.size()) fail(kEofString);
            const char c = s_[i_];
            if (c == '"') {
                ++i_;
                return;
            }
            if (c != '\\') fail(kControlCharacter);
            ++i_;
            parse_escape(false);
        }
    }

    void skip_digits() {
        while (is_digit(peek_or_null())) ++i_;
    }

    // At the first digit (past a minus sign).
    void ignore_number() {
        const int c = next_char();
        if (c == '0') {
            if (is_digit(peek_or_null())) fail_peek(kInvalidNumber);
        } else if (is_digit(c)) {
            skip_digits();
        } else {
            fail(kInvalidNumber);
        }
        if (peek_or_null() == '.') {
            ++i_;
            if (!is_digit(peek_or_null())) fail_peek(kInvalidNumber);
            skip_digits();
        }
        const int e = peek_or_null();
        if (e != 'e' && e != 'E') return;
        ++i_;
        const int sign = peek_or_null();
        if (sign == '+' || sign == '-') ++i_;
        if (!is_digit(next_char())) fail(kInvalidNumber);
        skip_digits();
    }

    // Inside a skipped array or object (OPEN; FIRST: before its first element): true at the start
    // of the next value (a member's key and colon passed), false at the closing bracket (not
    // consumed). A comma goes between two values; what follows it is for the value or the key.
    bool next_by_grammar(char open, bool& first) {
        const bool array = open == '[';
        const int p = parse_whitespace();
        if (p < 0) fail_peek(array ? kEofList : kEofObject);
        if (p == (array ? ']' : '}')) return false;
        if (first) {
            first = false;
        } else if (p == ',') {
            ++i_;
        } else {
            fail_peek(array ? kExpectedListCommaOrEnd : kExpectedObjectCommaOrEnd);
        }
        if (array) return true;
        const int q = parse_whitespace();
        if (q != '"') fail_peek(q < 0 ? kEofObject : kKeyMustBeAString);
        ++i_;
        ignore_str();
        parse_object_colon();
        return true;
    }

    // The same, through the steps of a read.
    bool next_as_read(char open, bool& first) {
        if (open == '[') return next_element(first);
        std::string_view key;
        if (!next_key(first, key)) return false;
        parse_object_colon();
        return true;
    }

    std::string_view s_;
    bool valid_utf8_;
    std::size_t i_ = 0;
    int depth_;
    bool skipped_count_;
    // Inside try_read: skipped values are checked as a read would check them, and failures are
    // dropped.
    bool trying_ = false;
    std::string scratch_;
    std::vector<char> skip_stack_;
    // By level of nesting (see Gathered); empty until a value is buffered, as most documents
    // read have none.
    std::vector<std::vector<Value>> gathered_elements_;
    std::vector<std::vector<Member>> gathered_members_;
    std::size_t gathering_ = 0;  // the buffered arrays and objects open
};

// Skips one value without building it: by its grammar alone, or (inside try_read) through the
// steps of a read, so that it is refused wherever reading it would be. Arrays and objects are
// walked with a stack of the open levels (one byte each) rather than by recursion, and count
// against the nesting limit like the ones that are read, so the stack never holds more than that
// limit; where skipped levels do not count, the stack holds at most one byte per byte of the text.
void Reader::skip() { trying_ ? skip_value<true>() : skip_value<false>(); }

template <bool AsRead>
void Reader::skip_value() {
    auto& open = skip_stack_;
    open.clear();
    try {
        for (;;) {
            const int p = peek_value();
            bool first = false;
            if (p == '[' || p == '{') {
                if (skipped_count_) enter();
                ++i_;
                open.push_back(static_cast<char>(p));
                first = true;
            } else if constexpr (AsRead) {
                scalar(p, nullptr);
            } else {
                ignore_scalar(p);
            }
            // On to the start of the next value, closing the levels that end before it.
            for (;;) {
                if (open.empty()) return;
                if (AsRead ? next_as_read(open.back(), first) : next_by_grammar(open.back(), first)) break;
                if (skipped_count_) ++depth_;
                ++i_;
                open.pop_back();
                first = false;
            }
        }
    } catch (...) {
        if (skipped_count_) depth_ += static_cast<int>(open.size());
        throw;
    }
}

}  // namespace

void read_document(std::string_view text, FunctionRef<void(Source&)> read) { read_document(text, read, Nesting{}); }

void read_document(std::string_view text, FunctionRef<void(Source&)> read, Nesting nesting) {
    Reader reader(text, nesting);
    try {
        read(reader);
        reader.end();
    } catch (Error& e) {
        // Its position counted now, while the text is known to live.
        e.settle();
        throw;
    }
}

}  // namespace zrc::json
