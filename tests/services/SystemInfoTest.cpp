#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <vector>

using namespace platform;

TEST(SystemInfoTest, RandomNumbersStayInRangeAndRepeatWithTheSameSeed) {
    auto draw = [](std::uint64_t seed) {
        seedRandom(seed);
        std::vector<int> values;
        for (int i = 0; i < 2000; ++i) values.push_back(randomInt(0, 99));
        return values;
    };
    const std::vector<int> first = draw(42);
    EXPECT_EQ(draw(42), first);
    EXPECT_NE(draw(43), first);
    const std::set<int> seen(first.begin(), first.end());
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 99);
    EXPECT_EQ(seen.size(), 100u) << "every value from 0 to 99 turns up in 2000 draws";

    for (int i = 0; i < 100; ++i) {
        const int v = randomInt(9999999, 1);
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 9999999);
    }
    EXPECT_EQ(randomInt(5, 5), 5);
}

TEST(SystemInfoTest, LocalDateIsTodayUnlessOverridden) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const LocalDate today = localDate();
    // Tolerates the test running across midnight.
    EXPECT_TRUE(today.year == local.tm_year + 1900 || today.day == 1);
    EXPECT_GE(today.month, 1);
    EXPECT_LE(today.month, 12);

    overrideLocalDate(LocalDate{2018, 12, 9});
    EXPECT_EQ(localDate(), (LocalDate{2018, 12, 9}));
    overrideLocalDate(std::nullopt);
    EXPECT_EQ(localDate().year, today.year);
}
