#include "codec/base64.hpp"

#include <array>

namespace zrc::codec {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kInvalid = 0xFF;

constexpr std::array<std::uint8_t, 256> kDecode = [] {
    std::array<std::uint8_t, 256> t{};
    t.fill(kInvalid);
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    return t;
}();

[[noreturn]] void invalid_byte(std::size_t offset, unsigned char byte) {
    throw Base64Error("Invalid byte " + std::to_string(byte) + ", offset " + std::to_string(offset) + ".");
}

}  // namespace

// The text is taken in chunks of eight symbols. Every chunk before the last must be all symbols;
// the last one (the final 8, or the final 1 to 7 when the length is not a multiple of 8) may end
// in padding, which may only stand at the third and fourth places of a group of four and may be
// followed by nothing but padding.
memory::Bytes base64_decode(std::string_view text) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    if (n % 4 == 1) {
        // A trailing stray byte (a line break, say) is the likelier mistake: name it.
        if (in[n - 1] != '=' && kDecode[in[n - 1]] == kInvalid) invalid_byte(n - 1, in[n - 1]);
        throw Base64Error("Encoded text cannot have a 6-bit remainder.");
    }
    const std::size_t tail = n == 0 ? 0 : (n % 8 == 0 ? n - 8 : n - n % 8);

    memory::Bytes out;
    out.reserve(n / 4 * 3 + 2);
    std::uint32_t bits = 0;
    int count = 0;
    auto push = [&](std::uint8_t morsel) {
        bits = bits << 6 | morsel;
        if (++count == 4) {
            out.push_back(static_cast<std::uint8_t>(bits >> 16));
            out.push_back(static_cast<std::uint8_t>(bits >> 8));
            out.push_back(static_cast<std::uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    };
    for (std::size_t i = 0; i < tail; ++i) {
        const std::uint8_t m = kDecode[in[i]];
        if (m == kInvalid) invalid_byte(i, in[i]);
        push(m);
    }

    std::size_t padding = 0;
    std::size_t first_padding = 0;
    std::size_t morsels = 0;
    unsigned char last_symbol = 0;
    for (std::size_t i = tail; i < n; ++i) {
        const unsigned char b = in[i];
        if (b == '=') {
            if (i % 4 < 2) invalid_byte(padding > 0 ? first_padding : i, b);
            if (padding == 0) first_padding = i;
            ++padding;
            continue;
        }
        if (padding > 0) invalid_byte(first_padding, '=');
        const std::uint8_t m = kDecode[b];
        if (m == kInvalid) invalid_byte(i, b);
        last_symbol = b;
        ++morsels;
        push(m);
    }

    // A partial group of 2 or 3 symbols gives 1 or 2 bytes; the bits of its last symbol beyond
    // them must be zero.
    if (count > 0) {
        const int unused = count == 2 ? 4 : 2;
        if (bits & ((1u << unused) - 1)) {
            throw Base64Error("Invalid last symbol " + std::to_string(last_symbol) + ", offset " +
                              std::to_string(tail + morsels - 1) + ".");
        }
        bits >>= unused;
        if (count == 3) out.push_back(static_cast<std::uint8_t>(bits >> 8));
        out.push_back(static_cast<std::uint8_t>(bits));
    }
    return out;
}

}  // namespace zrc::codec
