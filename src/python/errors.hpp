#pragma once
// How failures leave the module: operation failures as OSError(message), argument refusals as
// TypeError, violated invariants as PanicException. Every C++ exception is turned into a Python
// exception here, once, so none ever reaches the interpreter.
#include <string>
#include <string_view>

#include "python/python.hpp"

namespace zantrel_dav_compiler {

// Sets OSError whose one argument is PREFIX followed by DETAIL; returns nullptr.
PyObject* raise_os_error(std::string_view prefix, std::string_view detail) noexcept;

// Reports MESSAGE on standard error and sets PanicException(MESSAGE); returns nullptr.
PyObject* raise_panic(std::string_view message) noexcept;

// Sets TypeError "'<type of OBJ>' object cannot be converted to '<EXPECTED>'"; returns false.
bool refuse_type(PyObject* obj, const char* expected) noexcept;

// Inside a catch block: turns the exception being handled into the Python exception it stands
// for (compile and verification errors behind PREFIX). Returns nullptr.
PyObject* raise_current_exception(std::string_view prefix) noexcept;

// After a failed extraction of parameter NAME: a pending exception of exactly TypeError becomes
// TypeError "argument 'NAME': <its text>" keeping its cause; any other exception stays as it is.
void name_argument_error(const char* name) noexcept;

// Replaces the pending exception by EXC_TYPE(MESSAGE) whose cause is the replaced one (MESSAGE is
// a format for PyUnicode_FromFormat). Returns nullptr.
PyObject* raise_with_cause(PyObject* exc_type, const char* format, ...) noexcept;

}  // namespace zantrel_dav_compiler
