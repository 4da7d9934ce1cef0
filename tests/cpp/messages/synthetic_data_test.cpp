#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "messages/synthetic_data/synthetic_data.hpp"
#include "wire/support.hpp"

namespace sd = zrc::synthetic_data_worker;
namespace w = zrc::wire;
using wire_test::bytes;
using wire_test::expect_encoding;

namespace {

TEST(SyntheticDataWorkerConfiguration, Epsilon) {
    struct Case {
        float epsilon;
        w::Bytes framed;
    };
    const Case cases[] = {
        {0.0f, bytes({0x00})},
        {-0.0f, bytes({0x00})},  // equal to 0: left out
        {1.0f, bytes({0x05, 0x1d, 0x00, 0x00, 0x80, 0x3f})},
        {std::numeric_limits<float>::quiet_NaN(), bytes({0x05, 0x1d, 0x00, 0x00, 0xc0, 0x7f})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.epsilon);
        EXPECT_EQ(zrc::encode_synthetic_data_worker_configuration({.epsilon = c.epsilon}), c.framed);
    }
}

TEST(SyntheticDataWorkerConfiguration, Columns) {
    // Format and mask are written whenever present, also with empty bodies.
    sd::SyntheticDataColumn plain{.data_format = sd::SyntheticDataColumnFormat{}, .mask = sd::SyntheticDataColumnMask{}};
    expect_encoding(plain, bytes({0x12, 0x00, 0x1a, 0x00}));
    sd::SyntheticDataColumn full{.index = 2, .data_format = sd::SyntheticDataColumnFormat{1, true},
                                 .mask = sd::SyntheticDataColumnMask{10}};
    expect_encoding(full, bytes({0x08, 0x02, 0x12, 0x04, 0x08, 0x01, 0x10, 0x01, 0x1a, 0x02, 0x08, 0x0a}));
    // A negative index (-2) travels as the five-byte varint of its two's complement.
    expect_encoding(sd::SyntheticDataColumn{.index = static_cast<std::uint32_t>(-2)},
                    bytes({0x08, 0xfe, 0xff, 0xff, 0xff, 0x0f}));
    expect_encoding(sd::SyntheticDataWorkerConfiguration{.columns = {plain, {}}, .output_original_data_statistics = true},
                    bytes({0x0a, 0x04, 0x12, 0x00, 0x1a, 0x00, 0x0a, 0x00, 0x10, 0x01}));
}

}  // namespace
