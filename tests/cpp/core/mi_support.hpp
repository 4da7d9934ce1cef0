#pragma once
// Media insights rooms for the tests: a computation record given as members (member -> JSON
// text) over a default one, room documents of a version and features, and readers of what a
// compiled room holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "messages/container_worker/container_worker.hpp"
#include "messages/data_room/data_room.hpp"
#include "messages/static_content/static_content.hpp"
#include "wire/message.hpp"
#include "zrc/error/error.hpp"
#include "zrc/media_insights/data_room/data_room.hpp"

namespace mi_test {

namespace dr = kelvo_data_room_api::proto::data_room;
namespace cc = kelvo_container_worker_api::proto::compute_container;
namespace mi = zrc::media_insights::data_room;

using Members = std::map<std::string, std::string>;

// The participants, matching id format and enclave material that every media room record
// carries ("AA==" is a length-delimited empty attestation specification).
inline Members participants() {
    return {
        {"id", R"("room-id")"},
        {"name", R"("Room")"},
        {"mainPublisherEmail", R"("pub@p")"},
        {"mainAdvertiserEmail", R"("adv@a")"},
        {"publisherEmails", R"(["pub@p"])"},
        {"advertiserEmails", R"(["adv@a"])"},
        {"observerEmails", R"(["obs@o"])"},
        {"agencyEmails", R"(["agency@g"])"},
        {"matchingIdFormat", R"("EMAIL")"},
        {"authenticationRootCertificatePem", R"("PEM")"},
        {"driverEnclaveSpecification", R"({"id":"driver","attestationProtoBase64":"AA==","workerProtocol":3})"},
        {"pythonEnclaveSpecification", R"({"id":"python","attestationProtoBase64":"AA==","workerProtocol":5})"},
    };
}

inline Members compute_members(std::string_view version) {
    Members m = participants();
    if (version >= "v2") m["dataPartnerEmails"] = R"(["dp@d"])";
    return m;
}

// The members of a creation payload of VERSION, every switch off and every optional member left out.
inline Members create_members(std::string_view version) {
    Members m = compute_members("v0");
    m.erase("matchingIdFormat");
    m["matchingIdFormat"] = R"("STRING")";
    for (const char* s : {"enableDebugMode", "enableInsights", "enableLookalike", "enableRetargeting"}) m[s] = "false";
    if (version != "v0") m["hideAbsoluteValuesFromInsights"] = "false";
    if (version >= "v2") m["enableDataPartner"] = "false";
    if (version >= "v3") m["enableExclusionTargeting"] = "false";
    return m;
}

inline Members with(Members members, const Members& overrides) {
    for (const auto& [key, value] : overrides) {
        if (value.empty()) {
            members.erase(key);
        } else {
            members[key] = value;
        }
    }
    return members;
}

inline std::string object(const Members& members) {
    std::string out = "{";
    for (const auto& [key, value] : members) {
        if (out.size() > 1) out += ",";
        out += "\"" + key + "\":" + value;
    }
    return out + "}";
}

inline std::string features_json(const std::vector<std::string>& features) {
    std::string out = "[";
    for (const auto& f : features) out += (out.size() > 1 ? ",\"" : "\"") + f + "\"";
    return out + "]";
}

// The room document of VERSION's computation: the default record, OVERRIDES replacing or adding
// members (an empty text removes one).
inline std::string room(std::string_view version, const std::vector<std::string>& features = {},
                        const Members& overrides = {}) {
    const Members members = with(compute_members(version), overrides);
    return R"({"v0":{"features":)" + features_json(features) +
           R"(,"consumes":{"optional":[],"required":null},"compute":{")" + std::string(version) + "\":" +
           object(members) + "}}}";
}

// The text F fails with, a compile or a reader error, or "ok".
template <class F>
std::string error_of(F&& f) {
    try {
        f();
    } catch (const zrc::error::CompileError& e) {
        return e.text();
    } catch (const zrc::json::Error& e) {
        return e.text();
    }
    return "ok";
}

inline std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The containers every room has, in their order.
inline const std::vector<std::string> ALWAYS_CONTAINERS = {
    "ingest_demographics", "ingest_segments", "ingest_embeddings", "ingest_audiences",
    "ingest_matching", "compute_relevant_users", "overlap_basic", "compute_overlap_statistics"};

inline dr::DataRoom compile(const std::string& document) {
    return mi::compile(mi::MediaInsightsDav::from_json(document));
}

