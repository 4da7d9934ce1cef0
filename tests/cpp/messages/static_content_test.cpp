#include <gtest/gtest.h>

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

// The content written directly is what the message holding it encodes to, empty and past the
// lengths of one and two varint bytes.
TEST(StaticContentWorkerConfiguration, ContentAsTheMessageEncodesIt) {
    for (std::size_t size : {0, 1, 125, 126, 16380, 16381, 70000}) {
        SCOPED_TRACE(size);
        zrc::wire::Bytes content(size);
        for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<std::uint8_t>(i * 7);
        EXPECT_EQ(zrc::encode_static_content_worker_configuration(content),
                  zrc::encode_static_content_worker_configuration({sc::StaticContent{content}}));
    }
}

}  // namespace
