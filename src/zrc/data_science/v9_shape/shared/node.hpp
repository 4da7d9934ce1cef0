#pragma once
// Node model V9: one node of a data science room, a leaf that receives a participant's data or a
// computation of one of twelve kinds. Rooms of every version from v9 on hold their nodes in this
// model, so its JSON form is binding for all of them.
//
// Reading checks the JSON shape only: empty ids, repeated ids and references to nodes or enclave
// specifications that do not exist are left to the node compiler.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "json/json.hpp"
#include "zrc/data_science/shared/matching_node.hpp"
#include "zrc/data_science/shared/node_v2_parts.hpp"
#include "zrc/data_science/shared/node_v6_parts.hpp"
#include "zrc/data_science/shared/s3_sink_node.hpp"
#include "zrc/data_science/shared/scripting_node.hpp"
#include "zrc/data_science/shared/sql_node.hpp"
#include "zrc/data_science/shared/synthetic_data_node.hpp"

namespace zrc::data_science::shared {
struct NodeV2;  // zrc/data_science/shared/node_v2.hpp
struct NodeV6;  // zrc/data_science/shared/node_v6.hpp
}  // namespace zrc::data_science::shared

namespace zrc::data_science::v9_shape::shared {

using data_science::shared::AwsConfig;
using data_science::shared::ExportNodeDependency;
using data_science::shared::Script;

// ---- scripting ---------------------------------------------------------------------------------

// Python runs the script in the custom environment of the environment node named here, if any.
struct PythonOptions {
    std::optional<std::string> customVirtualEnvironmentId;  // always written, null when absent
    bool operator==(const PythonOptions&) const = default;
};
ZRC_JSON_TYPE(PythonOptions);

namespace scripting_language {
struct R {
    bool operator==(const R&) const = default;
};
}  // namespace scripting_language

// {"python": PythonOptions} or "r" (also read from {"r": null}).
struct ScriptingLanguageV9 : std::variant<PythonOptions, scripting_language::R> {
    using variant::variant;
};
ZRC_JSON_TYPE(ScriptingLanguageV9);

// A Python or R script run by a container worker.
using ScriptingComputationNodeV9 = data_science::shared::ScriptingComputationNodeOf<ScriptingLanguageV9>;
ZRC_JSON_TYPE(ScriptingComputationNodeV9);

// ---- environment -------------------------------------------------------------------------------

// A Python virtual environment built from a requirements text. The two container settings are
// left out of the written form when absent.
struct PythonEnvironmentComputationNode {
    std::string staticContentSpecificationId;
    std::string scriptingSpecificationId;
    std::string requirementsTxtContent;
    std::optional<std::uint64_t> minimumContainerMemorySize;
    std::optional<float> extraChunkCacheSizeToAvailableMemoryRatio;
    bool operator==(const PythonEnvironmentComputationNode&) const = default;
};
ZRC_JSON_TYPE(PythonEnvironmentComputationNode);

// {"python": PythonEnvironmentComputationNode}; Python is the only kind so far.
struct EnvironmentComputationNodeKind : std::variant<PythonEnvironmentComputationNode> {
    using variant::variant;
};
ZRC_JSON_TYPE(EnvironmentComputationNodeKind);

struct EnvironmentComputationNode {
    EnvironmentComputationNodeKind kind;
    bool operator==(const EnvironmentComputationNode&) const = default;
};
ZRC_JSON_TYPE(EnvironmentComputationNode);

// ---- connectors --------------------------------------------------------------------------------

// An object in a Google Cloud Storage bucket. An absent object key is written as null.
struct GcsConfig {
    std::optional<std::string> objectKey;
    std::string bucket;
    bool operator==(const GcsConfig&) const = default;
};
ZRC_JSON_TYPE(GcsConfig);

struct SnowflakeConfig {
    std::string warehouseName;
    std::string databaseName;
    std::string schemaName;
    std::string tableName;
    std::string stageName;
    bool operator==(const SnowflakeConfig&) const = default;
};
ZRC_JSON_TYPE(SnowflakeConfig);

namespace connector {
// Azure blob storage; the credentials say where. JSON {"azure": []}.
struct Azure {
    bool operator==(const Azure&) const = default;
};
}  // namespace connector

// The store an import reads from: {"aws": …}, {"azure": []}, {"gcs": …} or {"snowflake": …}.
struct ImportConnectorKind : std::variant<AwsConfig, connector::Azure, GcsConfig, SnowflakeConfig> {
    using variant::variant;
};
ZRC_JSON_TYPE(ImportConnectorKind);

// The store an export writes to: {"aws": …}, {"azure": []} or {"gcs": …}.
struct ExportConnectorKind : std::variant<AwsConfig, connector::Azure, GcsConfig> {
    using variant::variant;
};
ZRC_JSON_TYPE(ExportConnectorKind);

namespace credentials_dependency {
// The worker's own credentials: no node of the room supplies them.
struct VirudevDsp {
    bool operator==(const VirudevDsp&) const = default;
};
}  // namespace credentials_dependency

// {"user": node id} or "virudevDsp" (also read from {"virudevDsp": null}).
struct CredentialsDependencyV9 : std::variant<std::string, credentials_dependency::VirudevDsp> {
    using variant::variant;
};
ZRC_JSON_TYPE(CredentialsDependencyV9);

// Brings an object of an outside store into the room; the credentials are the result of node
// `credentialsDependency` (a plain node id, unlike an export's).
struct ImportConnectorNodeV9 {
    ImportConnectorKind kind;
    std::string credentialsDependency;
    std::string specificationId;
    bool operator==(const ImportConnectorNodeV9&) const = default;
};
ZRC_JSON_TYPE(ImportConnectorNodeV9);

// Sends the result of node `dependency.name` to an outside store.
struct ExportConnectorNodeV9 {
    ExportConnectorKind kind;
    CredentialsDependencyV9 credentialsDependency;
    std::string specificationId;
    ExportNodeDependency dependency;
    bool operator==(const ExportConnectorNodeV9&) const = default;
};
ZRC_JSON_TYPE(ExportConnectorNodeV9);

// ---- the node ----------------------------------------------------------------------------------

// One record per kind, in the order of the JSON tags (the order unknown-tag errors list them in).
struct ComputationNodeKindV9
    : std::variant<data_science::shared::SqlComputationNode, data_science::shared::SqliteComputationNode, ScriptingComputationNodeV9,
                   data_science::shared::SyntheticDataComputationNode, data_science::shared::S3SinkComputationNode,
                   data_science::shared::MatchingComputationNode, data_science::shared::PostComputationNode,
                   data_science::shared::PreviewComputationNode, ImportConnectorNodeV9, ExportConnectorNodeV9,
                   data_science::shared::DatasetSinkComputationNode, EnvironmentComputationNode> {
    using variant::variant;
    enum Member : std::size_t {
        Sql,
        Sqlite,
        Scripting,
        SyntheticData,
        S3Sink,
        Match,
        Post,
        Preview,
        ImportConnector,
        ExportConnector,
        DatasetSink,
        Environment,
    };
};
ZRC_JSON_TYPE(ComputationNodeKindV9);

struct ComputationNodeV9 {
    ComputationNodeKindV9 kind;
    bool operator==(const ComputationNodeV9&) const = default;
};
ZRC_JSON_TYPE(ComputationNodeV9);

// {"leaf": LeafNodeV2} or {"computation": {"kind": {tag: record}}}.
struct NodeKindV9 : std::variant<data_science::shared::LeafNodeV2, ComputationNodeV9> {
    using variant::variant;
    enum Member : std::size_t { Leaf, Computation };
};
ZRC_JSON_TYPE(NodeKindV9);

struct NodeV9 {
    std::string id;    // how other nodes, permissions and commits name the node
    std::string name;  // how containers see the node's result (its mount path)
    NodeKindV9 kind;
    bool operator==(const NodeV9&) const = default;

