#pragma once
// The compile state of a data lab computation and the builders its room is made of: the
// attestation specifications, leaves, static nodes, the statistics container, the
// authentication method and the publisher's one user permission. Elements are only appended,
// so the order of the calls is the order of the room's configuration, and each is written
// straight to its encoding as it comes (the media rooms' Room and elements::Writer). Every
// computation version compiles through one Compiler (vN::DatLabComputeCompilerVN names it).
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "messages/container_worker/container_worker.hpp"
#include "messages/data_room/data_room.hpp"
#include "wire/message.hpp"
#include "zrc/data_lab/shared/records.hpp"
#include "zrc/elements/writer.hpp"
#include "zrc/feature/requirement.hpp"
#include "zrc/media/compiler.hpp"
#include "zrc/media/room.hpp"

namespace zrc::data_lab::shared {

namespace dr = kelvo_data_room_api::proto::data_room;
namespace cc = kelvo_container_worker_api::proto::compute_container;

// The names of a document's features; a compiler only asks whether a name is there. It borrows
// the document's texts for one compilation.
using FeatureSet = std::unordered_set<std::string_view>;
FeatureSet feature_set(const std::vector<std::string>& features);

// The permissions that name a node (one constructor for every room kind).
namespace P = media::P;

// A compiled room: its encoding, or the data room message where one is read.
using Room = media::Room;

// Node ids every version uses.
namespace node {
inline constexpr std::string_view ARCHIVE = "zt_media_dav";
inline constexpr std::string_view STATISTICS_SCRIPT = "publisher_data_statistics_script";
inline constexpr std::string_view CONFIG = "data_lab_config";
inline constexpr std::string_view STATISTICS = "publisher_data_statistics";
inline constexpr std::string_view AUTHENTICATION_METHOD = "authentication_method";
}  // namespace node

class Compiler {
public:
    Compiler(const ComputeFields& compute, FeatureSet features, const feature::Requirements& provides);

    std::string driver_attestation_id;  // "attestation_specification-" + the driver enclave's id
    std::string python_attestation_id;
    // The publisher's permissions in the order added, encoded as its user permission holds them.
    wire::Bytes permissions;
    // The room's configuration so far: the gap for the room's head (Room::gap_for), then the
    // elements' fields. The validation and Python environment builders write here too.
    elements::Writer elements;
    const ComputeFields& compute;
    FeatureSet features;
    const feature::Requirements& provides;
    std::uint32_t driver_worker_protocol;
    std::uint32_t python_worker_protocol;

    bool has_feature(std::string_view name) const { return features.contains(name); }
    // Whether the lab provides FLAG as a dataset (DATASET details), optional or required.
    bool provides_dataset(std::string_view flag) const;

    // The publisher may manage the data of LEAF and run the leaf.
    void allow_leaf(std::string_view leaf);
    // The publisher may run each of NODES and retrieve its result.
    void allow_compute(std::initializer_list<std::string_view> nodes);
    // The publisher may update the room's status, retrieve the room and its audit log.
    void allow_room();
    // The elements of the two enclaves' attestation specifications, the driver's first. Throws
    // CompileError when one does not decode; the Python one is then not looked at.
    void add_attestation_specifications();
    // A leaf the publisher must upload.
    void add_leaf(std::string_view name);
    // A node that holds CONTENT, served by the driver enclave.
    void add_static_node(std::string_view name, std::string_view content);
    // The same holding the embedded file ASSET.
    void add_asset_node(std::string_view name, std::string_view asset);
    // A Python container run by the Python enclave: "python3 /input/<script>", output "/output",
    // logs on error and on success.
    void add_container_node(std::string_view name, std::string_view script_path, std::vector<cc::MountPoint> mounts,
                            std::span<const std::string> dependencies);
    // A container of the Python enclave running IMAGE, its output zipped.
    void add_container(std::string_view name, cc::StaticImage image, std::span<const std::string> dependencies);
    // "authentication_method": the root certificate of the computation.
    void add_authentication_method();
    // The room: the elements and, last, the publisher's user permission.
    Room finish() &&;

private:
    void add_static_branch(std::string_view name, std::span<const std::uint8_t> config);

    dr::DataRoom room_;  // the room's own fields
    std::size_t gap_;    // Room::gap_for(room_)
};

}  // namespace zrc::data_lab::shared
