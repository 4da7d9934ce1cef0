// The validation containers' configuration, written as bytes, against the wire engine's encoding
// of the same message: every field, empty texts, and lengths that take more than one varint byte.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "messages/container_worker/container_worker.hpp"
#include "zrc/validation/container.hpp"

namespace {

namespace cc = kelvo_container_worker_api::proto::compute_container;
namespace val = zrc::validation;
namespace w = zrc::wire;

TEST(ValidationContainer, BytesAreTheEnginesEncodingOfTheImage) {
    const std::string long_word(200, 'w');    // a two-byte length
    const std::string long_node(20000, 'n');  // three bytes, and the image's own length too
    struct Case {
        const char* name;
        std::vector<std::string_view> command;
        std::vector<val::Mount> mounts;
        bool logs_on_success;
    };
    const Case cases[] = {
        {"nothing to run", {}, {}, false},
        {"logs on success", {"sh", "-c", "cp a b"}, {{"upstream", "t_validation"}}, true},
        {"empty words stay in the command", {"", "x", ""}, {{"p", "d"}}, false},
        {"empty path or node are left out of a mount", {"python"}, {{"", "d"}, {"p", ""}, {"", ""}}, true},
        {"long texts", {long_word, "b"}, {{long_word, long_node}, {"p", "d"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cc::StaticImage image{
            .command = std::vector<std::string>(c.command.begin(), c.command.end()),
            .output_path = "/output",
            .enable_logs_on_error = true,
            .enable_logs_on_success = c.logs_on_success,
        };
        for (const val::Mount& m : c.mounts)
            image.mount_points.push_back({std::string(m.path), std::string(m.dependency)});
        EXPECT_EQ(val::encode_container_configuration(c.command, c.mounts, c.logs_on_success),
                  w::encode_length_delimited(cc::ContainerWorkerConfiguration{std::move(image)}));
    }
}

}  // namespace
