#pragma once
// The V9 node compiler: one node of node model V9 into the configuration elements that represent
// it in the data room, with the encoded configurations of the enclave workers that run it. Rooms
// and commits of v9 and v10 compile every node with it.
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
#include <vector>

#include "messages/data_room/data_room.hpp"
#include "messages/dataset_sink/dataset_sink.hpp"
#include "zrc/data_science/shared/enclave_specification.hpp"
#include "zrc/data_science/v9/shared/node.hpp"

namespace zrc::data_science::v9::shared {

using Elements = std::vector<kelvo_data_room_api::proto::data_room::ConfigurationElement>;
using data_science::shared::EnclaveSpecificationContexts;

// Appends the elements of NODE to ELEMENTS. SPECIFICATIONS are the room's enclave specifications;
// NODES every node of the room or commit, NODE included. FORCE_SPARK_VALIDATION reaches table
// leaves only (a room passes its switch; a commit passes false). Throws error::CompileError.
//
// The node is read, not taken: callers that keep their nodes (a commit compile context) need no
// copy of it.
void add_node_configuration_elements(const NodeV9& node, Elements& elements,
                                     const EnclaveSpecificationContexts& specifications, const NodeTable& nodes,
                                     bool force_spark_validation);

// The sink input of a dataset sink: the main id of INPUT's node, its dataset name and the files
// kept. Throws error::CompileError "No node found for '<dependency>'".
kelvo_dataset_sink_worker_api::proto::dataset_sink::SinkInput try_into_sink_input_v9(
    const v6::shared::DatasetSinkInput& input, const NodeTable& nodes);

}  // namespace zrc::data_science::v9::shared
