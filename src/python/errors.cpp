#include "python/errors.hpp"

#include <cstdarg>
#include <new>

#include "zrc/error/error.hpp"

namespace zantrel_dav_compiler {
namespace {

// Error texts are UTF-8; should one ever not be, the failure still reaches the caller readable.
PyObject* message_object(std::string_view text) noexcept {
    return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
}

// Created on first use and kept for the process. It derives from BaseException so that
// `except Exception` in callers does not swallow a broken invariant.
PyObject* panic_type() noexcept {
    static PyObject* type = nullptr;
    if (type == nullptr) {
        type = PyErr_NewExceptionWithDoc("zantrel_dav_compiler._zrc_py.PanicException",
                                         "An internal invariant of the compiler was violated.",
                                         PyExc_BaseException, nullptr);
    }
    return type;
}

}  // namespace

PyObject* raise_os_error(std::string_view prefix, std::string_view detail) noexcept {
    Ref head(message_object(prefix));
    if (!head) return nullptr;
    Ref tail(message_object(detail));
    if (!tail) return nullptr;
    Ref message(PyUnicode_Concat(head.get(), tail.get()));
    if (!message) return nullptr;
    PyErr_SetObject(PyExc_OSError, message.get());
    return nullptr;
}

PyObject* raise_panic(std::string_view text) noexcept {
    if (text.empty()) text = "an internal invariant was violated";
    Ref message(message_object(text));
    if (!message) return nullptr;
    PySys_FormatStderr("zantrel_dav_compiler: internal error: %U\n", message.get());
    PyObject* type = panic_type();
    if (type == nullptr) return nullptr;
    PyErr_SetObject(type, message.get());
    return nullptr;
}

bool refuse_type(PyObject* obj, const char* expected) noexcept {
    Ref name(PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(obj)), "__qualname__"));
    if (name && PyUnicode_Check(name.get())) {
        PyErr_Format(PyExc_TypeError, "'%U' object cannot be converted to '%s'", name.get(), expected);
    } else {
        PyErr_Clear();
        PyErr_Format(PyExc_TypeError, "'<failed to extract type name>' object cannot be converted to '%s'",
                     expected);
    }
    return false;
}

PyObject* raise_current_exception(std::string_view prefix) noexcept {
    try {
        throw;
    } catch (const zrc::error::UnprefixedError& e) {
        return raise_os_error({}, e.text());
    } catch (const zrc::error::CompileError& e) {
        return raise_os_error(prefix, e.text());
    } catch (const zrc::error::VerificationError& e) {
        return raise_os_error(prefix, e.text());
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    } catch (const std::exception& e) {  // InvariantViolation and anything unforeseen
        return raise_panic(e.what());
    } catch (...) {
        return raise_panic({});
    }
}

void name_argument_error(const char* name) noexcept {
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (type != PyExc_TypeError || value == nullptr) {
        PyErr_Restore(type, value, traceback);
        return;
    }
    Ref original(value);
    Py_XDECREF(type);
    Py_XDECREF(traceback);
    Ref reason(PyObject_Str(original.get()));
    if (!reason) return;
    Ref message(PyUnicode_FromFormat("argument '%s': %U", name, reason.get()));
    if (!message) return;
    Ref renamed(PyObject_CallOneArg(PyExc_TypeError, message.get()));
    if (!renamed) return;
    PyException_SetCause(renamed.get(), PyException_GetCause(original.get()));
    PyErr_SetObject(PyExc_TypeError, renamed.get());
}

PyObject* raise_with_cause(PyObject* exc_type, const char* format, ...) noexcept {
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (value != nullptr && traceback != nullptr) PyException_SetTraceback(value, traceback);
    Py_XDECREF(type);
    Py_XDECREF(traceback);
    Ref cause(value);
    va_list args;
    va_start(args, format);
    Ref message(PyUnicode_FromFormatV(format, args));
    va_end(args);
    if (!message) return nullptr;
    Ref exc(PyObject_CallOneArg(exc_type, message.get()));
    if (!exc) return nullptr;
    PyException_SetCause(exc.get(), cause.release());
    PyErr_SetObject(exc_type, exc.get());
    return nullptr;
}

}  // namespace zantrel_dav_compiler
