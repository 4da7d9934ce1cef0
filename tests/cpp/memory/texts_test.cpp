#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "memory/texts.hpp"

namespace memory = zrc::memory;

namespace {

struct Pair {
    std::string_view name;
    std::uint64_t number;
};

// Texts and lists made in between must leave each earlier view and item as it was, in the first
// block and in the blocks that follow it, whatever the alignment the texts before left.
TEST(Texts, ViewsAndItemsStayPutAsMoreIsMade) {
    memory::Texts texts;
    std::vector<std::string_view> views;
    std::vector<std::span<Pair>> lists;
    for (std::size_t i = 0; i < 300; ++i) {
        views.push_back(texts.join("id", std::to_string(i), std::string(i % 7, 'x')));
        const auto items = texts.items<Pair>(i % 5);
        for (const Pair& item : items) EXPECT_EQ(item.number, 0u);  // value-initialized
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(items.data()) % alignof(Pair), 0u);
        for (std::size_t k = 0; k < items.size(); ++k) items[k] = {views.back(), i * 10 + k};
        lists.push_back(items);
    }
    for (std::size_t i = 0; i < 300; ++i) {
        EXPECT_EQ(views[i], "id" + std::to_string(i) + std::string(i % 7, 'x'));
        for (std::size_t k = 0; k < lists[i].size(); ++k) {
            EXPECT_EQ(lists[i][k].name, views[i]);
            EXPECT_EQ(lists[i][k].number, i * 10 + k);
        }
    }
}

// A list that outgrows the count it expected keeps its items in order, and so do the others.
TEST(Texts, ListsGrowPastTheirExpectedCount) {
    memory::Texts texts;
    for (const std::size_t expected : {0u, 1u, 3u, 64u}) {
        memory::List<std::string_view> first(texts, expected);
        memory::List<Pair> second(texts, expected);
        std::vector<std::string> made;
        for (std::size_t i = 0; i < 100; ++i) made.push_back(std::to_string(i));
        for (std::size_t i = 0; i < made.size(); ++i) {
            first.push_back(made[i]);
            second.push_back({made[i], i});
        }
        ASSERT_EQ(first.size(), made.size());
        const std::span<const std::string_view> view = first;
        for (std::size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(view[i], made[i]);
            EXPECT_EQ(second[i].name, made[i]);
            EXPECT_EQ(second[i].number, i);
        }
        EXPECT_EQ(first.front(), "0");
    }
}

}  // namespace
