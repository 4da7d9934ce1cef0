#pragma once
// The module's four classes: DataLabNode, an enumeration passed in; PyCommitCompileContext, an
// opaque handle on a data science commit compile context; and the two data science compile
// results. Python never constructs them: instances come only from the conversions below.
#include <cstdint>
#include <vector>

#include "python/kinds.hpp"
#include "python/python.hpp"
#include "zrc/data_science/commit/commit.hpp"
#include "zrc/data_science/data_room/data_room.hpp"
#include "zrc/data_science/shared/commit_compile_context.hpp"

namespace zantrel_dav_compiler {

enum class DataLabNode : std::uint8_t { Users = 1, Segments, Demographics, Embeddings, Statistics };

using zrc::data_science::shared::CommitCompileContext;

// The compile results as the front end returns them: the messages length-delimited, the document
// written again as JSON, and the context for the next commit.
using zrc::data_science::commit::DataScienceCommitCompileOutput;
using zrc::data_science::data_room::DataScienceDataRoomCompileOutput;

// In the order the module registers them.
enum class ClassId { CommitCompileContext, CommitCompileOutput, DataRoomCompileOutput, DataLabNode };
inline constexpr ClassId all_classes[] = {ClassId::CommitCompileContext, ClassId::CommitCompileOutput,
                                          ClassId::DataRoomCompileOutput, ClassId::DataLabNode};

const char* class_name(ClassId id);

// The class's type, created on first need and kept for the process; nullptr with the
// interpreter's error pending when it cannot be created (nothing is kept then).
PyTypeObject* class_type(ClassId id);

bool extract(PyObject* obj, DataLabNode& out);
bool extract(PyObject* obj, CommitCompileContext& out);  // a deep copy; the instance is unchanged

PyObject* to_python(const CommitCompileContext& context);
PyObject* to_python(CommitCompileContext&& context);
PyObject* to_python(DataScienceDataRoomCompileOutput&& output);
PyObject* to_python(DataScienceCommitCompileOutput&& output);

}  // namespace zantrel_dav_compiler
