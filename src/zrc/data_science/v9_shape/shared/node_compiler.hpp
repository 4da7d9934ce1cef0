#pragma once
// The V9 node compiler: one node of node model V9 into the configuration elements that represent
// it in the data room, with the encoded configurations of the enclave workers that run it. Rooms
// and commits of every version on node model V9 compile their nodes with it; what a version
// changes is its NodeCompilerVersion.
//
// Conventions every kind follows:
// - element ids and compute node names are the node's id and name, unchanged or followed by a
//   fixed suffix ("_leaf", "_configuration", "_container", ...);
// - a dependency on another node names that node's enclave ids (node_ids.hpp), never a suffix of
//   its own;
// - a branch's protocol is the worker protocol of the enclave specification it names, looked up
//   by exact id; an unknown id fails;
// - the compiler only appends to the element list. On failure the elements appended so far stay
//   there, and the caller drops the whole list.
#include <optional>
#include <string_view>
#include <vector>

#include "messages/container_worker/container_worker.hpp"
#include "messages/data_room/data_room.hpp"
#include "messages/dataset_sink/dataset_sink.hpp"
#include "zrc/data_science/shared/enclave_specification.hpp"
#include "zrc/data_science/v9_shape/shared/node.hpp"
#include "zrc/elements/writer.hpp"
#include "zrc/python_env/python_env.hpp"
#include "zrc/validation/builders.hpp"

namespace zrc::data_science::v9_shape::shared {

// The elements a room or commit compiles into, written straight to their encoding.
using Elements = elements::Writer;

using data_science::shared::EnclaveSpecificationContexts;

// The validation of one table leaf, as the node compiler hands it to a version's builder.
struct TableValidation {
    std::string_view table_id;      // the leaf's id, from which the builder forms its node ids
    std::string_view data_node_id;  // the leaf element holding the upload
    const validation_config::ValidationConfig& config;
    python_env::Specification static_content;
    python_env::Specification python;
    bool force_spark_validation = false;
    bool drop_invalid_rows = false;
};
using TableValidator = void (*)(Elements& elements, const TableValidation& table);

// A version's validation builder, called with the argument list of its kind.
template <const auto& Builder>
void validate_with(Elements& elements, const TableValidation& t) {
    using B = std::decay_t<decltype(Builder)>;
    if constexpr (std::is_same_v<B, validation::BuilderWithoutFlags>) {
        Builder(elements, t.table_id, t.data_node_id, t.config, t.static_content.id, t.static_content.worker_protocol,
                t.python.id, t.python.worker_protocol);
    } else if constexpr (std::is_same_v<B, validation::BuilderWithParquet>) {
        Builder(elements, t.table_id, t.data_node_id, t.config, t.static_content.id, t.static_content.worker_protocol,
                t.python.id, t.python.worker_protocol, false);
    } else if constexpr (std::is_same_v<B, validation::BuilderWithSpark>) {
        Builder(elements, t.table_id, t.data_node_id, t.config, t.static_content.id, t.static_content.worker_protocol,
                t.python.id, t.python.worker_protocol, false, t.force_spark_validation);
    } else {
        static_assert(std::is_same_v<B, validation::BuilderWithSharedEnvironment>, "a builder of a data science room");
        Builder(elements, t.data_node_id, t.table_id, t.config, t.static_content.id, t.static_content.worker_protocol,
                t.python.id, t.python.worker_protocol, false, t.force_spark_validation, t.drop_invalid_rows);
    }
}

// What a version changes in the compile of nodes of model V9: one constant per version, handed
// down from its room and commit compiles to where each difference matters.
struct NodeCompilerVersion {
    TableValidator validate_table;
    // When set, a table leaf that drops invalid rows is refused with this text.
    std::string_view refuse_drop_invalid_rows;
    // How a table leaf's static content (driver) specification is taken.
    enum class DriverSpecification {
        unchecked,        // as named; the validation's static nodes run under the Python protocol
        own_protocol,     // looked up; they run under its own protocol
        python_protocol,  // looked up, but they run under the Python protocol
    };
    DriverSpecification driver_specification = DriverSpecification::own_protocol;
    // The refusal of a Snowflake import connector; when empty, the import compiles into a Python
    // environment and a job that runs the import script in it.
    std::string_view refuse_snowflake;
    // A dataset sink's zip input that lists exactly one file names the dataset on that file.
    bool single_file_carries_dataset_name = false;

    // The switches of the versions before v9, whose nodes compile as the V9 nodes their upgrade
    // makes of them; each default is the behaviour of v9 on.
    //
    // The export connector of node model V6: its enclave specification is looked up before the
    // exported node, and the exported node's ids are listed once, whatever the export takes.
    bool export_as_v6 = false;
    // A data owner's rights on a table's validation check and report come after the rights of all
    // the participant's roles, not right after the table's own.
    bool validation_rights_after_roles = false;
    // The asset of the script that matching nodes run.
    std::string_view match_script = "data_science/v9/match.py";
};

// Appends the elements of NODE to ELEMENTS. SPECIFICATIONS are the room's enclave specifications;
// NODES every node of the room or commit, NODE included. FORCE_SPARK_VALIDATION reaches table
// leaves only (a room passes its switch; a commit passes false); VERSION is the room's. Throws
// error::CompileError.
//
// The node is read, not taken: callers that keep their nodes (a commit compile context) need no
// copy of it.
void add_node_configuration_elements(const NodeV9& node, Elements& elements,
                                     const EnclaveSpecificationContexts& specifications, const NodeTable& nodes,
                                     bool force_spark_validation, const NodeCompilerVersion& version);

// The sink input of a dataset sink: the main id of INPUT's node, its dataset name and the files
// kept; with SINGLE_FILE_CARRIES_DATASET_NAME, a list of exactly one file names the dataset on it.
// Throws error::CompileError "No node found for '<dependency>'".
kelvo_dataset_sink_worker_api::proto::dataset_sink::SinkInput try_into_sink_input(const v4_shape::shared::DatasetSinkInput& input,
                                                                                 const NodeTable& nodes,
                                                                                 bool single_file_carries_dataset_name);

}  // namespace zrc::data_science::v9_shape::shared
