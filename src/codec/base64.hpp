#pragma once
// Decoding of standard base64 (RFC 4648 alphabet, "=" padding optional) with the decoder's error
// texts.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "memory/bytes.hpp"

namespace zrc::codec {

class Base64Error : public std::exception {
public:
    explicit Base64Error(std::string text) : text_(std::move(text)) {}
    // "Invalid byte 32, offset 2.", "Encoded text cannot have a 6-bit remainder." or
    // "Invalid last symbol 66, offset 1."
    const std::string& text() const noexcept { return text_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string text_;
};

// Throws Base64Error.
memory::Bytes base64_decode(std::string_view text);

}  // namespace zrc::codec
