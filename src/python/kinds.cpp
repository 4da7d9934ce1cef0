#include "python/kinds.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "python/errors.hpp"

namespace zantrel_dav_compiler {
namespace {

// A length is only a hint: an object may claim any length, so never reserve more than this.
constexpr Py_ssize_t max_reserved = Py_ssize_t{1} << 20;

bool extract_byte(PyObject* item, std::uint8_t& out) {
    // int, bool or __index__; anything else raises TypeError. An int beyond a C long is out of
    // range like any other, with the same text.
    int overflow = 0;
    long value = PyLong_AsLongAndOverflow(item, &overflow);
    if (value == -1 && PyErr_Occurred()) return false;
    if (overflow != 0 || value < 0 || value > 255) {
        PyErr_SetString(PyExc_OverflowError, "out of range integral type conversion attempted");
        return false;
    }
    out = static_cast<std::uint8_t>(value);
    return true;
}

// The rule every list-like argument shares: a str is never split into its characters, the object
// must be a sequence, and its items are read in iteration order by EXTRACT_ITEM(item, out.back()).
template <class Sequence, class Extract>
bool extract_sequence(PyObject* obj, Sequence& out, Extract extract_item) {
    if (PyUnicode_Check(obj)) {
        PyErr_SetString(PyExc_TypeError, "Can't extract `str` to `Vec`");
        return false;
    }
    if (!PySequence_Check(obj)) return refuse_type(obj, "Sequence");
    Py_ssize_t hint = PySequence_Size(obj);
    if (hint < 0) PyErr_Clear();
    out.clear();
    out.reserve(static_cast<std::size_t>(std::clamp(hint, Py_ssize_t{0}, max_reserved)));
    Ref iterator(PyObject_GetIter(obj));
    if (!iterator) return false;
    while (Ref item{PyIter_Next(iterator.get())}) {
        if (!extract_item(item.get(), out.emplace_back())) return false;
    }
    return !PyErr_Occurred();
}

}  // namespace

bool extract(PyObject* obj, std::string_view& out) {
    if (!PyUnicode_Check(obj)) return refuse_type(obj, "PyString");
    Py_ssize_t size = 0;
    // The object keeps its UTF-8 form for its lifetime, which outlasts the call.
    const char* data = PyUnicode_AsUTF8AndSize(obj, &size);  // lone surrogates: UnicodeEncodeError
    if (data == nullptr) return false;
    out = std::string_view(data, static_cast<std::size_t>(size));
    return true;
}

bool extract(PyObject* obj, std::string& out) {
    std::string_view text;
    if (!extract(obj, text)) return false;
    out.assign(text);
    return true;
}

bool extract(PyObject* obj, BytesView& out) {
    if (!PyBytes_Check(obj)) return refuse_type(obj, "PyBytes");
    out = BytesView(reinterpret_cast<const std::uint8_t*>(PyBytes_AS_STRING(obj)),
                    static_cast<std::size_t>(PyBytes_GET_SIZE(obj)));
    return true;
}

bool extract(PyObject* obj, Bytes& out) {
    // Compiled rooms are large: copy the two common buffer types at once. Their items are what
    // iterating would give; subclasses may iterate differently, so they take the general path.
    const char* data = nullptr;
    Py_ssize_t size = 0;
    if (PyBytes_CheckExact(obj)) {
        data = PyBytes_AS_STRING(obj);
        size = PyBytes_GET_SIZE(obj);
    } else if (PyByteArray_CheckExact(obj)) {
        data = PyByteArray_AS_STRING(obj);
        size = PyByteArray_GET_SIZE(obj);
    } else {
        return extract_sequence(obj, out, &extract_byte);
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);  // copied as one block
    out.assign(bytes, bytes + size);
    return true;
}

bool extract(PyObject* obj, ByteSequence& out) {
    if (PyBytes_CheckExact(obj)) {
        out.object_ = Ref(Py_NewRef(obj));
        out.view_ = BytesView(reinterpret_cast<const std::uint8_t*>(PyBytes_AS_STRING(obj)),
                              static_cast<std::size_t>(PyBytes_GET_SIZE(obj)));
        return true;
    }
    if (!extract(obj, out.copied_)) return false;
    out.view_ = out.copied_;
    return true;
}

namespace {

// Each item of a list read as its own kind.
constexpr auto extract_item = [](PyObject* item, auto& value) { return extract(item, value); };

}  // namespace

bool extract(PyObject* obj, std::vector<Bytes>& out) { return extract_sequence(obj, out, extract_item); }

bool extract(PyObject* obj, std::vector<ByteSequence>& out) { return extract_sequence(obj, out, extract_item); }

bool extract(PyObject* obj, std::vector<std::string>& out) { return extract_sequence(obj, out, extract_item); }

bool extract(PyObject* obj, StrViews& out) {
    out.items.clear();
    return extract_sequence(obj, out.texts, [&out](PyObject* item, std::string_view& text) {
        if (!extract(item, text)) return false;
        out.items.emplace_back(Py_NewRef(item));
        return true;
    });
}

namespace {

std::uint64_t word_at(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Whether every byte of TEXT is ASCII. Read whole, four words at a time into four ORs, with no
// early exit: the texts are JSON written by this module, ASCII as a rule, and this runs at about
// twice the speed of the decoder's scan, which tests each word as it copies it.
bool is_ascii(std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    std::uint64_t a = 0, b = 0, c = 0, d = 0;
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        a |= word_at(p + i);
        b |= word_at(p + i + 8);
        c |= word_at(p + i + 16);
        d |= word_at(p + i + 24);
    }
    for (; i < n; ++i) a |= static_cast<unsigned char>(p[i]);
    return ((a | b | c | d) & 0x8080808080808080u) == 0;
}

// The str of the UTF-8 TEXT. An ASCII text (JSON as a rule) is copied as it is into a str of
// one-byte characters: the object the decoder makes of it, without the decoder's slower scan.
PyObject* str_of(std::string_view text) {
    const auto size = static_cast<Py_ssize_t>(text.size());
    if (!is_ascii(text)) return PyUnicode_DecodeUTF8(text.data(), size, nullptr);
    PyObject* str = PyUnicode_New(size, 127);
    if (str != nullptr && size > 0) std::memcpy(PyUnicode_1BYTE_DATA(str), text.data(), text.size());
    return str;
}

}  // namespace

PyObject* to_python(const std::string& text) { return str_of(text); }

PyObject* to_python(const Utf8Text& text) {
    return str_of(std::string_view(reinterpret_cast<const char*>(text.bytes.data()), text.bytes.size()));
}

PyObject* to_python(const Bytes& bytes) {
    return PyBytes_FromStringAndSize(reinterpret_cast<const char*>(bytes.data()),
                                     static_cast<Py_ssize_t>(bytes.size()));
}

namespace {
template <class T>
PyObject* to_list(const std::vector<T>& items) {
    Ref list(PyList_New(static_cast<Py_ssize_t>(items.size())));
    if (!list) return nullptr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        PyObject* item = to_python(items[i]);
        if (item == nullptr) return nullptr;
        PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), item);
    }
    return list.release();
}
}  // namespace

PyObject* to_python(const std::vector<std::string>& texts) { return to_list(texts); }
PyObject* to_python(const std::vector<Bytes>& buffers) { return to_list(buffers); }

}  // namespace zantrel_dav_compiler
