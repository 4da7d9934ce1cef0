#include "memory/blocks.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <bit>

namespace zrc::memory {
namespace {

// Each block starts with its mapped size, so that a block kept for one size can serve a smaller
// request and still be given back whole.
constexpr std::size_t HEADER = 16;

// The size mapped for a request: in eight steps per power of two, so that requests of nearly the
// same size, as the same room compiled again makes, share a block, at most an eighth unused.
std::size_t mapped_size(std::size_t bytes) {
    const std::size_t need = bytes + HEADER;
    const std::size_t step = std::bit_floor(need) / 8;
    return (need + step - 1) / step * step;
}

struct Kept {
    void* block;
    std::size_t size;
};

// The freed blocks a thread keeps. Trivially destructible, so that it stays usable while other
// thread-local and static objects are destroyed after the releaser below.
struct Store {
    static constexpr std::size_t SLOTS = 32;
    Kept blocks[SLOTS];
    std::size_t count;
    std::size_t bytes;
    bool closed;  // the thread is ending: blocks are unmapped as they are given back

    // Takes the I-th block out of the store.
    Kept remove(std::size_t i) noexcept {
        const Kept out = blocks[i];
        bytes -= out.size;
        blocks[i] = blocks[--count];
        return out;
    }
    void unmap(std::size_t i) noexcept {
        const Kept k = remove(i);
        munmap(k.block, k.size);
    }
    // The smallest block kept (there is one).
    std::size_t smallest() const noexcept {
        std::size_t best = 0;
        for (std::size_t i = 1; i < count; ++i) {
            if (blocks[i].size < blocks[best].size) best = i;
        }
        return best;
    }
};

thread_local Store store;

struct Releaser {
    ~Releaser() {
        while (store.count > 0) store.unmap(store.count - 1);
        store.closed = true;
    }
};
thread_local Releaser releaser;

}  // namespace

void* take(std::size_t bytes) {
    (void)&releaser;  // made on first use: it unmaps the thread's blocks when the thread ends
    const std::size_t size = mapped_size(bytes);
    // The smallest kept block that fits, if it is not more than twice the size: a larger one is
    // left for the larger request that made it.
    std::size_t best = store.count;
    for (std::size_t i = 0; i < store.count; ++i) {
        const std::size_t s = store.blocks[i].size;
        if (s >= size && s <= 2 * size && (best == store.count || s < store.blocks[best].size)) best = i;
    }
    void* block;
    if (best < store.count) {
        block = store.remove(best).block;
    } else {
        block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) throw std::bad_alloc();
        *static_cast<std::size_t*>(block) = size;
    }
    return static_cast<char*>(block) + HEADER;
}

void give(void* p) noexcept {
    void* block = static_cast<char*>(p) - HEADER;
    const std::size_t size = *static_cast<std::size_t*>(block);
    if (store.closed || size > KEPT) {
        munmap(block, size);
        return;
    }
    (void)&releaser;
    // Over the limit, the smallest blocks go first, this one among them.
    while (store.count == Store::SLOTS || store.bytes + size > KEPT) {
        const std::size_t i = store.smallest();
        if (store.blocks[i].size <= size) {
            store.unmap(i);
        } else {
            munmap(block, size);
            return;
        }
    }
    store.blocks[store.count++] = {block, size};
    store.bytes += size;
}

std::size_t kept() noexcept { return store.bytes; }

}  // namespace zrc::memory
