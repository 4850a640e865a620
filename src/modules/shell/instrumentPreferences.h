#pragma once

// The instrument the user plays: its tuning and where the capo sits. Both are kept in the
// preference store with the options and applied to MY_UKE at start and whenever they change, so
// every practice screen follows them the next time it selects a chord or a scale.

#include <span>
#include <string>
#include <string_view>

#include "data/appState.h"
#include "ukecode/theory/CustomTuning.h"
#include "ukecode/theory/Tunings.h"

struct CustomTuning {
    std::string name;  // as the player named it
    ukecode::OpenStrings strings{};
};

struct InstrumentPreferences {
    std::string tuning{ukecode::STANDARD_TUNING.name};  // a name of ukecode::TUNINGS or of a custom tuning
    std::vector<CustomTuning> customTunings;            // the player's own, in the order made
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
// The player's own tunings, a list of {"name": ..., "strings": "A3 D4 F#4 B4"} under "customTunings".
inline constexpr const char* CUSTOM_TUNINGS_PREFERENCE_KEY = "customTunings";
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

// The player's own tuning of that name, or null.
const CustomTuning* findCustomTuning(std::string_view name);
// How a tuning is shown: "Low G (G3 C4 E4 A4)", "Open A (A3 D4 F#4 B4)"; its short form: "Low G",
// "Open A".
std::string tuningDisplayName(std::string_view name);
std::string tuningShortDisplayName(std::string_view name);
// Makes a tuning of the player's own (oldName "") or changes one (its name, its strings or both),
// stores the list and, when it is the tuning in use, applies it. Returns "" when done, else why
// not: an empty name, a name already taken, strings that are not four notes between D3 and B4, or a
// tuning the chord search cannot serve.
std::string saveCustomTuning(std::string_view oldName, std::string_view name, std::string_view strings);
// Deletes one; deleting the tuning in use makes the standard tuning the one in use. False for a
// name that is none of the player's.
bool deleteCustomTuning(std::string_view name);