// The compile error of DOCUMENT, or "ok".
inline std::string compile_error(const std::string& document) {
    try {
        compile(document);
    } catch (const zrc::error::CompileError& e) {
        return e.text();
    }
    return "ok";
}

inline const std::vector<dr::ConfigurationElement>& elements(const dr::DataRoom& room) {
    return room.initial_configuration->elements;
}

inline std::vector<std::string> ids(const dr::DataRoom& room) {
    std::vector<std::string> out;
    for (const auto& e : elements(room)) out.push_back(e.id);
    return out;
}

inline const dr::ConfigurationElement& element(const dr::DataRoom& room, std::string_view id) {
    const auto& all = elements(room);
    const auto it = std::ranges::find(all, id, &dr::ConfigurationElement::id);
    if (it == all.end()) throw std::runtime_error("no element " + std::string(id));
    return *it;
}

inline const dr::ComputeNode& node(const dr::DataRoom& room, std::string_view id) {
    return std::get<dr::ComputeNode>(element(room, id).element);
}

inline const dr::ComputeNodeBranch& branch(const dr::DataRoom& room, std::string_view id) {
    return std::get<dr::ComputeNodeBranch>(node(room, id).node);
}

// The container configuration of a container node.
inline cc::StaticImage image(const dr::DataRoom& room, std::string_view id) {
    auto config = zrc::wire::decode_length_delimited<cc::ContainerWorkerConfiguration>(branch(room, id).config);
    return std::get<cc::StaticImage>(config.configuration);
}

// The content of a static node.
inline std::string content(const dr::DataRoom& room, std::string_view id) {
    namespace sc = zrc::static_content_worker;
    auto config = zrc::wire::decode_length_delimited<sc::StaticContentWorkerConfiguration>(branch(room, id).config);
    const auto& bytes = std::get<sc::StaticContent>(config.configuration).content;
    return std::string(bytes.begin(), bytes.end());
}

// A container's mount points as "path<-node".
inline std::vector<std::string> mounts(const dr::DataRoom& room, std::string_view id) {
    std::vector<std::string> out;
    for (const auto& m : image(room, id).mount_points) {
        out.push_back(m.path == m.dependency ? m.path : m.path + "<-" + m.dependency);
    }
    return out;
}

// The ids of the room's containers that run a Python script, in order.
inline std::vector<std::string> python_containers(const dr::DataRoom& room) {
    std::vector<std::string> out;
    for (const auto& e : elements(room)) {
        const auto* n = std::get_if<dr::ComputeNode>(&e.element);
        if (!n || !std::holds_alternative<dr::ComputeNodeBranch>(n->node)) continue;
        const auto& b = std::get<dr::ComputeNodeBranch>(n->node);
        if (b.output_format != dr::ComputeNodeOutputFormat::Zip) continue;
        const auto config = zrc::wire::decode_length_delimited<cc::ContainerWorkerConfiguration>(b.config);
        if (std::get<cc::StaticImage>(config.configuration).command.at(0) == "python3") out.push_back(e.id);
    }
    return out;
}

inline std::string describe(const dr::Permission& p) {
    return std::visit(
        []<class K>(const K& k) -> std::string {
            if constexpr (std::is_same_v<K, dr::ExecuteComputePermission>) return "Exec " + k.compute_node_id;
            if constexpr (std::is_same_v<K, dr::RetrieveComputeResultPermission>) return "Retrieve " + k.compute_node_id;
            if constexpr (std::is_same_v<K, dr::LeafCrudPermission>) return "LeafCrud " + k.leaf_node_id;
            if constexpr (std::is_same_v<K, dr::RetrieveDataRoomPermission>) return "RetrieveDataRoom";
            if constexpr (std::is_same_v<K, dr::RetrievePublishedDatasetsPermission>) return "RetrievePublishedDatasets";
            if constexpr (std::is_same_v<K, dr::UpdateDataRoomStatusPermission>) return "UpdateDataRoomStatus";
            if constexpr (std::is_same_v<K, dr::RetrieveAuditLogPermission>) return "RetrieveAuditLog";
            if constexpr (std::is_same_v<K, dr::ExecuteDevelopmentComputePermission>) return "ExecuteDevelopmentCompute";
            return "other";
        },
        p.permission);
}

// The permissions of the user permission element ID, described.
inline std::vector<std::string> permissions(const dr::DataRoom& room, std::string_view id) {
    std::vector<std::string> out;
    for (const auto& p : std::get<dr::UserPermission>(element(room, id).element).permissions) out.push_back(describe(p));
    return out;
}

}  // namespace mi_test
