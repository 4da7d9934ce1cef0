#include <gtest/gtest.h>

#include "zrc/error/error.hpp"

using zrc::error::CompileError;
using zrc::error::VerificationError;

TEST(CompileErrorText, IsTheMessageUnchanged) {
    EXPECT_EQ(CompileError("x").text(), "x");
    EXPECT_EQ(VerificationError(VerificationError::Other{CompileError("x")}).text(), "x");
    EXPECT_EQ(VerificationError(VerificationError::EncodingFailed{CompileError("x")}).text(),
              "encoding to encoded type failed: x");
}
