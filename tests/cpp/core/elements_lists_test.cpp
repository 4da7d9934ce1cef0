// The Python environment builders write to a writer exactly the engine's encoding of the messages
// they append to a vector, with and without the containers' resource settings.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "messages/data_room/data_room.hpp"
#include "wire/message.hpp"
#include "zrc/elements/elements.hpp"
#include "zrc/python_env/python_env.hpp"

namespace {

namespace dr = kelvo_data_room_api::proto::data_room;
namespace env = zrc::python_env;
using zrc::elements::Messages;
using zrc::elements::Writer;

zrc::wire::Bytes encoding(const Messages& elements) {
    zrc::wire::Bytes out;
    zrc::wire::encode_fields(dr::DataRoomConfiguration{elements}, out);
    return out;
}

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
        const dr::ConfigurationElement before{"leaf", dr::ComputeNode{"leaf", dr::ComputeNodeLeaf{true}, std::nullopt}};
        Messages elements{before};
        Writer writer;
        writer.add(before);
        const std::string from_messages = env::add_python_env_creation(c.environment, elements, "pandas==2.0\n",
                                                                       static_content, python, c.memory, c.ratio);
        const std::string from_writer = env::add_python_env_creation(c.environment, writer, "pandas==2.0\n",
                                                                     static_content, python, c.memory, c.ratio);
        env::add_python_env_activation(c.activation, elements, static_content);
        env::add_python_env_activation(c.activation, writer, static_content);
        EXPECT_EQ(from_writer, from_messages);
        EXPECT_EQ(writer.bytes(), encoding(elements));
        std::size_t hint = 0;
        EXPECT_TRUE(zrc::elements::contains(writer, c.activation + "_env_activation_script", hint));
        EXPECT_EQ(hint, 5u);
    }
}

}  // namespace
