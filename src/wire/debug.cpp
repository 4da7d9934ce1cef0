// The diagnostic text forms of messages. The single-line form separates items with ", "; the
// multi-line form puts every contained item on its own line, four spaces deeper than the line
// that opened it, each followed by ",".
#include <charconv>
#include <cmath>
#include <string>

#include "text/quote.hpp"
#include "wire/engine.hpp"

namespace zrc::wire::detail {
namespace {

using namespace engine;

// Shortest text that reads back to the same float: plain notation from 1e-4 up to 1e16 with at
// least one fractional digit (1.0), exponent notation outside (1e16, 1.5e-7).
void append_float(std::string& out, float x) {
    if (std::isnan(x)) {
        out += "NaN";
        return;
    }
    if (std::signbit(x)) out += '-';
    x = std::fabs(x);
    if (std::isinf(x)) {
        out += "inf";
        return;
    }
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    auto e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    int exp = 0;
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exp);
    if (x != 0.0f && (x < 1e-4f || x >= 1e16f)) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'e';
        out += std::to_string(exp);
        return;
    }
    if (x == 0.0f) {
        out += "0.0";
    } else if (exp < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exp - 1), '0');
        out += digits;
    } else if (static_cast<std::size_t>(exp) + 1 >= digits.size()) {
        out += digits;
        out.append(static_cast<std::size_t>(exp) + 1 - digits.size(), '0');
        out += ".0";
    } else {
        out.append(digits, 0, static_cast<std::size_t>(exp) + 1);
        out += '.';
        out.append(digits, static_cast<std::size_t>(exp) + 1);
    }
}

struct Printer {
    std::string out;
    bool pretty;

    void pad(int indent) { out.append(static_cast<std::size_t>(indent) * 4, ' '); }

    // OPEN, then each item printed by ITEM(i, indent), then CLOSE: "Open a, b Close" on one line
    // (with SEP_OPEN/SEP_CLOSE around the items), or one item per line.
    template <class Item>
    void group(std::string_view open, std::string_view inline_open, std::string_view inline_close, std::string_view close,
               std::size_t count, int indent, Item&& item) {
        out += open;
        if (!pretty) {
            out += inline_open;
            for (std::size_t i = 0; i < count; ++i) {
                if (i) out += ", ";
                item(i, indent);
            }
            out += inline_close;
        } else {
            out += '\n';
            for (std::size_t i = 0; i < count; ++i) {
                pad(indent + 1);
                item(i, indent + 1);
                out += ",\n";
            }
            pad(indent);
        }
        out += close;
    }

    // Name(value)
    template <class Inner>
    void tuple(std::string_view name, int indent, Inner&& inner) {
        out += name;
        group("(", "", "", ")", 1, indent, [&](std::size_t, int in) { inner(in); });
    }

    void message(const MessageInfo& info, const void* m, int indent) {
        out += info.name;
        if (info.fields.empty()) return;
        group(" {", " ", " ", "}", info.fields.size(), indent, [&](std::size_t i, int in) {
            const FieldInfo& f = info.fields[i];
            out += f.name;
            out += ": ";
            field(f, member(m, f), in);
        });
    }

    void scalar_list(const Bytes& b, int indent) {
        if (b.empty()) {
            out += "[]";
            return;
        }
        group("[", "", "", "]", b.size(), indent, [&](std::size_t i, int) { out += std::to_string(b[i]); });
    }

    void value(const Value& t, const void* p, int indent) {
        switch (t.kind) {
            case Kind::Bool: out += *static_cast<const bool*>(p) ? "true" : "false"; return;
            case Kind::Int32: out += std::to_string(*static_cast<const std::int32_t*>(p)); return;
            case Kind::Uint32: out += std::to_string(*static_cast<const std::uint32_t*>(p)); return;
            case Kind::Int64: out += std::to_string(*static_cast<const std::int64_t*>(p)); return;
            case Kind::Uint64: out += std::to_string(*static_cast<const std::uint64_t*>(p)); return;
            case Kind::Float: append_float(out, *static_cast<const float*>(p)); return;
            case Kind::Enum: {
                std::int32_t v = load_enum(p);
                for (const auto& e : t.enum_values) {
                    if (e.number == v) {
                        out += e.name;
                        return;
                    }
                }
                out += std::to_string(v);
                return;
            }
            case Kind::String: text::append_debug_quoted(out, *static_cast<const std::string*>(p)); return;
            case Kind::Bytes: scalar_list(*static_cast<const Bytes*>(p), indent); return;
            case Kind::Message: message(t.message(), p, indent); return;
        }
    }

    void field(const FieldInfo& f, const void* slot, int indent) {
        switch (f.shape) {
            case Shape::Implicit: value(f.value, slot, indent); return;
            case Shape::Optional:
                if (const void* p = f.ops->present(slot)) tuple("Some", indent, [&](int in) { value(f.value, p, in); });
                else out += "None";
                return;
            case Shape::Repeated: {
                std::size_t count = f.ops->size(slot);
                if (count == 0) {
                    out += "[]";
                    return;
                }
                auto* items = static_cast<const char*>(f.ops->data(slot));
                group("[", "", "", "]", count, indent, [&](std::size_t i, int in) { value(f.value, items + i * f.stride, in); });
                return;
            }
            case Shape::Oneof: {
                std::size_t index = f.ops->index(slot);
                if (index == 0) {
                    out += "None";
                    return;
                }
                const Case& c = f.cases[index - 1];
                tuple("Some", indent, [&](int in) { tuple(c.name, in, [&](int in2) { value(c.value, f.ops->get(slot), in2); }); });
                return;
            }
            case Shape::Map: {
                if (f.ops->size(slot) == 0) {
                    out += "{}";
                    return;
                }
                std::vector<std::pair<const void*, const void*>> entries;
                f.ops->for_each(slot, [](void* ctx, const void* k, const void* v) {
                    static_cast<std::vector<std::pair<const void*, const void*>>*>(ctx)->emplace_back(k, v);
                }, &entries);
                group("{", "", "", "}", entries.size(), indent, [&](std::size_t i, int in) {
                    value(f.key, entries[i].first, in);
                    out += ": ";
                    value(f.value, entries[i].second, in);
                });
                return;
            }
        }
    }
};

}  // namespace

std::string debug(const MessageInfo& info, const void* message, bool pretty) {
    Printer p{{}, pretty};
    p.message(info, message, 0);
    return std::move(p.out);
}

}  // namespace zrc::wire::detail
