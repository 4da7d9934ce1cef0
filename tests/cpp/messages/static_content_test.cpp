#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "messages/static_content/static_content.hpp"
#include "wire/support.hpp"

namespace sc = zrc::static_content_worker;
using wire_test::bytes;

namespace {

TEST(StaticContentWorkerConfiguration, Cases) {
    EXPECT_EQ(zrc::encode_static_content_worker_configuration(sc::StaticContentWorkerConfiguration{}), bytes({0x00}));
    EXPECT_EQ(zrc::encode_static_content_worker_configuration({sc::EmptyContent{}}), bytes({0x02, 0x0a, 0x00}));
    // The content message is present even when the content is empty.
    EXPECT_EQ(zrc::encode_static_content_worker_configuration({sc::StaticContent{}}), bytes({0x02, 0x12, 0x00}));
    EXPECT_EQ(zrc::encode_static_content_worker_configuration(bytes("{}")),
              bytes({0x06, 0x12, 0x04, 0x0a, 0x02, 0x7b, 0x7d}));
}

// Content given as bytes is written without building the message: the same bytes as the message,
// on both sides of each length's varint boundaries.
TEST(StaticContentWorkerConfiguration, ContentAsTheMessage) {
    for (std::size_t size : {0, 1, 124, 125, 126, 127, 128, 16'379, 16'380, 16'383, 16'384, 2'097'152}) {
        std::vector<std::uint8_t> content(size);
        for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<std::uint8_t>(i * 7 + 3);
        EXPECT_EQ(zrc::encode_static_content_worker_configuration(content),
                  zrc::encode_static_content_worker_configuration({sc::StaticContent{content}}))
            << size << " bytes";
    }
}

}  // namespace
