#pragma once

#include <cstdint>
#include <optional>

namespace platform {

struct LocalDate {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
    bool operator==(const LocalDate&) const = default;
};

// A random whole number from low to high, both included (the two are swapped when high < low).
// Unseeded, the sequence differs from run to run.
int randomInt(int low, int high);
// Makes the sequence of randomInt repeatable (tests).
void seedRandom(std::uint64_t seed);

// Today in the local time zone, or the date set by overrideLocalDate.
LocalDate localDate();
// Fixes the date that localDate reports (tests); std::nullopt returns to the real date.
void overrideLocalDate(std::optional<LocalDate> date);

}  // namespace platform
