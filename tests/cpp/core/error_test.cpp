#include <gtest/gtest.h>

#include "zrc/error/convert.hpp"
#include "zrc/error/error.hpp"

using zrc::error::CompileError;
using zrc::error::VerificationError;

TEST(CompileErrorText, IsTheMessageUnchanged) {
    EXPECT_EQ(CompileError("x").text(), "x");
    EXPECT_EQ(VerificationError(VerificationError::Other{CompileError("x")}).text(), "x");
    EXPECT_EQ(VerificationError(VerificationError::EncodingFailed{CompileError("x")}).text(),
              "encoding to encoded type failed: x");
}

TEST(CompileErrorText, OfAnEngineErrorIsItsTextForm) {
    zrc::wire::DecodeError decode("buffer underflow");
    decode.push("All", "leaf");
    EXPECT_EQ(zrc::error::from(decode).text(), "failed to decode Protobuf message: All.leaf: buffer underflow");
    EXPECT_EQ(zrc::error::from(zrc::json::Error("trailing comma", 1, 4)).text(), "trailing comma at line 1 column 4");
}
