#pragma once
// A small room for the V9 node compiler's tests: nodes given as JSON, the enclave specifications
// "spec" (protocol 7), "static" (3), "python" (5), and readers of what a compiled element holds.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "messages/container_worker/container_worker.hpp"
#include "messages/data_room/data_room.hpp"
#include "messages/static_content/static_content.hpp"
#include "wire/message.hpp"
#include "core/elements_messages.hpp"
#include "zrc/data_science/v9/version.hpp"
#include "zrc/error/error.hpp"

namespace ds_v9_test {

namespace dr = kelvo_data_room_api::proto::data_room;
namespace cc = kelvo_container_worker_api::proto::compute_container;
namespace v9 = zrc::data_science::v9_shape::shared;
using elements_test::messages_of;
// Compiled elements, decoded.
using Elements = std::vector<dr::ConfigurationElement>;

inline std::string raw_leaf(const std::string& id, const std::string& name) {
    return R"({"id":")" + id + R"(","name":")" + name + R"(","kind":{"leaf":{"isRequired":true,"kind":{"raw":{}}}}})";
}

// A table leaf of one column, validated by "python" (its static content named "static").
inline std::string table_leaf(const std::string& id, const std::string& name, const std::string& drop = "") {
    return R"({"id":")" + id + R"(","name":")" + name +
           R"(","kind":{"leaf":{"isRequired":false,"kind":{"table":{"columns":[{"name":"a","dataFormat":{"isNullable":false,"dataType":"string"},"validation":{"formatType":"STRING","allowNull":true}}],"validationNode":{"staticContentSpecificationId":"static","pythonSpecificationId":"python","validation":{"allowEmpty":false})" +
           drop + "}}}}}}";
}

// The same table leaf "T" with its static content specification named STATIC_ID.
inline std::string table_leaf_with_static(const std::string& id, const std::string& static_id) {
    std::string leaf = table_leaf(id, "T");
    const std::string from = R"("staticContentSpecificationId":"static")";
    return leaf.replace(leaf.find(from), from.size(), R"("staticContentSpecificationId":")" + static_id + R"(")");
}

inline std::string computation(const std::string& id, const std::string& name, const std::string& tag,
                               const std::string& record) {
    return R"({"id":")" + id + R"(","name":")" + name + R"(","kind":{"computation":{"kind":{")" + tag + R"(":)" + record +
           "}}}}";
}

inline std::string sql_node(const std::string& id, const std::string& name = "Q") {
    return computation(id, name, "sql", R"({"specificationId":"spec","statement":"S","dependencies":[]})");
}

struct Room {
    v9::EnclaveSpecificationContexts specifications{{"spec", {7}}, {"static", {3}}, {"python", {5}}};
    v9::NodeTable nodes;
    // The version whose node compiler compiles the room's nodes.
    const v9::NodeCompilerVersion* version = &zrc::data_science::v9::V9::node_compiler;

    // Adds the node of JSON to the room and returns its id.
    std::string add(const std::string& json) {
        auto node = zrc::json::from_str<v9::NodeV9>(json);
        std::string id = node.id;
        v9::add_to_node_table(nodes, std::move(node));
        return id;
    }

    // The elements of the room's node ID, compiled alone; a failure fails the test.
    Elements compile(std::string_view id, bool force_spark_validation = false) const {
        v9::Elements elements;
        v9::add_node_configuration_elements(*v9::find_node(nodes, id), elements, specifications, nodes,
                                            force_spark_validation, *version);
        return messages_of(elements);
    }

    // The failure's text, and the ids of the elements appended before it ("ok" when none).
    std::string error(std::string_view id) const {
        v9::Elements elements;
        try {
            v9::add_node_configuration_elements(*v9::find_node(nodes, id), elements, specifications, nodes, false, *version);
            return "ok";
        } catch (const zrc::error::CompileError& e) {
            std::string text = e.text();
            for (std::size_t i = 0; i < elements.size(); ++i) text += " | " + std::string(elements.id(i));
            return text;
        }
    }
};

inline std::vector<std::string> ids(const Elements& elements) {
    std::vector<std::string> result;
    for (const auto& e : elements) result.push_back(e.id);
    return result;
}

inline const dr::ComputeNode& node_of(const dr::ConfigurationElement& element) {
    return std::get<dr::ComputeNode>(element.element);
}

inline const dr::ComputeNodeBranch& branch_of(const dr::ConfigurationElement& element) {
    return std::get<dr::ComputeNodeBranch>(node_of(element).node);
}

// The worker configuration of a branch, decoded from its length-delimited bytes.
template <class M>
M config_of(const dr::ConfigurationElement& element) {
    return zrc::wire::decode_length_delimited<M>(branch_of(element).config);
}

inline cc::StaticImage image_of(const dr::ConfigurationElement& element) {
    return std::get<cc::StaticImage>(config_of<cc::ContainerWorkerConfiguration>(element).configuration);
}

// The content of a static content node.
inline std::string content_of(const dr::ConfigurationElement& element) {
    const auto config = config_of<zrc::static_content_worker::StaticContentWorkerConfiguration>(element);
    const auto& bytes = std::get<zrc::static_content_worker::StaticContent>(config.configuration).content;
    return {bytes.begin(), bytes.end()};
}

inline std::vector<std::pair<std::string, std::string>> mounts_of(const cc::StaticImage& image) {
    std::vector<std::pair<std::string, std::string>> result;
    for (const auto& m : image.mount_points) result.emplace_back(m.path, m.dependency);
    return result;
}

// A branch's name, specification and protocol as one text: "name spec@7 raw|zip".
inline std::string frame_of(const dr::ConfigurationElement& element) {
    const auto& branch = branch_of(element);
    return node_of(element).node_name + " " + branch.attestation_specification_id + "@" +
           std::to_string(branch.protocol ? branch.protocol->version : 0) +
           (branch.output_format == dr::ComputeNodeOutputFormat::Zip ? " zip" : " raw");
}

using Strings = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

}  // namespace ds_v9_test
