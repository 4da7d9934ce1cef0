#include <gtest/gtest.h>

#include "messages/container_worker/container_worker.hpp"
#include "wire/support.hpp"

namespace cc = kelvo_container_worker_api::proto::compute_container;
namespace w = zrc::wire;
using wire_test::bytes;
using wire_test::concat;
using wire_test::expect_encoding;

namespace {

// The encoding of the static image alone, inside its case.
w::Bytes image_body(const cc::StaticImage& image) {
    w::Bytes out;
    w::encode_fields(image, out);
    return out;
}

TEST(ContainerWorkerConfiguration, StaticImageInItsCase) {
    EXPECT_EQ(w::encode_length_delimited(cc::ContainerWorkerConfiguration{}), bytes({0x00}));

    cc::StaticImage image{.command = {"python3", "/input/publisher_data_statistics.py"}, .output_path = "/output"};
    w::Bytes body = concat({bytes({0x0a, 0x07}), bytes("python3"),                                 //
                            bytes({0x0a, 0x23}), bytes("/input/publisher_data_statistics.py"),    //
                            bytes({0x1a, 0x07}), bytes("/output")});
    EXPECT_EQ(w::encoded_len(image), body.size());
    expect_encoding(cc::ContainerWorkerConfiguration{image},
                    concat({bytes({0x0a, static_cast<int>(body.size())}), body}));
}

TEST(ContainerWorkerConfiguration, StaticImageFields) {
    struct Case {
        const char* what;
        cc::StaticImage image;
        w::Bytes body;
    };
    const Case cases[] = {
        {"empty command element and all-empty mount point",
         {.command = {""}, .mount_points = {{}}},
         bytes({0x0a, 0x00, 0x12, 0x00})},
        {"mount point in order path, dependency",
         {.mount_points = {{"p", "d"}}},
         bytes({0x12, 0x06, 0x0a, 0x01, 'p', 0x12, 0x01, 'd'})},
        {"log flags", {.enable_logs_on_error = true, .enable_logs_on_success = true}, bytes({0x20, 0x01, 0x28, 0x01})},
        {"memory size and ratio of the media rooms",
         {.minimum_container_memory_size = 2147483648u, .extra_chunk_cache_size_to_available_memory_ratio = 1.0f},
         bytes({0x30, 0x80, 0x80, 0x80, 0x80, 0x08, 0x3d, 0x00, 0x00, 0x80, 0x3f})},
        {"optional scalars set to zero are written",
         {.minimum_container_memory_size = 0u, .extra_chunk_cache_size_to_available_memory_ratio = 0.0f},
         bytes({0x30, 0x00, 0x3d, 0x00, 0x00, 0x00, 0x00})},
        {"proxy without a case", {.proxy_configuration = cc::ProxyConfiguration{}}, bytes({0x42, 0x00})},
        {"proxy allowing all", {.proxy_configuration = cc::ProxyConfiguration{cc::AllowAll{}}},
         bytes({0x42, 0x02, 0x0a, 0x00})},
        {"proxy with a list", {.proxy_configuration = cc::ProxyConfiguration{cc::AllowList{{"h", ""}}}},
         bytes({0x42, 0x07, 0x12, 0x05, 0x0a, 0x01, 'h', 0x0a, 0x00})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wire_test::hex(image_body(c.image)), wire_test::hex(c.body));
        expect_encoding(c.image, c.body);
    }
}

TEST(ContainerWorkerConfiguration, DiagnosticForm) {
    cc::StaticImage image{.command = {"sh"}, .minimum_container_memory_size = 5u,
                          .extra_chunk_cache_size_to_available_memory_ratio = 0.5f,
                          .proxy_configuration = cc::ProxyConfiguration{cc::AllowAll{}}};
    EXPECT_EQ(w::debug(cc::ContainerWorkerConfiguration{image}),
              "ContainerWorkerConfiguration { configuration: Some(Static(StaticImage { command: [\"sh\"], "
              "mount_points: [], output_path: \"\", enable_logs_on_error: false, enable_logs_on_success: false, "
              "minimum_container_memory_size: Some(5), extra_chunk_cache_size_to_available_memory_ratio: Some(0.5), "
              "proxy_configuration: Some(ProxyConfiguration { configuration: Some(AllowAll(AllowAll)) }) })) }");
}

}  // namespace
