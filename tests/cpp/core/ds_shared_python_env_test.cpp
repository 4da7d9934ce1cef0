#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <cstdio>
#include <string>
#include <vector>

#include "elements_messages.hpp"
#include "messages/container_worker/container_worker.hpp"
#include "messages/data_room/data_room.hpp"
#include "messages/static_content/static_content.hpp"
#include "zrc/data_science/v9_shape/env/env.hpp"

namespace dr = kelvo_data_room_api::proto::data_room;
namespace cc = kelvo_container_worker_api::proto::compute_container;
namespace sc = zrc::static_content_worker;
namespace env = zrc::data_science::v9_shape::env;
namespace w = zrc::wire;

namespace {

const env::Specification static_spec{"static-spec", 3};
const env::Specification python_spec{"python-spec", 7};

const dr::ComputeNodeBranch& branch_of(const dr::ConfigurationElement& element) {
    const auto& node = std::get<dr::ComputeNode>(element.element);
    EXPECT_EQ(node.node_name, element.id);
    EXPECT_FALSE(node.rate_limiting);
    return std::get<dr::ComputeNodeBranch>(node.node);
}

// The content of a static node, after checking what every static node of an environment shares.
std::string static_content(const dr::ConfigurationElement& element) {
    SCOPED_TRACE(element.id);
    const auto& branch = branch_of(element);
    EXPECT_EQ(branch.attestation_specification_id, "static-spec");
    EXPECT_EQ(branch.protocol, dr::ComputeNodeProtocol{3});
    EXPECT_EQ(branch.output_format, dr::ComputeNodeOutputFormat::Raw);
    EXPECT_TRUE(branch.dependencies.empty());
    const auto config = w::decode_length_delimited<sc::StaticContentWorkerConfiguration>(branch.config);
    const auto& content = std::get<sc::StaticContent>(config.configuration).content;
    return std::string(content.begin(), content.end());
}

// The image of a container node, after checking what both containers share.
cc::StaticImage container_image(const dr::ConfigurationElement& element, const std::vector<std::string>& dependencies) {
    SCOPED_TRACE(element.id);
    const auto& branch = branch_of(element);
    EXPECT_EQ(branch.attestation_specification_id, "python-spec");
    EXPECT_EQ(branch.protocol, dr::ComputeNodeProtocol{7});
    EXPECT_EQ(branch.output_format, dr::ComputeNodeOutputFormat::Zip);
    EXPECT_EQ(branch.dependencies, dependencies);
    const auto config = w::decode_length_delimited<cc::ContainerWorkerConfiguration>(branch.config);
    auto image = std::get<cc::StaticImage>(config.configuration);
    EXPECT_EQ(image.output_path, "/output");
    EXPECT_TRUE(image.enable_logs_on_error);
    EXPECT_TRUE(image.enable_logs_on_success);
    return image;
}

std::vector<std::string> ids(const std::vector<dr::ConfigurationElement>& elements) {
    std::vector<std::string> out;
    for (const auto& e : elements) out.push_back(e.id);
    return out;
}

std::string sha256_hex(std::string_view bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    std::string hex;
    for (unsigned char b : digest) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex;
}

TEST(PythonEnv, CreationNodes) {
    zrc::elements::Writer writer;
    writer.add({});  // what the list holds already stays
    env::add_python_env_creation("e", writer, "pandas==2.0\n", static_spec, python_spec);
    const auto elements = elements_test::messages_of(writer);
    ASSERT_EQ(ids(elements),
              (std::vector<std::string>{"", "e_env_creation_script", "e_env_requirements", "e_env_create", "e_env_report"}));
    EXPECT_EQ(elements[0], dr::ConfigurationElement{});

    EXPECT_EQ(static_content(elements[1]), env::env_creation_script());
    EXPECT_EQ(static_content(elements[2]), "pandas==2.0\n");

    const auto create = container_image(elements[3], {"e_env_creation_script", "e_env_requirements"});
    EXPECT_EQ(create.command, (std::vector<std::string>{"python", "/input/env_creation.py"}));
    EXPECT_EQ(create.mount_points, (std::vector<cc::MountPoint>{{"env_creation.py", "e_env_creation_script"},
                                                                 {"requirements.txt", "e_env_requirements"}}));
    EXPECT_EQ(create.proxy_configuration, cc::ProxyConfiguration{cc::AllowAll{}});

    const auto report = container_image(elements[4], {"e_env_create"});
    EXPECT_EQ(report.command,
              (std::vector<std::string>{"cp", "/input/custom_environment/report.json", "/output/report.json"}));
    EXPECT_EQ(report.mount_points, (std::vector<cc::MountPoint>{{"custom_environment", "e_env_create"}}));
    EXPECT_FALSE(report.proxy_configuration);

    for (const auto& image : {create, report}) {
        EXPECT_FALSE(image.minimum_container_memory_size);
        EXPECT_FALSE(image.extra_chunk_cache_size_to_available_memory_ratio);
    }
    EXPECT_EQ(env::get_env_report_id("e"), "e_env_report");
}

TEST(PythonEnv, ContainerSettingsReachBothContainers) {
    zrc::elements::Writer writer;
    env::add_python_env_creation("e", writer, "", static_spec, python_spec, 0u, 0.5f);
    const auto elements = elements_test::messages_of(writer);
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(static_content(elements[1]), "");  // an empty requirements text is still a node
    for (const auto* element : {&elements[2], &elements[3]}) {
        const auto deps = element == &elements[2] ? std::vector<std::string>{"e_env_creation_script", "e_env_requirements"}
                                                  : std::vector<std::string>{"e_env_create"};
        const auto image = container_image(*element, deps);
        EXPECT_EQ(image.minimum_container_memory_size, 0u);
        EXPECT_EQ(image.extra_chunk_cache_size_to_available_memory_ratio, 0.5f);
    }
}

TEST(PythonEnv, OperationsOnlyAppend) {
    zrc::elements::Writer writer;
    env::add_python_env_creation("e", writer, "x", static_spec, python_spec);
    env::add_python_env_creation("e", writer, "x", static_spec, python_spec);
    env::add_python_env_activation("e", writer, static_spec);
    env::add_python_env_activation("", writer, static_spec);
    const auto elements = elements_test::messages_of(writer);
    ASSERT_EQ(elements.size(), 10u);
    EXPECT_EQ(std::vector(elements.begin(), elements.begin() + 4), std::vector(elements.begin() + 4, elements.begin() + 8));
    EXPECT_EQ(elements[8].id, "e_env_activation_script");
    EXPECT_EQ(elements[9].id, "_env_activation_script");  // ids are the caller's text plus a suffix, unchecked
    EXPECT_EQ(static_content(elements[8]), env::env_activation_script());
}

TEST(PythonEnv, CommandMountsEnvironmentAndActivationScript) {
    struct Case {
        const char* environment;
        const char* activation;
        const char* script;
        std::vector<std::string> command;
        std::vector<cc::MountPoint> mounts;
    };
    const Case cases[] = {
        {"v", "v", "run_validation.py", {"bash", "/input/env_activation.sh", "/input/run_validation.py"},
         {{"custom_environment", "v_env_create"}, {"env_activation.sh", "v_env_activation_script"}}},
        {"e", "node", "code/my script.py", {"bash", "/input/env_activation.sh", "/input/code/my script.py"},
         {{"custom_environment", "e_env_create"}, {"env_activation.sh", "node_env_activation_script"}}},
    };
    for (const auto& c : cases) {
        std::vector<cc::MountPoint> mounts{{"data", "d"}};
        EXPECT_EQ(env::get_python_command(c.environment, c.activation, c.script, mounts), c.command);
        auto expected = c.mounts;
        expected.insert(expected.begin(), cc::MountPoint{"data", "d"});
        EXPECT_EQ(mounts, expected);
    }
}

// The scripts are node content: any change to their bytes changes every compiled room that uses
// them, so a change must come as a new version of the assets, never as an edit.
TEST(PythonEnv, ScriptsAreFrozen) {
    EXPECT_EQ(env::env_creation_script().size(), 2351u);
    EXPECT_EQ(env::env_activation_script().size(), 1362u);
    EXPECT_EQ(sha256_hex(env::env_creation_script()), "4a2df0791eba333442cdfd02fd4e52d6e0821589d3d252f01c92fc5770f0878c");
    EXPECT_EQ(sha256_hex(env::env_activation_script()), "7ae1b5f2355036fe600696e2c5487314fead01513b4780622c61b3a76b4dd472");
}

}  // namespace
