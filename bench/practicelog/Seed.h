#pragma once

// Generated practice: sessions on most days up to a last day, for the benchmarks and screenshots.

#include <string>

#include "practicelog/PracticeLog.h"

namespace practice_seed {

// About perDay sessions a day (a few days left out, so streaks break; never the last) on the days up to
// lastDay, of every tool, with progressions and patterns getting faster over time and listening scores
// (chord checks, play-along) in about half the sessions that can have one. The same every time.
// Returns how many were recorded.
int seed(practice_log::PracticeLog& log, int days, double perDay, const std::string& lastDay);

}  // namespace practice_seed
