/*
 * Serves random numbers and the local date from one state object, built on first use with a random
 * seed; seedRandom and overrideLocalDate change that shared state for later calls.
 */
#include "platform/SystemInfo.h"

#include <ctime>
#include <random>
#include <utility>

namespace platform {

namespace {

struct SystemState {
    std::mt19937_64 random{std::random_device{}()};
    std::optional<LocalDate> dateOverride;
};

SystemState& state() {
    static SystemState s;
    return s;
}

}  // namespace

int randomInt(int low, int high) {
    // The distribution requires low <= high.
    if (high < low) std::swap(low, high);
    std::uniform_int_distribution<int> pick(low, high);
    return pick(state().random);
}

void seedRandom(std::uint64_t seed) {
    state().random.seed(seed);
}

LocalDate localDate() {
    if (state().dateOverride) return *state().dateOverride;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0: 125 and 0 become 2025 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void overrideLocalDate(std::optional<LocalDate> date) {
    state().dateOverride = date;
}

}  // namespace platform
