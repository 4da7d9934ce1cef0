// The text reader's numbers: long runs of fraction digits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json.hpp"
#include "support.hpp"

namespace json = zrc::json;
using json_test::error_of;

namespace {

// A fraction's digits scale its significand exactly as the same digits written as an integer with
// a negative exponent do, however many there are: runs of digits that fit, that end short of a
// group of eight, that push the significand past 64 bits; and the reader stops right after them.
TEST(ReaderNumbers, FractionDigitsReadAsTheSameDigitsWithAnExponent) {
    const std::string digits = "98765432109876543210123456789";
    for (std::size_t length = 1; length <= digits.size(); ++length) {
        for (const char* lead : {"0", "7", "12345678901", "99999999999", "100000000000"}) {
            const std::string run = digits.substr(0, length);
            const std::string lead_digits = std::string(lead) == "0" ? "" : lead;
            const std::string fraction = std::string(lead) + "." + run;
            const std::string scaled = lead_digits + run + "e-" + std::to_string(length);
            EXPECT_EQ(json::from_str<double>(fraction), json::from_str<double>(scaled)) << fraction;
            // The reader stops right after the last digit.
            const std::string cut = "[" + fraction;
            EXPECT_EQ(error_of<std::vector<double>>(cut), "EOF while parsing a list at line 1 column " + std::to_string(cut.size()));
            EXPECT_EQ(error_of<std::vector<double>>(cut + "x"),
                      "expected `,` or `]` at line 1 column " + std::to_string(cut.size() + 1));
        }
    }
}

}  // namespace
