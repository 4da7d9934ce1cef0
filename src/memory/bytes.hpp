#pragma once
// A byte vector whose storage comes from memory::allocate: encodings and outputs, which grow
// large. It has the members of std::vector<std::uint8_t> that byte code uses, with pointers for
// iterators, and copies with memcpy (std::vector copies byte by byte under an allocator of its own).
#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "memory/blocks.hpp"

namespace zrc::memory {

class Bytes {
public:
    using value_type = std::uint8_t;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = std::uint8_t&;
    using const_reference = const std::uint8_t&;
    using pointer = std::uint8_t*;
    using const_pointer = const std::uint8_t*;
    using iterator = std::uint8_t*;
    using const_iterator = const std::uint8_t*;

    Bytes() = default;
    explicit Bytes(std::size_t n) { resize(n); }
    Bytes(std::size_t n, std::uint8_t value) { resize(n, value); }
    template <std::input_iterator It>
    Bytes(It first, It last) {
        assign(first, last);
    }
    Bytes(std::initializer_list<std::uint8_t> init) { assign(init.begin(), init.end()); }
    // A copy of bytes held in a std::vector, as tests and callers outside the engines hold them.
    Bytes(const std::vector<std::uint8_t>& bytes) { assign(bytes.begin(), bytes.end()); }
    Bytes(const Bytes& other) { assign(other.begin(), other.end()); }
    // The first SIZE bytes written into STORAGE, taken over with it rather than copied.
    Bytes(Buffer&& storage, std::size_t size) noexcept
        : size_(size), capacity_(storage.size()) {
        data_ = reinterpret_cast<std::uint8_t*>(storage.release());
    }
    Bytes(Bytes&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)),
          dropped_(std::exchange(other.dropped_, 0)) {}
    Bytes& operator=(const Bytes& other) {
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    Bytes& operator=(Bytes&& other) noexcept {
        Bytes(std::move(other)).swap(*this);
        return *this;
    }
    Bytes& operator=(std::initializer_list<std::uint8_t> init) {
        assign(init.begin(), init.end());
        return *this;
    }
    ~Bytes() { release(); }

    std::uint8_t* data() noexcept { return data_; }
    const std::uint8_t* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    std::size_t capacity() const noexcept { return capacity_; }
    bool empty() const noexcept { return size_ == 0; }
    iterator begin() noexcept { return data_; }
    iterator end() noexcept { return data_ + size_; }
    const_iterator begin() const noexcept { return data_; }
    const_iterator end() const noexcept { return data_ + size_; }
    const_iterator cbegin() const noexcept { return data_; }
    const_iterator cend() const noexcept { return data_ + size_; }
    std::uint8_t& operator[](std::size_t i) noexcept { return data_[i]; }
    const std::uint8_t& operator[](std::size_t i) const noexcept { return data_[i]; }
    std::uint8_t& front() noexcept { return data_[0]; }
    const std::uint8_t& front() const noexcept { return data_[0]; }
    std::uint8_t& back() noexcept { return data_[size_ - 1]; }
    const std::uint8_t& back() const noexcept { return data_[size_ - 1]; }

    void reserve(std::size_t n) {
        if (n > capacity_) reallocate(n);
    }
    void clear() noexcept { size_ = 0; }
    // New bytes are zero.
    void resize(std::size_t n) { resize(n, 0); }
    void resize(std::size_t n, std::uint8_t value) {
        if (n > size_) {
            grow_to(n);
            std::memset(data_ + size_, value, n - size_);
        }
        size_ = n;
    }
    // N bytes more at the end, not set: for a writer that sets every one of them, so that they
    // are written once rather than zero-filled first. Returns where they start.
    std::uint8_t* grow_unset(std::size_t n) {
        grow_to(size_ + n);
        std::uint8_t* at = data_ + size_;
        size_ += n;
        return at;
    }
    void push_back(std::uint8_t b) {
        if (size_ == capacity_) grow_to(size_ + 1);
        data_[size_++] = b;
    }
    std::uint8_t& emplace_back(std::uint8_t b = 0) {
        push_back(b);
        return back();
    }
    void pop_back() noexcept { --size_; }

    template <std::input_iterator It>
    void assign(It first, It last) {
        clear();
        insert(end(), first, last);
    }
    void assign(std::size_t n, std::uint8_t value) {
        clear();
        resize(n, value);
    }
    // Inserts [FIRST, LAST) before POS; returns where the first inserted byte is.
    template <std::input_iterator It>
    iterator insert(const_iterator pos, It first, It last) {
        const std::size_t at = static_cast<std::size_t>(pos - data_);
        if constexpr (std::contiguous_iterator<It> && sizeof(std::iter_value_t<It>) == 1) {
            const auto* from = reinterpret_cast<const std::uint8_t*>(std::to_address(first));
            const auto n = static_cast<std::size_t>(last - first);
            if (n == 0) return data_ + at;
            if (from >= data_ && from < data_ + size_) {  // from itself: copied first
                Bytes copy(from, from + n);
                return insert(data_ + at, copy.begin(), copy.end());
            }
            std::uint8_t* gap = open(at, n);
            std::memcpy(gap, from, n);
            return gap;
        } else {
            Bytes tail(data_ + at, data_ + size_);
            size_ = at;
            for (; first != last; ++first) push_back(static_cast<std::uint8_t>(*first));
            insert(end(), tail.begin(), tail.end());
            return data_ + at;
        }
    }
    iterator insert(const_iterator pos, std::initializer_list<std::uint8_t> init) {
        return insert(pos, init.begin(), init.end());
    }
    iterator insert(const_iterator pos, std::size_t n, std::uint8_t value) {
        std::uint8_t* gap = open(static_cast<std::size_t>(pos - data_), n);
        std::memset(gap, value, n);
        return gap;
    }
    iterator insert(const_iterator pos, std::uint8_t value) { return insert(pos, std::size_t{1}, value); }
    iterator erase(const_iterator first, const_iterator last) noexcept {
        auto* at = const_cast<std::uint8_t*>(first);
        const auto n = static_cast<std::size_t>(last - first);
        std::memmove(at, at + n, static_cast<std::size_t>(end() - at) - n);
        size_ -= n;
        return at;
    }
    iterator erase(const_iterator pos) noexcept { return erase(pos, pos + 1); }
    // Drops the first N bytes without moving the others: the storage keeps them, unused, until
    // it is freed or regrown. For a buffer written behind room left for a head whose size was
    // not known yet.
    void drop_front(std::size_t n) noexcept {
        data_ += n;
        size_ -= n;
        capacity_ -= n;
        dropped_ += n;
    }
    void swap(Bytes& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        std::swap(dropped_, other.dropped_);
    }
    void shrink_to_fit() {
        if (capacity_ > size_) reallocate(size_);
    }

    friend bool operator==(const Bytes& a, const Bytes& b) noexcept {
        return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data_, b.data_, a.size_) == 0);
    }
    friend bool operator==(const Bytes& a, const std::vector<std::uint8_t>& b) noexcept {
        return a.size_ == b.size() && (a.size_ == 0 || std::memcmp(a.data_, b.data(), a.size_) == 0);
    }
    friend std::strong_ordering operator<=>(const Bytes& a, const Bytes& b) noexcept {
        return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
    }
    friend void swap(Bytes& a, Bytes& b) noexcept { a.swap(b); }

