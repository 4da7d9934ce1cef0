#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "memory/blocks.hpp"
#include "memory/bytes.hpp"

namespace memory = zrc::memory;
using Reference = std::vector<std::uint8_t>;

namespace {

Reference bytes_of(const memory::Bytes& b) { return Reference(b.begin(), b.end()); }

// Each edit applied to a memory::Bytes and to a std::vector must leave the same bytes, at sizes
// from the heap's and from the mapped blocks.
struct Edit {
    const char* name;
    std::function<void(memory::Bytes&)> ours;
    std::function<void(Reference&)> theirs;
};

TEST(Bytes, EditsLeaveWhatAVectorLeaves) {
    const Reference text(300, 7);
    const std::size_t large = memory::LARGE + 3;
    const std::vector<Edit> edits = {
        {"insert at the end", [&](auto& b) { b.insert(b.end(), text.begin(), text.end()); },
         [&](auto& v) { v.insert(v.end(), text.begin(), text.end()); }},
        {"insert in the middle", [&](auto& b) { b.insert(b.begin() + 5, text.begin(), text.begin() + 9); },
         [&](auto& v) { v.insert(v.begin() + 5, text.begin(), text.begin() + 9); }},
        {"insert its own bytes", [](auto& b) { b.insert(b.begin() + 1, b.begin(), b.end()); },
         [](auto& v) { Reference copy = v; v.insert(v.begin() + 1, copy.begin(), copy.end()); }},
        {"insert a count", [](auto& b) { b.insert(b.begin() + 2, std::size_t{4}, std::uint8_t{9}); },
         [](auto& v) { v.insert(v.begin() + 2, std::size_t{4}, std::uint8_t{9}); }},
        {"grow into a mapped block", [&](auto& b) { b.resize(large); }, [&](auto& v) { v.resize(large); }},
        {"grow, then shrink", [&](auto& b) { b.resize(large, 3); b.resize(4); },
         [&](auto& v) { v.resize(large, 3); v.resize(4); }},
        {"push past a mapped block's size", [&](auto& b) { for (std::size_t i = 0; i < large; ++i) b.push_back(std::uint8_t(i)); },
         [&](auto& v) { for (std::size_t i = 0; i < large; ++i) v.push_back(std::uint8_t(i)); }},
        {"erase a range", [](auto& b) { b.erase(b.begin() + 1, b.begin() + 4); },
         [](auto& v) { v.erase(v.begin() + 1, v.begin() + 4); }},
        {"assign", [&](auto& b) { b.assign(text.begin(), text.begin() + 20); },
         [&](auto& v) { v.assign(text.begin(), text.begin() + 20); }},
        {"clear", [](auto& b) { b.clear(); }, [](auto& v) { v.clear(); }},
        {"grow unset, then set each byte", [](auto& b) { std::uint8_t* at = b.grow_unset(3); at[0] = 4; at[1] = 5; at[2] = 6; },
         [](auto& v) { v.insert(v.end(), {4, 5, 6}); }},
        {"drop the front, then grow", [&](auto& b) { b.drop_front(3); b.insert(b.end(), text.begin(), text.end()); },
         [&](auto& v) { v.erase(v.begin(), v.begin() + 3); v.insert(v.end(), text.begin(), text.end()); }},
        {"drop the front of a mapped block, then regrow", [&](auto& b) { b.resize(large, 3); b.drop_front(5); b.resize(2 * large); },
         [&](auto& v) { v.resize(large, 3); v.erase(v.begin(), v.begin() + 5); v.resize(2 * large); }},
    };
    for (const Edit& edit : edits) {
        memory::Bytes ours{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        Reference theirs{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        edit.ours(ours);
        edit.theirs(theirs);
        EXPECT_EQ(bytes_of(ours), theirs) << edit.name;
        EXPECT_EQ(memory::Bytes(ours), ours) << edit.name;
    }
}

TEST(Bytes, CopiesAndMovesOwnTheirBlocks) {
    memory::Bytes a(memory::LARGE * 2, 1);
    memory::Bytes copy = a;
    copy[0] = 2;
    EXPECT_EQ(a[0], 1);
    memory::Bytes moved = std::move(a);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(moved.size(), memory::LARGE * 2);
    EXPECT_LT(moved, copy);
    const std::string text = "abc";
    EXPECT_EQ(memory::Bytes(text.begin(), text.end()), (memory::Bytes{'a', 'b', 'c'}));
}

// A freed block serves the next request of its size, and what a thread keeps stays bounded.
TEST(Blocks, FreedBlocksAreKeptUpToTheLimit) {
    const std::size_t size = (std::size_t{5} << 20) + 123;  // of a size no other test takes
    void* first = memory::take(size);
    const std::size_t before = memory::kept();
    memory::give(first);
    EXPECT_GT(memory::kept(), before);
    void* again = memory::take(size);
    EXPECT_EQ(again, first);
    EXPECT_EQ(memory::kept(), before);
    memory::give(again);

    std::vector<void*> blocks;
    for (int i = 0; i < 40; ++i) blocks.push_back(memory::take(memory::KEPT / 8));
    for (void* b : blocks) memory::give(b);
    EXPECT_LE(memory::kept(), memory::KEPT);

    void* huge = memory::take(memory::KEPT + 1);
    static_cast<char*>(huge)[memory::KEPT] = 1;  // the whole size is usable
    const std::size_t kept = memory::kept();
    memory::give(huge);
    EXPECT_EQ(memory::kept(), kept);  // larger than the limit: never kept
}

// Whether the process maps the page at P (/proc/self/maps lists each mapping's range).
bool mapped(const void* p) {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::uintptr_t start = 0, end = 0;
        char dash = 0;
        std::istringstream(line) >> std::hex >> start >> dash >> end;
        if (start <= at && at < end) return true;
    }
    return false;
}

// A thread that ends gives its kept blocks back to the system.
TEST(Blocks, AThreadsBlocksGoWhenItEnds) {
    void* block = nullptr;
    std::size_t kept = 0;
    std::thread([&] {
        block = memory::take(memory::LARGE * 3);
        memory::give(block);
        kept = memory::kept();
    }).join();
    EXPECT_GE(kept, memory::LARGE * 3);
    EXPECT_FALSE(mapped(block));
}

}  // namespace

namespace {

// Each use has a buffer of its own, handed out empty: the room of a usual one is kept for the
// next use, that of one grown to LARGE is not.
TEST(Bytes, ThreadBuffersKeepUsualRoomOnly) {
    struct First;
    struct Second;
    memory::Bytes& first = memory::thread_buffer<First>();
    first.assign(100, 1);
    memory::Bytes& second = memory::thread_buffer<Second>();
    EXPECT_NE(&first, &second);
    EXPECT_EQ(first.size(), 100u);  // untouched by the other use
    const std::uint8_t* const room = first.data();
    memory::Bytes& again = memory::thread_buffer<First>();
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.empty());
    again.push_back(2);
    EXPECT_EQ(again.data(), room);
    again.resize(memory::LARGE);
    EXPECT_TRUE(memory::thread_buffer<First>().empty());
    EXPECT_LT(memory::thread_buffer<First>().capacity(), memory::LARGE);
}

}  // namespace
