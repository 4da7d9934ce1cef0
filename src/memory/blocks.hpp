#pragma once
// Memory for the large buffers of a call: an element encoding, a text being written, the output
// bytes. Blocks of LARGE bytes or more are mapped from the system directly and, when freed, kept
// by the thread for its next call, up to KEPT bytes; smaller ones come from operator new.
//
// A call so touches the same pages every time, whatever the heap's layout and the allocator's
// adaptive thresholds: freed into the heap, a call's large buffers are given back to the system
// or not depending on what the process allocated before, and a call after one that gave them back
// faults every page in anew. Nor does the call move those thresholds for its host: the heap sees
// only the small allocations. Nothing here is a process-wide setting.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace zrc::memory {

// Requests from this size on are served by mapped blocks.
inline constexpr std::size_t LARGE = std::size_t{64} << 10;
// The most a thread keeps of freed blocks between calls.
inline constexpr std::size_t KEPT = std::size_t{64} << 20;

// A block of at least BYTES (>= LARGE), aligned to 16 bytes; throws std::bad_alloc.
void* take(std::size_t bytes);
// Gives back P, a block from take. It is kept for a later take, the thread's smallest kept
// blocks given up to stay within KEPT.
void give(void* p) noexcept;
// The bytes of freed blocks this thread keeps.
std::size_t kept() noexcept;

// Storage of SIZE bytes: a block above for LARGE bytes or more, else from operator new.
inline void* allocate(std::size_t size) { return size >= LARGE ? take(size) : ::operator new(size); }
inline void deallocate(void* p, std::size_t size) noexcept {
    if (size >= LARGE) {
        give(p);
    } else {
        ::operator delete(p);
    }
}

// An uninitialised buffer of a fixed size, owned.
class Buffer {
public:
    Buffer() = default;
    explicit Buffer(std::size_t size) : data_(static_cast<char*>(allocate(size))), size_(size) {}
    Buffer(Buffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    Buffer& operator=(Buffer&& other) noexcept {
        Buffer(std::move(other)).swap(*this);
        return *this;
    }
    ~Buffer() {
        if (data_ != nullptr) deallocate(data_, size_);
    }

    char* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    // The storage, no longer owned: the caller frees it with deallocate(data, size()).
    char* release() noexcept {
        size_ = 0;
        return std::exchange(data_, nullptr);
    }
    void swap(Buffer& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace zrc::memory
