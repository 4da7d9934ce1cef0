#pragma once
// The CPython headers, included once the way the module needs them, and an owned reference.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <utility>

namespace zantrel_dav_compiler {

// A strong reference, released when it goes out of scope (also while a C++ exception unwinds).
class Ref {
public:
    Ref() = default;
    explicit Ref(PyObject* owned) noexcept : p_(owned) {}
    Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    Ref& operator=(Ref&& other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~Ref() { Py_XDECREF(p_); }

    PyObject* get() const noexcept { return p_; }
    PyObject* release() noexcept { return std::exchange(p_, nullptr); }
    explicit operator bool() const noexcept { return p_ != nullptr; }

private:
    PyObject* p_ = nullptr;
};

}  // namespace zantrel_dav_compiler
