#pragma once
// What the document targets share: an input cut into an operation and its arguments, and the run of
// one operation, whose failure must be one the module reports as its own.
//
// An input is the operation byte, then the arguments in order: a text ends at the next 0xFF byte
// (a byte no JSON text holds), a byte string is a 4-byte little-endian length and that many bytes,
// and the last argument is whatever remains.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zrc/error/error.hpp"

namespace fuzz {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : rest_(data, size) {}

    // The operation byte modulo COUNT; 0 for an empty input.
    unsigned op(unsigned count) {
        if (rest_.empty()) return 0;
        const unsigned byte = rest_.front();
        rest_ = rest_.subspan(1);
        return byte % count;
    }

    std::string text() {
        std::size_t end = 0;
        while (end < rest_.size() && rest_[end] != 0xFF) ++end;
        std::string out(reinterpret_cast<const char*>(rest_.data()), end);
        rest_ = rest_.subspan(end < rest_.size() ? end + 1 : end);
        return out;
    }

    std::vector<std::uint8_t> bytes() {
        std::uint32_t length = 0;
        for (int i = 0; i < 4 && !rest_.empty(); ++i) {
            length |= static_cast<std::uint32_t>(rest_.front()) << (8 * i);
            rest_ = rest_.subspan(1);
        }
        const std::size_t n = length < rest_.size() ? length : rest_.size();
        std::vector<std::uint8_t> out(rest_.begin(), rest_.begin() + static_cast<std::ptrdiff_t>(n));
        rest_ = rest_.subspan(n);
        return out;
    }

    std::string rest_text() {
        std::string out(reinterpret_cast<const char*>(rest_.data()), rest_.size());
        rest_ = {};
        return out;
    }

    std::vector<std::uint8_t> rest_bytes() {
        std::vector<std::uint8_t> out(rest_.begin(), rest_.end());
        rest_ = {};
        return out;
    }

    bool empty() const { return rest_.empty(); }

private:
    std::span<const std::uint8_t> rest_;
};

// Runs F; true when it returned. A failure the module reports as its own (OSError) ends the run
// with false; any other exception leaves the target, which the fuzzer reports as a finding.
template <class F>
bool run(F&& f) {
    try {
        f();
        return true;
    } catch (const zrc::error::CompileError&) {
    } catch (const zrc::error::VerificationError&) {
    } catch (const zrc::error::UnprefixedError&) {
    }
    return false;
}

// A result that breaks a round trip: the fuzzer reports the abort with the input.
[[noreturn]] inline void broken(const char* what) {
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

}  // namespace fuzz

namespace fuzz {

// An upgrade's output must read back and upgrade to itself.
template <class Upgrade>
void upgrade_to_itself(Upgrade upgrade, const std::string& room) {
    run([&] {
        const std::string upgraded = upgrade(room);
        std::string again;
        if (!run([&] { again = upgrade(upgraded); }) || again != upgraded) {
            broken("an upgraded room does not upgrade to itself");
        }
    });
}

// A created room must read back: its features must be found. It is compiled too, but compiling
// checks more than creating (the participants, for one), so it may fail.
template <class Create, class Features, class Compile>
void created_reads(Create create, Features features, Compile compile, const std::string& payload) {
    run([&] {
        const std::string room = create(payload);
        if (!run([&] { features(room); })) broken("a created room does not read back");
        run([&] { compile(room); });
    });
}

}  // namespace fuzz
