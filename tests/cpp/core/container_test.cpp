// The containers' configuration, written as bytes, against the wire engine's encoding of the same
// message: every field, empty texts, resources of zero, and lengths that take more than one varint
// byte.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "messages/container_worker/container_worker.hpp"
#include "zrc/container/container.hpp"

namespace {

namespace cc = kelvo_container_worker_api::proto::compute_container;
namespace con = zrc::container;
namespace w = zrc::wire;

TEST(Container, BytesAreTheEnginesEncodingOfTheImage) {
    const std::string long_word(200, 'w');    // a two-byte length
    const std::string long_node(20000, 'n');  // three bytes, and the image's own length too
    const con::ContainerSettings logs_on_success{.logs_on_success = true};
    const con::ContainerSettings resources{.logs_on_error = false,
                                           .minimum_memory_size = 2147483648,
                                           .extra_chunk_cache_size_to_available_memory_ratio = 1.0F,
                                           .allow_all_requests = true};
    const con::ContainerSettings zero_resources{.minimum_memory_size = 0,
                                                .extra_chunk_cache_size_to_available_memory_ratio = 0.0F};
    struct Case {
        const char* name;
        std::vector<std::string_view> command;
        std::vector<con::Mount> mounts;
        con::ContainerSettings settings;
    };
    const Case cases[] = {
        {"nothing to run", {}, {}, {}},
        {"logs on success", {"sh", "-c", "cp a b"}, {{"upstream", "t_validation"}}, logs_on_success},
        {"empty words stay in the command", {"", "x", ""}, {{"p", "d"}}, {}},
        {"empty path or node are left out of a mount", {"python"}, {{"", "d"}, {"p", ""}, {"", ""}}, logs_on_success},
        {"long texts", {long_word, "b"}, {{long_word, long_node}, {"p", "d"}}, {}},
        {"resources and network, no logs", {"python3", "/input/run.py"}, {{"run.py", "s"}}, resources},
        {"resources that are zero are still given", {"x"}, {}, zero_resources},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cc::StaticImage image{
            .command = std::vector<std::string>(c.command.begin(), c.command.end()),
            .output_path = "/output",
            .enable_logs_on_error = c.settings.logs_on_error,
            .enable_logs_on_success = c.settings.logs_on_success,
            .minimum_container_memory_size = c.settings.minimum_memory_size,
            .extra_chunk_cache_size_to_available_memory_ratio =
                c.settings.extra_chunk_cache_size_to_available_memory_ratio,
        };
        if (c.settings.allow_all_requests) image.proxy_configuration = cc::ProxyConfiguration{cc::AllowAll{}};
        for (const con::Mount& m : c.mounts)
            image.mount_points.push_back({std::string(m.path), std::string(m.dependency)});
        EXPECT_EQ(con::encode_container_configuration(c.command, c.mounts, c.settings),
                  w::encode_length_delimited(cc::ContainerWorkerConfiguration{std::move(image)}));
    }
}

}  // namespace
