// The module: its definition, the table of its 37 functions, and its initialisation.
#include <atomic>
#include <cstdint>
#include <string>

#include "python/binding.hpp"
#include "python/classes.hpp"
#include "python/errors.hpp"
#include "python/functions.hpp"
#include "zrc/error/error.hpp"

namespace zantrel_dav_compiler {

void not_built() { throw zrc::error::CompileError("this operation is not built yet"); }

namespace {

// In registration order; __all__ lists them in this order after the classes.
constexpr Function functions[] = {
    def<&compile_data_science_commit>("compile_data_science_commit", "Failed to compile: ", "input", "context"),
    def<&compile_data_science_data_room>("compile_data_science_data_room", "Failed to compile: ", "input"),
    def<&upgrade_data_science_data_room_to_latest>("upgrade_data_science_data_room_to_latest",
                                                   "Failed to decode input: ", "input"),
    def<&verify_configuration_commit>("verify_configuration_commit", "Failed to verify: ", "low_level",
                                      "high_level", "context"),
    def<&verify_data_room>("verify_data_room", "Failed to verify: ", "low_level_data_room", "low_level_commits",
                           "high_level"),
    def<&compile_data_lab_serialized>("compile_data_lab_serialized", "Failed to compile DataLab: ", "input"),
    def<&get_data_lab_node_id>("get_data_lab_node_id", "", "input", "flags"),
    def<&create_data_lab_serialized>("create_data_lab_serialized", "Failed to create DataLab: ", "input"),
    def<&get_data_lab_features_serialized>("get_data_lab_features_serialized",
                                           "Failed to get features for DataLab: ", "input"),
    def<&is_data_lab_compatible_with_lookalike_media_dav_serialized>(
        "is_data_lab_compatible_with_lookalike_media_dav_serialized", "Failed to perform compatibility check: ",
        "serialized_data_lab", "serialized_lm_dav"),
    def<&compile_lookalike_media_data_room_serialized>("compile_lookalike_media_data_room_serialized",
                                                       "Failed to compile LAL DAV: ", "input"),
    def<&create_lookalike_media_data_room_serialized>("create_lookalike_media_data_room_serialized",
                                                      "Failed to create LAL DAV: ", "input"),
    def<&get_lookalike_media_data_room_features_serialized>("get_lookalike_media_data_room_features_serialized",
                                                            "Failed to get features for LMDCR: ", "input"),
    def<&update_data_lab_enclave_specifications_serialized>("update_data_lab_enclave_specifications_serialized",
                                                            "Failed to update DataLab: ", "data_lab",
                                                            "driver_spec", "python_spec", "root_certificate_pem"),
    def<&get_lookalike_media_data_room_consumed_datasets_serialized>(
        "get_lookalike_media_data_room_consumed_datasets_serialized", "Failed to get consumed datasets for LMDCR: ",
        "lm_dav_serialized"),
    def<&get_lookalike_media_node_names_from_data_lab_data_type>(
        "get_lookalike_media_node_names_from_data_lab_data_type", "", "input"),
    def<&compile_lookalike_media_request_serialized>("compile_lookalike_media_request_serialized",
                                                     "Failed to compile LMDCR request: ", "input",
                                                     "user_auth_serialized"),
    def<&decompile_lookalike_media_response_serialized>("decompile_lookalike_media_response_serialized",
                                                        "Failed to decompile LMDCR response: ", "input",
                                                        "rnx_response_serialized"),
    def<&compile_media_insights_dav_serialized>("compile_media_insights_dav_serialized",
                                                "Failed to compile Media Insights DAV: ", "input"),
    def<&create_media_insights_dav_serialized>("create_media_insights_dav_serialized",
                                               "Failed to create Media Insights DAV: ", "input"),
    def<&is_data_lab_compatible_with_media_insights_dav_serialized>(
        "is_data_lab_compatible_with_media_insights_dav_serialized", "Failed to perform compatibility check: ",
        "serialized_data_lab", "serialized_mi_dav"),
    def<&get_media_insights_dav_features_serialized>("get_media_insights_dav_features_serialized",
                                                     "Failed to get features for MIDCR: ", "input"),
    def<&compile_media_insights_request_serialized>("compile_media_insights_request_serialized",
                                                    "Failed to compile MIDCR request: ", "input",
                                                    "user_auth_serialized"),
    def<&decompile_media_insights_response_serialized>("decompile_media_insights_response_serialized",
                                                       "Failed to decompile MIDCR response: ", "input",
                                                       "rnx_response_serialized"),
    def<&upgrade_media_insights_dav_to_latest>("upgrade_media_insights_dav_to_latest",
                                               "Failed to upgrade Media Insights DAV: ", "input"),
    def<&get_media_insights_data_room_requirements_serialized>(
        "get_media_insights_data_room_requirements_serialized", "Failed to get requirements for MIDCR: ", "input"),
    def<&compile_ab_media_dav_serialized>("compile_ab_media_dav_serialized",
                                          "Failed to compile Audience Builder DAV: ", "input"),
    def<&create_ab_media_dav_serialized>("create_ab_media_dav_serialized", "Failed to create Audience Builder DAV: ",
                                         "input"),
    def<&is_data_lab_compatible_with_ab_media_dav_serialized>("is_data_lab_compatible_with_ab_media_dav_serialized",
                                                              "Failed to perform compatibility check: ",
                                                              "serialized_data_lab", "serialized_ab_media_dav"),
    def<&get_ab_media_dav_features_serialized>("get_ab_media_dav_features_serialized",
                                               "Failed to get features for Audience Builder DAV: ", "input"),
    def<&compile_ab_media_request_serialized>("compile_ab_media_request_serialized",
                                              "Failed to compile Audience Builder request: ", "input",
                                              "user_auth_serialized"),
    def<&decompile_ab_media_response_serialized>("decompile_ab_media_response_serialized",
                                                 "Failed to decompile Audience Builder response: ", "input",
                                                 "rnx_response_serialized"),
    def<&upgrade_ab_media_dav_to_latest>("upgrade_ab_media_dav_to_latest", "Failed to upgrade Audience Builder DAV: ",
                                         "input"),
    def<&get_ab_media_data_room_requirements_serialized>("get_ab_media_data_room_requirements_serialized",
                                                         "Failed to get requirements for Audience Builder DAV: ",
                                                         "input"),
    def<&get_parameter_payloads>("get_parameter_payloads", "Failed to get parameter payloads: ", "target_ref",
                                 "audiences"),
    def<&does_audience_depend_on_lookalike_audience>(
        "does_audience_depend_on_lookalike_audience",
        "Failed to determine if audience depends on lookalike audience for Audience Builder DAV: ", "target_ref",
        "audiences"),
    def<&get_audience_dependencies>("get_audience_dependencies", "Failed to get audience dependencies: ",
                                    "target_ref", "audiences"),
};
constexpr std::size_t function_count = std::size(functions);

template <std::size_t I>
PyObject* entry(PyObject* /*module*/, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    return functions[I].invoke(functions[I], args, nargs, kwnames);
}

// "name(a, b)\n--\n\n": the interpreter shows "(a, b)" as the text signature and None as __doc__.
std::string text_signature(const Function& f) {
    std::string doc = f.name;
    doc += '(';
    for (std::size_t p = 0; p < f.arity; ++p) {
        if (p > 0) doc += ", ";
        doc += f.parameters[p];
    }
    doc += ")\n--\n\n";
    return doc;
}

struct MethodTable {
    std::string docs[function_count];
    PyMethodDef defs[function_count];
};

template <std::size_t... I>
MethodTable* make_method_table(std::index_sequence<I...>) {
    auto* table = new MethodTable;
    ((table->docs[I] = text_signature(functions[I]),
      table->defs[I] = {functions[I].name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&entry<I>)),
                        METH_FASTCALL | METH_KEYWORDS, table->docs[I].c_str()}),
     ...);
    return table;
}

