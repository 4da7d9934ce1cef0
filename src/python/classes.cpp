#include "python/classes.hpp"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <new>
#include <string>
#include <type_traits>

#include "python/errors.hpp"
#include "zrc/error/error.hpp"

namespace zantrel_dav_compiler {
namespace {

// An instance: the native value and a borrow counter (the number of readers, or -1 while the
// value is written; this module never writes into an instance after making it).
template <class T>
struct Instance {
    PyObject_HEAD
    std::atomic<std::intptr_t> borrow;
    T value;
    // The Python objects of fields read through get_kept, made at their first read.
    PyObject* kept[3];
};

template <class T>
Instance<T>& instance(PyObject* self) {
    return *reinterpret_cast<Instance<T>*>(self);
}

// A reader's share of an instance's value, held while the value is copied out.
class SharedBorrow {
public:
    explicit SharedBorrow(std::atomic<std::intptr_t>& counter) : counter_(counter) {
        std::intptr_t readers = counter_.load();
        do {
            if (readers < 0) zrc::error::invariant_violated("an instance of the module is being written");
        } while (!counter_.compare_exchange_weak(readers, readers + 1));
    }
    ~SharedBorrow() { counter_.fetch_sub(1); }
    SharedBorrow(const SharedBorrow&) = delete;
    SharedBorrow& operator=(const SharedBorrow&) = delete;

private:
    std::atomic<std::intptr_t>& counter_;
};

// Takes over VALUE. The value is complete before the instance exists, so a failure leaves
// nothing half made.
template <class T>
PyObject* make_instance(PyTypeObject* type, T&& value) {
    static_assert(std::is_nothrow_move_constructible_v<T>);
    PyObject* self = PyType_GenericAlloc(type, 0);
    if (self == nullptr) return nullptr;
    auto& inst = instance<std::remove_cvref_t<T>>(self);
    new (&inst.borrow) std::atomic<std::intptr_t>(0);
    new (&inst.value) std::remove_cvref_t<T>(std::move(value));
    std::fill(std::begin(inst.kept), std::end(inst.kept), nullptr);
    return self;
}

template <class T>
void dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    for (PyObject* kept : instance<T>(self).kept) Py_XDECREF(kept);
    instance<T>(self).~Instance<T>();
    type->tp_free(self);
    Py_DECREF(type);  // instances of heap types own a reference to their type
}

PyObject* refuse_construction(PyTypeObject* type, PyObject*, PyObject*) {
    Ref name(PyObject_GetAttrString(reinterpret_cast<PyObject*>(type), "__name__"));
    if (name && PyUnicode_Check(name.get())) {
        PyErr_Format(PyExc_TypeError, "No constructor defined for %U", name.get());
    } else {
        PyErr_Clear();
        PyErr_SetString(PyExc_TypeError, "No constructor defined for <unknown>");
    }
    return nullptr;
}

// The type of ID for building or checking an instance outside initialisation, where failing to
// create it is not an outcome any caller can handle.
PyTypeObject* required_type(ClassId id) {
    PyTypeObject* type = class_type(id);
    if (type == nullptr) {
        PyErr_Print();
        zrc::error::invariant_violated(std::string("failed to create type object for ") + class_name(id));
    }
    return type;
}

template <class T, auto Member>
PyObject* get(PyObject* self, void*) {
    try {
        auto& inst = instance<T>(self);
        SharedBorrow borrow(inst.borrow);
        return to_python(inst.value.*Member);  // always a new object holding a copy
    } catch (...) {
        return raise_current_exception({});
    }
}

// Compiled rooms are megabytes: a field of bytes, or a list of them, is converted once, at its first
// read, and every read shares the bytes objects (immutable in Python). A list is still a new list
// each time, so that changing one changes no later read.
template <class T, auto Member, std::size_t Kept>
PyObject* get_kept(PyObject* self, void*) {
    try {
        auto& inst = instance<T>(self);
        PyObject*& kept = inst.kept[Kept];
        if (kept == nullptr) {
            SharedBorrow borrow(inst.borrow);
            kept = to_python(inst.value.*Member);
            if (kept == nullptr) return nullptr;
        }
        if (PyList_Check(kept)) return PyList_GetSlice(kept, 0, PyList_GET_SIZE(kept));
        Py_INCREF(kept);
        return kept;
    } catch (...) {
        return raise_current_exception({});
    }
}

template <class F>
void* slot(F* function) {
    return reinterpret_cast<void*>(function);
}

// ---- DataLabNode

constexpr const char* node_names[] = {"Users", "Segments", "Demographics", "Embeddings", "Statistics"};

long node_value(PyObject* self) { return static_cast<long>(instance<DataLabNode>(self).value); }

PyObject* node_repr(PyObject* self) {
    return PyUnicode_FromFormat("DataLabNode.%s", node_names[node_value(self) - 1]);
}

PyObject* node_int(PyObject* self) { return PyLong_FromLong(node_value(self)); }

// Members equal themselves and the integers of their values; they have no order.
PyObject* node_richcompare(PyObject* self, PyObject* other, int op) {
    PyTypeObject* type = class_type(ClassId::DataLabNode);
    if (type == nullptr || Py_TYPE(self) != type) {
        PyErr_Clear();
        Py_RETURN_NOTIMPLEMENTED;
    }
    Py_ssize_t other_value = 0;
    if (Py_TYPE(other) == type) {
        other_value = node_value(other);
    } else {  // an int, a bool or anything with __index__
        Ref index(PyNumber_Index(other));
        other_value = index ? PyLong_AsSsize_t(index.get()) : -1;
        if (other_value == -1 && PyErr_Occurred()) {
            PyErr_Clear();
            Py_RETURN_NOTIMPLEMENTED;
        }
    }
    if (op != Py_EQ && op != Py_NE) Py_RETURN_NOTIMPLEMENTED;
    return to_python((other_value == node_value(self)) == (op == Py_EQ));
}

bool add_node_members(PyTypeObject* type) {
    for (long value = 1; value <= 5; ++value) {
        Ref member(make_instance(type, static_cast<DataLabNode>(value)));
        if (!member) return false;
        if (PyObject_SetAttrString(reinterpret_cast<PyObject*>(type), node_names[value - 1], member.get()) < 0) {
            return false;
        }
    }
    return true;
}

PyType_Slot node_slots[] = {
    {Py_tp_new, slot(&refuse_construction)},    {Py_tp_dealloc, slot(&dealloc<DataLabNode>)},
    {Py_tp_repr, slot(&node_repr)},             {Py_nb_int, slot(&node_int)},
    {Py_tp_richcompare, slot(&node_richcompare)},  // defining == without a hash leaves __hash__ None
    {0, nullptr},
};

// ---- PyCommitCompileContext: an opaque handle, nothing beyond what every object has

PyType_Slot context_slots[] = {
    {Py_tp_new, slot(&refuse_construction)},
    {Py_tp_dealloc, slot(&dealloc<CommitCompileContext>)},
    {0, nullptr},
};

// ---- The compile outputs: one read-only attribute per field

using RoomOutput = DataScienceDataRoomCompileOutput;
using CommitOutput = DataScienceCommitCompileOutput;

PyGetSetDef room_output_fields[] = {
    {"data_room", &get_kept<RoomOutput, &RoomOutput::data_room, 0>, nullptr, nullptr, nullptr},
    {"commits", &get_kept<RoomOutput, &RoomOutput::commits, 1>, nullptr, nullptr, nullptr},
    {"high_level", &get_kept<RoomOutput, &RoomOutput::high_level, 2>, nullptr, nullptr, nullptr},
    {"commit_context", &get<RoomOutput, &RoomOutput::commit_context>, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyGetSetDef commit_output_fields[] = {
    {"commit", &get_kept<CommitOutput, &CommitOutput::commit, 0>, nullptr, nullptr, nullptr},
    {"high_level", &get_kept<CommitOutput, &CommitOutput::high_level, 1>, nullptr, nullptr, nullptr},
    {"commit_context", &get<CommitOutput, &CommitOutput::commit_context>, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot room_output_slots[] = {
    {Py_tp_new, slot(&refuse_construction)},
    {Py_tp_dealloc, slot(&dealloc<RoomOutput>)},
    {Py_tp_getset, room_output_fields},
    {0, nullptr},
};

PyType_Slot commit_output_slots[] = {
    {Py_tp_new, slot(&refuse_construction)},
    {Py_tp_dealloc, slot(&dealloc<CommitOutput>)},
    {Py_tp_getset, commit_output_fields},
    {0, nullptr},
};

// The full names put the classes in "builtins": their __module__ is "builtins". Without
// Py_TPFLAGS_BASETYPE no class can derive from them; no __dict__, no weak references.
template <class T>
constexpr PyType_Spec spec(const char* full_name, PyType_Slot* slots) {
    return {full_name, static_cast<int>(sizeof(Instance<T>)), 0, Py_TPFLAGS_DEFAULT, slots};
}

struct ClassDef {
    const char* name;
    PyType_Spec spec;
    bool (*add_attributes)(PyTypeObject*);
};

// Indexed by ClassId.
ClassDef classes[] = {
    {"PyCommitCompileContext",
     spec<CommitCompileContext>("builtins.PyCommitCompileContext", context_slots), nullptr},
    {"DataScienceCommitCompileOutput",
     spec<CommitOutput>("builtins.DataScienceCommitCompileOutput", commit_output_slots), nullptr},
    {"DataScienceDataRoomCompileOutput",
     spec<RoomOutput>("builtins.DataScienceDataRoomCompileOutput", room_output_slots), nullptr},
    {"DataLabNode", spec<DataLabNode>("builtins.DataLabNode", node_slots), &add_node_members},
};

PyTypeObject* types[std::size(classes)] = {};

}  // namespace

const char* class_name(ClassId id) { return classes[static_cast<int>(id)].name; }

PyTypeObject* class_type(ClassId id) {
    PyTypeObject*& kept = types[static_cast<int>(id)];
    if (kept != nullptr) return kept;
    ClassDef& def = classes[static_cast<int>(id)];
    Ref type(PyType_FromSpec(&def.spec));
    if (!type) return nullptr;
    auto* type_object = reinterpret_cast<PyTypeObject*>(type.get());
    if (def.add_attributes != nullptr && !def.add_attributes(type_object)) return nullptr;
    kept = reinterpret_cast<PyTypeObject*>(type.release());
    return kept;
}

bool extract(PyObject* obj, DataLabNode& out) {
    if (!PyObject_TypeCheck(obj, required_type(ClassId::DataLabNode))) return refuse_type(obj, "DataLabNode");
    auto& inst = instance<DataLabNode>(obj);
    SharedBorrow borrow(inst.borrow);
    out = inst.value;
    return true;
}

bool extract(PyObject* obj, CommitCompileContext& out) {
    if (!PyObject_TypeCheck(obj, required_type(ClassId::CommitCompileContext))) {
        return refuse_type(obj, "PyCommitCompileContext");
    }
    auto& inst = instance<CommitCompileContext>(obj);
    SharedBorrow borrow(inst.borrow);
    out = inst.value;
    return true;
}

PyObject* to_python(const CommitCompileContext& context) { return to_python(CommitCompileContext(context)); }

PyObject* to_python(CommitCompileContext&& context) {
    return make_instance(required_type(ClassId::CommitCompileContext), std::move(context));
}

PyObject* to_python(DataScienceDataRoomCompileOutput&& output) {
    return make_instance(required_type(ClassId::DataRoomCompileOutput), std::move(output));
}

PyObject* to_python(DataScienceCommitCompileOutput&& output) {
    return make_instance(required_type(ClassId::CommitCompileOutput), std::move(output));
}

}  // namespace zantrel_dav_compiler
