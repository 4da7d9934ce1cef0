#include "python/binding.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace zantrel_dav_compiler {
namespace {

// 'a'; 'a' and 'b'; 'a', 'b', and 'c'
std::string quoted_list(const std::vector<const char*>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += names.size() == 2 ? " and " : i + 1 == names.size() ? ", and " : ", ";
        out += '\'';
        out += names[i];
        out += '\'';
    }
    return out;
}

}  // namespace

bool bind(const Function& f, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames, PyObject** slots) {
    const auto arity = static_cast<Py_ssize_t>(f.arity);
    if (nargs > arity) {
        PyErr_Format(PyExc_TypeError, "%s() takes %zd positional arguments but %zd %s given", f.name, arity, nargs,
                     nargs == 1 ? "was" : "were");
        return false;
    }
    for (Py_ssize_t i = 0; i < nargs; ++i) slots[i] = args[i];

    const Py_ssize_t nkw = kwnames == nullptr ? 0 : PyTuple_GET_SIZE(kwnames);
    for (Py_ssize_t k = 0; k < nkw; ++k) {
        PyObject* keyword = PyTuple_GET_ITEM(kwnames, k);
        Py_ssize_t size = 0;
        const char* text = PyUnicode_Check(keyword) ? PyUnicode_AsUTF8AndSize(keyword, &size) : nullptr;
        if (text == nullptr) PyErr_Clear();
        std::size_t p = 0;
        while (text != nullptr && p < f.arity && std::string_view(text, size) != f.parameters[p]) ++p;
        if (text == nullptr || p == f.arity) {
            Ref shown(PyObject_Str(keyword));
            if (shown) {
                PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'", f.name, shown.get());
            }
            return false;
        }
        if (slots[p] != nullptr) {
            PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%s'", f.name, f.parameters[p]);
            return false;
        }
        slots[p] = args[nargs + k];
    }

    std::vector<const char*> missing;
    for (std::size_t p = 0; p < f.arity; ++p) {
        if (slots[p] == nullptr) missing.push_back(f.parameters[p]);
    }
    if (!missing.empty()) {
        PyErr_Format(PyExc_TypeError, "%s() missing %zu required positional %s: %s", f.name, missing.size(),
                     missing.size() == 1 ? "argument" : "arguments", quoted_list(missing).c_str());
        return false;
    }
    return true;
}

}  // namespace zantrel_dav_compiler
