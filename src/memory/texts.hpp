#pragma once
// Texts a compile makes for a moment (ids joined from a node's id and a suffix, paths), viewed
// where they are written: each is copied once into blocks that never move, the first of them
// inside the object itself, so a text costs no allocation of its own and its view stays valid as
// long as the object lives.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace zrc::memory {

class Texts {
public:
    Texts() = default;
    Texts(const Texts&) = delete;
    Texts& operator=(const Texts&) = delete;

    // The parts written one after the other, as one text.
    template <class... Parts>
    std::string_view join(const Parts&... parts) {
        const std::string_view views[] = {std::string_view(parts)...};
        std::size_t size = 0;
        for (const std::string_view part : views) size += part.size();
        char* const start = room(size);
        char* p = start;
        for (const std::string_view part : views) {
            if (!part.empty()) std::memcpy(p, part.data(), part.size());
            p += part.size();
        }
        return {start, size};
    }

private:
    // SIZE bytes that stay put.
    char* room(std::size_t size) {
        if (static_cast<std::size_t>(end_ - next_) < size) {
            const std::size_t block = std::max(size, 2 * static_cast<std::size_t>(end_ - start_));
            start_ = more_.emplace_back(new char[block]).get();
            next_ = start_;
            end_ = start_ + block;
        }
        char* at = next_;
        next_ += size;
        return at;
    }

    char first_[1024];
    char* start_ = first_;  // the block being filled
    char* next_ = first_;
    char* end_ = first_ + sizeof first_;
    std::vector<std::unique_ptr<char[]>> more_;
};

}  // namespace zrc::memory
