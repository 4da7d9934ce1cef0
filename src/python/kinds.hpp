#pragma once
// The argument kinds and result kinds of the module functions. Each extraction fills OUT and
// returns true, or returns false with a Python exception pending (the caller names the parameter).
// Each conversion returns a new reference, or nullptr with an exception pending.
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "memory/bytes.hpp"
#include "python/python.hpp"

namespace zantrel_dav_compiler {

using Bytes = zrc::memory::Bytes;             // owned bytes: "byte sequence" arguments, bytes results
using BytesView = std::span<const std::uint8_t>;  // a `bytes` argument, read in place during the call

// A byte sequence read in place when it is a bytes object, which the reference held keeps alive;
// any other byte sequence is copied. Compiled rooms are megabytes, and come back as bytes.
class ByteSequence {
public:
    std::span<const std::uint8_t> view() const { return view_; }
    friend bool extract(PyObject* obj, ByteSequence& out);

private:
    Ref object_;
    Bytes copied_;  // a move keeps its buffer, so the view stays valid
    std::span<const std::uint8_t> view_;
};

bool extract(PyObject* obj, std::string& out);               // str
bool extract(PyObject* obj, std::string_view& out);          // str, read in place during the call
bool extract(PyObject* obj, BytesView& out);                 // bytes
bool extract(PyObject* obj, Bytes& out);                     // byte sequence
bool extract(PyObject* obj, std::vector<Bytes>& out);        // list of byte sequences
bool extract(PyObject* obj, ByteSequence& out);              // byte sequence
bool extract(PyObject* obj, std::vector<ByteSequence>& out); // list of byte sequences
bool extract(PyObject* obj, std::vector<std::string>& out);  // list of str

// A list of str read in place: the UTF-8 of each item, which lives as long as the item; ITEMS holds
// them for the call.
struct StrViews {
    std::vector<std::string_view> texts;
    std::vector<Ref> items;
};
bool extract(PyObject* obj, StrViews& out);  // list of str, read in place during the call

// A str result held as the bytes of its UTF-8 text: a long text made as bytes goes into its str
// without a copy into a std::string on the way.
struct Utf8Text {
    Bytes bytes;
};

PyObject* to_python(const std::string& text);                // str
PyObject* to_python(const Utf8Text& text);                   // str
PyObject* to_python(const Bytes& bytes);                     // bytes
PyObject* to_python(const std::vector<std::string>& texts);  // list[str]
PyObject* to_python(const std::vector<Bytes>& buffers);      // list[bytes]
template <std::same_as<bool> B>                              // bool (no implicit conversions)
PyObject* to_python(B value) {
    return Py_NewRef(value ? Py_True : Py_False);
}

}  // namespace zantrel_dav_compiler