    // The node of a v6 to v8 room as it is kept from v9 on: the same id, name and records, but a
    // Python script runs in no custom environment, an import keeps its plain credentials node id
    // and an export takes its credentials from that node as a user's. A post node stays a post node.
    static NodeV9 from_node_v6(data_science::shared::NodeV6&& node);
    // The node of a v4 or v5 room: the node from_node_v6 makes of the V6 node its upgrade makes
    // of it, its records moved once rather than through a V6 node.
    static NodeV9 from_node_v2(data_science::shared::NodeV2&& node);
};
ZRC_JSON_TYPE(NodeV9);

// A room's nodes, read as any list is, but into room for as many nodes as the last list of them
// this thread read: rooms read one after another are alike, and a list of records this large
// that grows by doubling moves every node it holds at each step.
void json_read(json::Source& source, std::vector<NodeV9>& nodes);

// The computation record of NODE when it is of kind I, or null.
template <ComputationNodeKindV9::Member I>
const std::variant_alternative_t<I, ComputationNodeKindV9::variant>* computation_of(const NodeV9& node) {
    const auto* computation = std::get_if<ComputationNodeV9>(&node.kind);
    return computation ? std::get_if<I>(&computation->kind) : nullptr;
}

// ---- the node table ----------------------------------------------------------------------------

// The hash of an id: its eight-byte words folded by multiplication, the last one overlapping the
// word before, then every bit spread over the low ones that a table's index takes (a
// multiplication moves a byte's change only upwards). Ids are short and looked up several times
// per node compiled: a library hash's call costs more than hashing them, and so does a call of
// this one.
[[gnu::always_inline]] inline std::uint64_t hash_text(std::string_view text) noexcept {
    constexpr std::uint64_t factor = 0x9E3779B97F4A7C15;  // odd: 2^64 divided by the golden ratio
    std::uint64_t h = text.size();
    const auto mix = [&h](std::uint64_t word) {
        h = (h ^ word) * factor;
        h ^= h >> 32;
    };
    const auto load = [](const char* p, auto word) {
        std::memcpy(&word, p, sizeof word);
        return std::uint64_t{word};
    };
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) mix(load(p + i, std::uint64_t{}));
        mix(load(p + n - 8, std::uint64_t{}));
    } else if (n >= 4) {
        mix(load(p, std::uint32_t{}) | load(p + n - 4, std::uint32_t{}) << 32);
    } else if (n > 0) {
        mix(std::uint64_t{static_cast<unsigned char>(p[0])} | std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8 |
            std::uint64_t{static_cast<unsigned char>(p[n - 1])} << 16);
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCD;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53;
    return h ^ (h >> 33);
}

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return hash_text(text); }
};

