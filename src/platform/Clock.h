#pragma once

#include <chrono>

namespace platform {

// Milliseconds since the engine started. Real in the app, virtual in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

// Wall time from a steady clock, counted from construction.
class RealClock final : public Clock {
public:
    RealClock();
    double now() const override;

private:
    std::chrono::steady_clock::time_point start_;
};

// Time that moves only when told to; the engine sets it to each due time in turn.
class VirtualClock final : public Clock {
public:
    double now() const override { return now_; }
    // Never moves backwards: an earlier time is ignored.
    void set(double ms) {
        if (ms > now_) now_ = ms;
    }

private:
    double now_ = 0;
};

}  // namespace platform
