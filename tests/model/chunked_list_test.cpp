/*
 * Checks ChunkedList against a std::vector given the same edits, with expectSame comparing size,
 * iteration, indexing and contiguous runs. The tests cover growth across leaf and level
 * boundaries, copies kept as snapshots through random edits, how many comparisons equalBy makes
 * when copies share leaves, and use of the iterators by standard algorithms.
 */
#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zel/model/chunked_list.h"

namespace zel {
namespace {

using List = ChunkedList<std::string>;

void expectSame(const List& list, const std::vector<std::string>& want) {
    ASSERT_EQ(list.size(), want.size());
    EXPECT_TRUE(std::equal(list.begin(), list.end(), want.begin(), want.end()));
    for (std::size_t i = 0; i < want.size(); i += 7)
        EXPECT_EQ(list[i], want[i]) << i;
    // runs is the offset in want of the next run's first element; ending at the full length means
    // no run was missing or repeated.
    std::size_t runs = 0;
    list.forEachRun([&](const std::string* first, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k)
            EXPECT_EQ(first[k], want[runs + k]);
        runs += count;
    });
    EXPECT_EQ(runs, want.size());
}

// Lengths at the edges of a leaf and of each level of the tree.
TEST(ChunkedListTest, GrowsThroughEveryLevelKeepingOrder) {
    // Each group straddles a power of 32: 31/32/33, 1023/1024/1025 and 32768/32769, plus 0 and 1
    // for the empty and single-element cases.
    for (const std::size_t n : {0u, 1u, 31u, 32u, 33u, 1023u, 1024u, 1025u, 32768u, 32769u}) {
        SCOPED_TRACE(n);
        List list;
        std::vector<std::string> want;
        for (std::size_t i = 0; i < n; ++i) {
            list.push_back(std::to_string(i));
            want.push_back(std::to_string(i));
        }
        expectSame(list, want);
        if (n > 0) {
            EXPECT_EQ(list.front(), "0");
            EXPECT_EQ(list.back(), std::to_string(n - 1));
            // Backwards, across leaf ends, from the end.
            std::vector<std::string> reversed(list.begin(), list.end());
            std::reverse(reversed.begin(), reversed.end());
            std::vector<std::string> back;
            for (auto it = list.end(); it != list.begin();)
                back.push_back(*--it);
            EXPECT_EQ(back, reversed);
        }
    }
}

// Snapshots taken along random edits of copies stay exactly as they were taken.
TEST(ChunkedListTest, CopiesAreIndependentSnapshots) {
    // A fixed seed makes the edit sequence, and so any failure, repeat on every run.
    std::mt19937 random(7);
    List list;
    std::vector<std::string> want;
    for (int i = 0; i < 5000; ++i) {
        list.push_back("p" + std::to_string(i));
        want.push_back(list.back());
    }
    std::vector<std::pair<List, std::vector<std::string>>> snapshots;
    for (int step = 0; step < 400; ++step) {
        // The pair is stored before this step's edit, so each snapshot must later match the
        // contents at that moment despite every edit made after it.
        snapshots.emplace_back(list, want);
        List next = list;
        switch (want.empty() ? 1 : random() % 4) {
        case 0: {
            const std::size_t i = random() % next.size();
            next[i] = "set" + std::to_string(step);
            want[i] = next[i];
            break;
        }
        case 1:
            next.push_back("push" + std::to_string(step));
            want.push_back(next.back());
            break;
        case 2:
            next.back() += "!";
            want.back() += "!";
            break;
        default:
            // Sometimes a run of removals, down across a leaf and a level.
            for (int k = (random() % 10 == 0 ? 1100 : 1); k > 0 && !want.empty(); --k) {
                next.pop_back();
                want.pop_back();
            }
            break;
        }
        list = std::move(next);
    }
    expectSame(list, want);
    for (const auto& [snapshot, expected] : snapshots)
        expectSame(snapshot, expected);
}

TEST(ChunkedListTest, EqualByLooksOnlyAtUnsharedLeavesAndFindsEveryDifference) {
    List a;
    for (int i = 0; i < 5000; ++i)
        a.push_back(std::to_string(i));
    int compared = 0;
    const auto eq = [&compared](const std::string& x, const std::string& y) {
        ++compared;
        return x == y;
    };
    List b = a;
    EXPECT_TRUE(a.equalBy(b, eq));
    EXPECT_EQ(compared, 0);

    b[4321] = "4321"; // the same value in an unshared leaf
    EXPECT_TRUE(a.equalBy(b, eq));
    // Writing b[4321] unshares the leaf holding that index even though the value is unchanged, so
    // equalBy calls eq once for each of that leaf's 32 elements, making the running total 0 + 32.
    EXPECT_EQ(compared, 32);

    for (const std::size_t at : {0u, 31u, 32u, 4999u}) {
        List c = a;
        c[at] = "other";
        EXPECT_FALSE(a.equalBy(c, eq)) << at;
        EXPECT_FALSE(c.equalBy(a, eq)) << at;
    }
    List longer = a;
    longer.push_back("x");
    EXPECT_FALSE(a.equalBy(longer, eq));
    EXPECT_TRUE(List().equalBy(List(), eq));
}

TEST(ChunkedListTest, IteratorsServeTheStandardAlgorithms) {
    ChunkedList<int> list;
    for (int i = 0; i < 1000; ++i)
        list.push_back(2 * i);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    const auto it = std::lower_bound(list.begin(), list.end(), 777);
    // Values are 0, 2, 4, ..., so the first not below 777 is 778 at index 389; it[-1] is index 388
    // (776) and it + 100 is index 489 (978).
    EXPECT_EQ(it - list.begin(), 389);
    EXPECT_EQ(*it, 778);
    EXPECT_EQ(it[-1], 776);
    EXPECT_EQ(*(it + 100), 978);
    // 2 × (0 + ... + 999) = 999000; 2i is a multiple of 3 exactly when i is, so i = 0, 3, ..., 999
    // gives 334 matches.
    EXPECT_EQ(std::accumulate(list.begin(), list.end(), 0), 999000);
    EXPECT_EQ(std::ranges::count_if(list, [](int x) { return x % 3 == 0; }), 334);
    const ChunkedList<int> small{1, 2, 3};
    EXPECT_EQ(std::vector<int>(small.begin(), small.end()), (std::vector<int>{1, 2, 3}));
    // Index 3 is one past the end of the three elements, so at must throw rather than read it.
    EXPECT_THROW((void)small.at(3), std::out_of_range);
}

} // namespace
} // namespace zel
