// The history list on its own: where back and forward lead, and what a new pick drops.

#include <gtest/gtest.h>

#include "scenes/chordLibraryHistory.h"

TEST(ChordHistory, EmptyHistoryLeadsNowhere) {
    ChordHistory history;
    EXPECT_FALSE(history.canGoBack());
    EXPECT_FALSE(history.canGoForward());
    EXPECT_EQ(history.back({1, 1, 1}), std::nullopt);
    EXPECT_EQ(history.forward({1, 1, 1}), std::nullopt);
    EXPECT_EQ(history.position(), 1);
    EXPECT_EQ(history.end(), 1);
}

TEST(ChordHistory, BackRecordsTheCurrentChordSoForwardReturnsToIt) {
    ChordHistory history;
    history.push({1, 1, 4});  // C major at variation 4, left for a pick
    const ChordChoice current{10, 1, 2};
    const auto back = history.back(current);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (ChordChoice{1, 1, 4}));
    EXPECT_FALSE(history.canGoBack());
    EXPECT_TRUE(history.canGoForward());

    const auto forward = history.forward({1, 1, 6});
    ASSERT_TRUE(forward);
    EXPECT_EQ(*forward, current);
    EXPECT_FALSE(history.canGoForward());
    EXPECT_EQ(history.entry(1).variation, 6) << "the variation left behind is kept";

    // A pick from the middle drops what lay ahead.
    ASSERT_TRUE(history.back(current));
    history.push({1, 1, 6});
    EXPECT_EQ(history.end(), 2);
    EXPECT_FALSE(history.canGoForward());
    EXPECT_EQ(history.forward({5, 1, 1}), std::nullopt);
}
