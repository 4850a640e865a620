#pragma once

// The instrument the user plays: its tuning and where the capo sits. Both are kept in the
// preference store with the options and applied to MY_UKE at start and whenever they change, so
// every practice screen follows them the next time it selects a chord or a scale.

#include <span>
#include <string>
#include <string_view>

#include "data/appState.h"
#include "ukecode/Tunings.h"

struct InstrumentPreferences {
    std::string tuning{ukecode::STANDARD_TUNING.name};  // one of the names of ukecode::TUNINGS
    int capo = 0;                                       // 0 (none) to ukecode::MAX_CAPO
    double referenceHz = 440;                           // A4, 415 to 466 in whole hertz
};
inline InstrumentPreferences& INSTRUMENT_PREFERENCES = appPart<InstrumentPreferences>();

// Both are stored in the "app" category: the tuning's name under "tuning", the capo's fret as a
// number under "capo". Files of earlier versions held one flag per tuning and per capo fret
// ("optionTuningLowG", "optionCapo2"); they are read when the values are absent and removed when
// the values are next stored.
inline constexpr const char* TUNING_PREFERENCE_KEY = "tuning";
inline constexpr const char* CAPO_PREFERENCE_KEY = "capo";
// The reference pitch, A4 in hertz, as a number under "referencePitch".
inline constexpr const char* REFERENCE_PREFERENCE_KEY = "referencePitch";
std::string tuningPreferenceKey(std::string_view tuning);
std::string capoPreferenceKey(int fret);  // fret 1 to MAX_CAPO

// Reads the tuning and the capo from the store (defaults for what is missing or unknown).
void READ_INSTRUMENT_PREFERENCES();
// Applies the tuning and the capo to MY_UKE, when it exists, and the reference pitch to the
// engine's audio.
void APPLY_INSTRUMENT_PREFERENCES();

// Choose the tuning by name or put the capo on a fret: stored at once and applied to MY_UKE.
// False, changing nothing, for a name that is not a tuning or a fret outside 0 to MAX_CAPO.
// Screens select their chord or scale again afterwards to show it in the new tuning.
bool applyTuning(std::string_view name);
bool setCapo(int fret);
// Sets the reference pitch (A4 = hz) and stores it; false, changing nothing, outside 415 to 466 Hz
// or for a fraction. The tuner's tones and listener and every played sample follow it.
bool setReferencePitch(double hz);
