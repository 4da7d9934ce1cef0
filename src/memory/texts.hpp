#pragma once
// Texts a compile makes for a moment (ids joined from a node's id and a suffix, paths), viewed
// where they are written: each is copied once into blocks that never move, the first of them
// inside the object itself, so a text costs no allocation of its own and its view stays valid as
// long as the object lives. Short lists of such views are kept there too.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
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

    // N items of a type without a destructor (views and records of views), value-initialized, in
    // the same blocks: the short lists a compile makes per node cost no allocation of their own.
    template <class T>
    std::span<T> items(std::size_t n) {
        static_assert(std::is_trivially_destructible_v<T> && alignof(T) <= alignof(std::max_align_t));
        const auto at = reinterpret_cast<std::uintptr_t>(room(n * sizeof(T) + alignof(T) - 1));
        T* const first = reinterpret_cast<T*>((at + alignof(T) - 1) / alignof(T) * alignof(T));
        for (std::size_t i = 0; i < n; ++i) ::new (static_cast<void*>(first + i)) T();
        return {first, n};
    }

private:
    // SIZE bytes that stay put. Inline where they fit, as nearly every text does: a node makes a
    // few dozen.
    char* room(std::size_t size) {
        if (static_cast<std::size_t>(end_ - next_) < size) [[unlikely]] start_block(size);
        char* at = next_;
        next_ += size;
        return at;
    }
    // A new block, of room for SIZE bytes at least.
    [[gnu::noinline]] void start_block(std::size_t size) {
        const std::size_t block = std::max(size, 2 * static_cast<std::size_t>(end_ - start_));
        start_ = more_.emplace_back(new char[block]).get();
        next_ = start_;
        end_ = start_ + block;
    }

    char first_[1024];
    char* start_ = first_;  // the block being filled
    char* next_ = first_;
    char* end_ = first_ + sizeof first_;
    std::vector<std::unique_ptr<char[]>> more_;
};

// A list of items without a destructor in the blocks of a Texts, for one that appends a few
// items and reads them while the Texts lives. It starts with room for the expected count and, if
// that proves short, moves to twice the room (the old items stay behind, unused, until the Texts
// goes).
template <class T>
class List {
public:
    List(Texts& texts, std::size_t expected) : texts_(texts), room_(texts.items<T>(std::max<std::size_t>(expected, 1))) {}
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    void push_back(const T& item) {
        if (size_ == room_.size()) {
            const std::span<T> more = texts_.items<T>(2 * room_.size());
            std::copy(room_.begin(), room_.end(), more.begin());
            room_ = more;
        }
        room_[size_++] = item;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return room_[i]; }
    const T& operator[](std::size_t i) const { return room_[i]; }
    T& front() { return room_[0]; }
    T* begin() { return room_.data(); }
    T* end() { return room_.data() + size_; }
    const T* begin() const { return room_.data(); }
    const T* end() const { return room_.data() + size_; }
    operator std::span<const T>() const { return {room_.data(), size_}; }

private:
    Texts& texts_;
    std::span<T> room_;
    std::size_t size_ = 0;
};

}  // namespace zrc::memory
