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

}  // namespace