// Function objects point into the table, so it lives as long as the process (never freed).
PyMethodDef* method_defs() {
    static MethodTable* table = make_method_table(std::make_index_sequence<function_count>{});
    return table->defs;
}

// Sets module attribute NAME to VALUE and appends NAME to the module's __all__.
bool add_to_module(PyObject* module, PyObject* name, PyObject* value) {
    Ref all(PyObject_GetAttrString(module, "__all__"));
    if (!all) {
        if (!PyErr_ExceptionMatches(PyExc_AttributeError)) return false;
        PyErr_Clear();
        all = Ref(PyList_New(0));
        if (!all || PyObject_SetAttrString(module, "__all__", all.get()) < 0) return false;
    }
    if (!PyList_Check(all.get())) return refuse_type(all.get(), "PyList");
    if (PyList_Append(all.get(), name) < 0) {
        PyErr_Clear();
        raise_panic("could not append __name__ to __all__");
        return false;
    }
    return PyObject_SetAttr(module, name, value) == 0;
}

bool run_module_body(PyObject* module) {
    for (ClassId id : all_classes) {
        PyTypeObject* type = class_type(id);
        if (type == nullptr) {
            raise_with_cause(PyExc_RuntimeError, "An error occurred while initializing class %s", class_name(id));
            return false;
        }
        Ref name(PyUnicode_FromString(class_name(id)));
        if (!name || !add_to_module(module, name.get(), reinterpret_cast<PyObject*>(type))) return false;
    }
    Ref module_name(PyModule_GetNameObject(module));
    if (!module_name) return false;
    PyMethodDef* defs = method_defs();
    for (std::size_t i = 0; i < function_count; ++i) {
        Ref function(PyCFunction_NewEx(&defs[i], module, module_name.get()));
        if (!function) return false;
        Ref name(PyObject_GetAttrString(function.get(), "__name__"));
        if (!name) return false;
        if (!PyUnicode_Check(name.get())) return refuse_type(name.get(), "PyString");
        if (!add_to_module(module, name.get(), function.get())) return false;
    }
    return true;
}

PyModuleDef definition = {
    PyModuleDef_HEAD_INIT, "_zrc_py", "", 0, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// The module is made once per process and never torn down. Its classes and the compiler's state
// are process-wide, so only the first interpreter that imports it may own it.
PyObject* initialise() {
    static std::atomic<std::int64_t> owner{-1};
    static PyObject* module = nullptr;

    std::int64_t id = PyInterpreterState_GetID(PyInterpreterState_Get());
    if (id == -1) return nullptr;
    std::int64_t expected = -1;
    if (!owner.compare_exchange_strong(expected, id) && expected != id) {
        PyErr_SetString(PyExc_ImportError,
                        "zantrel_dav_compiler._zrc_py does not support sub-interpreters: it may be imported "
                        "only by the interpreter that imported it first");
        return nullptr;
    }
    if (module == nullptr) {
        Ref created(PyModule_Create2(&definition, PYTHON_API_VERSION));
        if (!created || !run_module_body(created.get())) return nullptr;
        module = created.release();
    }
    return Py_NewRef(module);
}

}  // namespace
}  // namespace zantrel_dav_compiler

PyMODINIT_FUNC PyInit__zrc_py() {
    try {
        return zantrel_dav_compiler::initialise();
    } catch (...) {
        return zantrel_dav_compiler::raise_current_exception({});
    }
}