// Every node of a room (for a commit: every node its context knows, the new one included) by id.
// Nodes are immutable once in the table and shared with its copies and with the lists they came
// from, so that building a table or copying a commit compile context costs pointers, not node
// content. Serves look-ups only: never iterated for output.
//
// The index is one flat array probed linearly from each id's hash, kept at most half full: a room
// looks a node up several times per node it compiles, and a map allocating an entry per node
// costs more than the look-ups themselves. Nodes are never removed, only replaced.
class NodeTable {
public:
    // An entry as a map would yield it: find() gives a pointer to one, or end().
    using Entry = std::pair<std::string_view, const NodeV9*>;

    // Adds every node of NODES in list order (a later duplicate id wins), sharing the list, with
    // room for ADDED nodes more: a table that grows rehashes every id it holds.
    void add_all(std::shared_ptr<const std::vector<NodeV9>> nodes, std::size_t added = 0);
    // Adds NODE, and returns it as the table keeps it; a node with the same id is replaced.
    const NodeV9& add(NodeV9 node);

    const Entry* find(std::string_view id) const;
    const Entry* end() const { return nullptr; }

private:
    // An entry and its id's hash: probes compare hashes first, and a table grows without hashing
    // its ids again.
    struct Slot {
        Entry entry;
        std::uint64_t hash = 0;
    };
    void put(const NodeV9& node, std::uint64_t hash);
    void grow_for(std::size_t count);  // room for COUNT entries in all

    std::vector<Slot> slots_;  // a power of two in size, or empty; an empty slot has no node
    std::size_t size_ = 0;
    std::vector<std::shared_ptr<const void>> owners_;  // keys and nodes live in what they keep
    // Where add() puts nodes: a block with room for several, so that adding one seldom allocates.
    // It never grows past its room, so its nodes stay put; it is one of owners_.
    std::shared_ptr<std::vector<NodeV9>> added_;
    std::size_t room_ = 0;  // the nodes the next block of added_ makes room for
};

// Adds NODE under its id, and returns it as the table keeps it; a later node with the same id
// replaces the earlier one.
const NodeV9& add_to_node_table(NodeTable& table, NodeV9 node);

// The table of NODES, shared in list order (a later duplicate id wins), with room for ADDED nodes
// more (a room's commits add one each).
NodeTable make_node_table(std::shared_ptr<const std::vector<NodeV9>> nodes, std::size_t added = 0);

// The node with ID, or null. Inline: a room looks up some thousands, each a few tens of
// instructions.
inline const NodeV9* find_node(const NodeTable& table, std::string_view id) {
    const auto it = table.find(id);
    return it == table.end() ? nullptr : it->second;
}

}  // namespace zrc::data_science::v9_shape::shared
