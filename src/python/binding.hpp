#pragma once
// The frame every module function runs in: bind the Python arguments to the parameters, extract
// each in parameter order, call the native operation, convert its result, and turn any failure
// into the Python exception it stands for.
//
// A function is declared by one row of the module's table:
//     def<&native_operation>("python_name", "Failed to ...: ", "param1", "param2")
// The native operation's parameter types choose the argument kinds and its return type the result
// kind (see kinds.hpp and classes.hpp); a CompileError or VerificationError it throws is raised as
// OSError behind the row's prefix, an UnprefixedError as OSError with its own whole message.
#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "python/classes.hpp"
#include "python/errors.hpp"
#include "python/kinds.hpp"
#include "python/python.hpp"

namespace zantrel_dav_compiler {

inline constexpr std::size_t max_parameters = 4;

struct Function;
using Invoker = PyObject* (*)(const Function&, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames);

struct Function {
    const char* name;                                    // the Python name
    std::array<const char*, max_parameters> parameters;  // the first `arity` are used
    std::size_t arity;
    const char* prefix;  // in front of the text of a failed operation's error
    Invoker invoke;
};

// Binds NARGS positional arguments and the values of the keywords KWNAMES (which follow them in
// ARGS) to F's parameters, filling SLOTS; false with TypeError pending when they do not fit.
bool bind(const Function& f, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames, PyObject** slots);

namespace detail {

template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Arguments = std::tuple<std::remove_cvref_t<A>...>;
    static constexpr std::size_t arity = sizeof...(A);
};

template <class T>
bool extract_argument(const char* name, PyObject* obj, T& out) {
    if (extract(obj, out)) return true;
    name_argument_error(name);
    return false;
}

template <class Arguments, std::size_t... I>
bool extract_all(const Function& f, PyObject* const* slots, Arguments& out, std::index_sequence<I...>) {
    return (extract_argument(f.parameters[I], slots[I], std::get<I>(out)) && ...);  // stops at the first
}

template <auto Native>
PyObject* invoke(const Function& f, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    using Sig = Signature<decltype(Native)>;
    try {
        std::array<PyObject*, max_parameters> slots{};
        if (!bind(f, args, nargs, kwnames, slots.data())) return nullptr;
        typename Sig::Arguments arguments;
        if (!extract_all(f, slots.data(), arguments, std::make_index_sequence<Sig::arity>{})) return nullptr;
        return to_python(std::apply(Native, std::move(arguments)));
    } catch (...) {
        return raise_current_exception(f.prefix);
    }
}

}  // namespace detail

template <auto Native, class... P>
constexpr Function def(const char* name, const char* prefix, P... parameters) {
    static_assert(sizeof...(P) == detail::Signature<decltype(Native)>::arity, "one name per parameter");
    static_assert(sizeof...(P) <= max_parameters);
    return {name, {parameters...}, sizeof...(P), prefix, &detail::invoke<Native>};
}

}  // namespace zantrel_dav_compiler
