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

// What a version changes in the compile of nodes of model V9: one constant per version, handed
// down from its room and commit compiles to where each difference matters.
struct NodeCompilerVersion {
    // The validation builder of table leaves: validation::validate_with<validation::vN::add_nodes_for_validation>.
    validation::ValidateTable validate_table;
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
kelvo_dataset_sink_worker_api::proto::dataset_sink::SinkInput try_into_sink_input(const data_science::shared::DatasetSinkInput& input,
                                                                                 const NodeTable& nodes,
                                                                                 bool single_file_carries_dataset_name);

}  // namespace zrc::data_science::v9_shape::shared
