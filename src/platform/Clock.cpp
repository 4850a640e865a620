/*
 * Real time is measured from construction as fractional milliseconds on a clock that never runs
 * backwards.
 */
#include "platform/Clock.h"

namespace platform {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::now() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace platform