private:
    // Room for at least N bytes, growing as std::vector does (doubling).
    void grow_to(std::size_t n) {
        if (n > capacity_) reallocate(std::max(n, 2 * capacity_));
    }
    void reallocate(std::size_t capacity) {
        auto* fresh = capacity == 0 ? nullptr : static_cast<std::uint8_t*>(allocate(capacity));
        if (size_ > 0) std::memcpy(fresh, data_, size_);
        release();
        data_ = fresh;
        capacity_ = capacity;
        dropped_ = 0;
    }
    // Frees the storage, dropped bytes included.
    void release() noexcept {
        if (data_ != nullptr) deallocate(data_ - dropped_, capacity_ + dropped_);
    }
    // N uninitialised bytes at AT, the bytes after AT moved behind them.
    std::uint8_t* open(std::size_t at, std::size_t n) {
        grow_to(size_ + n);
        std::memmove(data_ + at + n, data_ + at, size_ - at);
        size_ += n;
        return data_ + at;
    }

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;  // from data_ on
    std::size_t dropped_ = 0;   // the storage starts this many bytes before data_
};

// An empty buffer of the thread's, for bytes written and copied elsewhere at once (a worker's
// configuration, a participant's rights): it keeps its room between uses, so that each costs no
// allocation, unless that room grew to LARGE. USE tells apart the buffers of different uses,
// which may be filled at the same time. Never inlined: the compiler would fetch the thread's
// variable again at each use of the buffer after a call, where a caller keeps the returned
// reference in a register.
template <class Use>
[[gnu::noinline]] Bytes& thread_buffer() {
    thread_local Bytes buffer;
    if (buffer.capacity() >= LARGE) buffer = Bytes();
    buffer.clear();
    return buffer;
}

}  // namespace zrc::memory
