#include "utils/helpers/utils.h"

#include <utility>

#include "data/appState.h"
#include "platform/SystemInfo.h"

namespace utils {

namespace {

// The stand-in for the platform's random numbers that a test set, if any.
struct Randomness {
    RandomSource source;
};

RandomSource& randomSource() {
    return appPart<Randomness>().source;
}

}  // namespace

void setRandomSource(RandomSource source) {
    randomSource() = std::move(source);
}

int percent() {
    const RandomSource& source = randomSource();
    return source ? source(0, 99) : platform::randomInt(0, 99);
}

bool percentChance(double p) {
    return percent() < p;
}

}  // namespace utils
