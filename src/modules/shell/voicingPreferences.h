#pragma once

// The player's choice of voicings (ukecode::VoicingFilter): a fret window and a largest stretch,
// kept in the preference store as numbers and applied to MY_UKE, so that the chord library and
// every screen that shows one fingering of a chord choose within it.

#include <optional>

#include "ukecode/theory/VoicingFilter.h"

// Keys in the "app" category: the window's lowest and highest fret and the largest stretch. A
// filter is set when the window is stored; the stretch is optional.
inline constexpr const char* VOICING_LOWEST_KEY = "voicingLowestFret";
inline constexpr const char* VOICING_HIGHEST_KEY = "voicingHighestFret";
inline constexpr const char* VOICING_SPAN_KEY = "voicingSpan";

// The stored filter: none when no window is stored, or when what is stored is no window (a value
// that is not a whole fret from 0 to the highest, a lowest fret above the highest) or the stretch
// is not a whole number from 0 up; such values are logged and ignored.
std::optional<ukecode::VoicingFilter> readVoicingFilter();
// Reads the stored filter and applies it to MY_UKE, when it exists.
void APPLY_VOICING_PREFERENCES();
// Stores the filter (none removes it) and applies it to MY_UKE at once; false when the store
// could not be written (the filter still holds for this run).
bool setVoicingFilter(std::optional<ukecode::VoicingFilter> filter);
