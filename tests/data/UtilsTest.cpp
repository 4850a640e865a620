/*
 * Pins down the edge cases of the small helpers: splitting and trimming text, clamping numbers and
 * drawing percentages. The text and number tests compare fixed inputs with results. The percentage
 * tests go through a replaceable random source, which a fixture swaps for a counting one and puts
 * back after each test.
 */
#include "utils/helpers/utils.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/SystemInfo.h"

namespace {

using Pieces = std::vector<std::string>;

TEST(Explode, SplitsAtEveryPlainDelimiter) {
    struct Case {
        const char* delimiter;
        const char* text;
        Pieces expected;
    };
    // A text with n delimiters gives n + 1 pieces, empty ones included: "I,,V" has two commas and
    // gives three pieces, and the empty text gives one empty piece. A longer delimiter is matched
    // whole, so the four dashes in "a--b----c" are two delimiters with an empty piece between
    // them.
    const Case cases[] = {
        {",", "I,IV,V", {"I", "IV", "V"}},
        {",", "I,,V", {"I", "", "V"}},
        {",", "I,IV,", {"I", "IV", ""}},
        {",", ",I", {"", "I"}},
        {",", ",", {"", ""}},
        {",", "", {""}},
        {",", "ii-V7", {"ii-V7"}},
        {".", "a.b", {"a", "b"}},  // no pattern: "." is a dot, not any character
        {"--", "a--b----c", {"a", "b", "", "c"}},
        {", ", "I, IV,V", {"I", "IV,V"}},  // pieces are not trimmed
    };
    for (const Case& c : cases) {
        auto pieces = utils::explode(c.delimiter, c.text);
        ASSERT_TRUE(pieces.has_value()) << c.text;
        EXPECT_EQ(*pieces, c.expected) << "'" << c.delimiter << "' in '" << c.text << "'";
    }
}

TEST(Explode, EmptyDelimiterGivesNothing) {
    EXPECT_FALSE(utils::explode("", "a,b").has_value());
}

TEST(Trim, RemovesWhiteSpaceAtBothEndsOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"  a b  ", "a b"}, {"\t\r\n a\n", "a"}, {"   ", ""}, {"", ""}, {"x", "x"}, {"\va  b\f", "a  b"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(utils::trim(text), expected) << "'" << text << "'";
    // A missing optional is trimmed like an empty string.
    EXPECT_EQ(utils::trim(std::optional<std::string>()), "");
    EXPECT_EQ(utils::trim(std::optional<std::string>(" ok ")), "ok");
}

TEST(Clamp, LowWinsWhenTheBoundsCross) {
    EXPECT_EQ(utils::clamp(5, 0, 10), 5);
    EXPECT_EQ(utils::clamp(-3, 0, 10), 0);
    EXPECT_EQ(utils::clamp(12.5, 0.0, 10.0), 10.0);
    // The result is as if the value were capped first and raised last: 5 capped at 0 is 0, then
    // raised to 10. std::clamp has undefined behaviour for such bounds.
    EXPECT_EQ(utils::clamp(5, 10, 0), 10);
}

class Percent : public ::testing::Test {
protected:
    // The source outlives a test, and the cycling one captures the fixture, so it must be dropped
    // before the fixture is destroyed.
    void TearDown() override { utils::setRandomSource({}); }

    // A source that walks through 0, 1, ... 99 and starts again, so one cycle draws every value once.
    void useCyclingSource() {
        utils::setRandomSource([this](int low, int high) {
            EXPECT_EQ(low, 0);
            EXPECT_EQ(high, 99);
            return next_++ % 100;
        });
    }

    // A hundred draws in a row from the cycling source hold each value once wherever they begin,
    // so the count is exact and not a matter of luck. For 30, the draws 0 to 29 hit and 30 to 99
    // miss.
    int countTrue(double p) {
        int hits = 0;
        for (int i = 0; i < 100; ++i) hits += utils::percentChance(p) ? 1 : 0;
        return hits;
    }

private:
    int next_ = 0;
};

TEST_F(Percent, ChanceIsTheShareOfDrawsBelowIt) {
    useCyclingSource();
    EXPECT_EQ(countTrue(0), 0);
    EXPECT_EQ(countTrue(100), 100);
    EXPECT_EQ(countTrue(30), 30);
    EXPECT_EQ(countTrue(1), 1);  // only the draw 0
    EXPECT_EQ(countTrue(99), 99);
}

TEST_F(Percent, PlatformSourceCoversZeroToNinetyNine) {
    platform::seedRandom(12345);
    std::set<int> seen;
    // With 100 equally likely values, the chance that a given one is absent from 5000 draws is
    // 0.99 to the power 5000, which is practically zero.
    for (int i = 0; i < 5000; ++i) {
        const int p = utils::percent();
        ASSERT_GE(p, 0);
        ASSERT_LE(p, 99);
        seen.insert(p);
    }
    EXPECT_EQ(seen.size(), 100u);
}

}  // namespace
