// The Python environment builders write the engine's encoding of their elements, with and without
// the containers' resource settings, and the writer finds what they wrote.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "elements_messages.hpp"
#include "messages/container_worker/container_worker.hpp"
#include "messages/data_room/data_room.hpp"
#include "wire/message.hpp"
#include "zrc/elements/writer.hpp"
#include "zrc/python_env/python_env.hpp"

namespace {

namespace dr = kelvo_data_room_api::proto::data_room;
namespace cc = kelvo_container_worker_api::proto::compute_container;
namespace env = zrc::python_env;
using zrc::elements::Writer;

TEST(ElementLists, PythonEnvironmentWritesTheEncodingOfItsMessages) {
    const env::Specification static_content{"static-spec", 3};
    const env::Specification python{"python-spec", 300};  // a protocol of two varint bytes
    const struct {
        const char* label;
        std::string environment;
        std::string activation;
        std::optional<std::uint64_t> memory;
        std::optional<float> ratio;
    } cases[] = {
        {"worker defaults", "env", "env", std::nullopt, std::nullopt},
        {"memory and cache ratio", "__shared_env", "node", 2147483648, 1.0F},
        {"memory only", "e", "", 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // An element before the environment's, as in a room that has other nodes.
        Writer writer;
        writer.add({"leaf", dr::ComputeNode{"leaf", dr::ComputeNodeLeaf{true}, std::nullopt}});
        env::add_python_env_creation(c.environment, writer, "pandas==2.0\n", static_content, python, c.memory, c.ratio);
        env::add_python_env_activation(c.activation, writer, static_content);
        EXPECT_EQ(writer.bytes(), elements_test::engine_encoding(writer));

        const auto elements = elements_test::messages_of(writer);
        std::vector<std::string> ids;
        for (const auto& e : elements) ids.push_back(e.id);
        EXPECT_EQ(ids, (std::vector<std::string>{"leaf", c.environment + "_env_creation_script",
                                                 c.environment + "_env_requirements", c.environment + "_env_create",
                                                 c.environment + "_env_report",
                                                 c.activation + "_env_activation_script"}));
        // The installing container gets the settings and the package index; the report neither.
        for (const std::size_t i : {std::size_t{3}, std::size_t{4}}) {
            const auto& branch = std::get<dr::ComputeNodeBranch>(std::get<dr::ComputeNode>(elements[i].element).node);
            EXPECT_EQ(branch.protocol, dr::ComputeNodeProtocol{300});
            const auto image = std::get<cc::StaticImage>(
                zrc::wire::decode_length_delimited<cc::ContainerWorkerConfiguration>(branch.config).configuration);
            EXPECT_EQ(image.minimum_container_memory_size, c.memory);
            EXPECT_EQ(image.extra_chunk_cache_size_to_available_memory_ratio, c.ratio);
            EXPECT_EQ(image.proxy_configuration.has_value(), i == 3);
        }
        std::size_t hint = 0;
        EXPECT_TRUE(writer.contains(c.activation + "_env_activation_script", hint));
        EXPECT_EQ(hint, 5u);
    }
}

}  // namespace
