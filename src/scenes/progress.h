#pragma once

// The progress screen: the practice log as charts (minutes per day for four weeks against the daily
// goal, streaks, the items practised most, tempo over time), a day's sessions, and the export.

#include <string>

namespace progress_screen {

inline constexpr int DAYS_SHOWN = 28;
inline constexpr int MIN_GOAL = 5;  // minutes a day
inline constexpr int MAX_GOAL = 120;
inline constexpr int DEFAULT_GOAL = 15;
inline constexpr const char* GOAL_CATEGORY = "progress";
inline constexpr const char* GOAL_KEY = "dailyGoalMinutes";

// The daily goal from the preference store, clamped to MIN_GOAL..MAX_GOAL.
int dailyGoal();
// Today's local day; tests and screenshots may fix it.
std::string today();
void setTodayForTests(std::string day);

}  // namespace progress_screen
