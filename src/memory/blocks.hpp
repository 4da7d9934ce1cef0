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
#include <vector>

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

// An allocator that serves large requests from the blocks above. Stateless: a block taken on one
// thread may be given back on another, whose store keeps it.
template <class T>
struct Allocator {
    using value_type = T;

    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        return static_cast<T*>(bytes >= LARGE ? take(bytes) : ::operator new(bytes));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= LARGE) {
            give(p);
        } else {
            ::operator delete(p, bytes);
        }
    }

    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

// Bytes that may grow large: encodings, outputs.
using Bytes = std::vector<std::uint8_t, Allocator<std::uint8_t>>;

// An uninitialised buffer of a fixed size, owned.
class Buffer {
public:
    Buffer() = default;
    explicit Buffer(std::size_t size) : data_(Allocator<char>().allocate(size)), size_(size) {}
    Buffer(Buffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    Buffer& operator=(Buffer&& other) noexcept {
        Buffer(std::move(other)).swap(*this);
        return *this;
    }
    ~Buffer() {
        if (data_ != nullptr) Allocator<char>().deallocate(data_, size_);
    }

    char* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    void swap(Buffer& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace zrc::memory
