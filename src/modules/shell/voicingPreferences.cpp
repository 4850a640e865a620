/*
 * Keeps the chosen voicing filter in the preference store and hands it to MY_UKE. Reading checks
 * each stored number before building a filter, and a bad one drops the whole filter rather than
 * part of it. Changing the filter writes the store first, then updates MY_UKE whether or not the
 * write worked.
 */
#include "modules/shell/voicingPreferences.h"

#include <cmath>
#include <memory>
#include <string>

#include "modules/shell/appGlobals.h"
#include "modules/shell/preferences.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "ukecode/theory/Uke.h"

namespace {

// A whole number from least to most, or none.
std::optional<int> wholeIn(std::optional<double> value, int least, int most) {
    // NaN and infinity are refused, and so is a fraction: 2.5 differs from its floor 2. The range
    // test comes before the cast because converting a double that int cannot hold is undefined.
    if (!value || !std::isfinite(*value) || *value != std::floor(*value) || *value < least || *value > most)
        return std::nullopt;
    return static_cast<int>(*value);
}

}  // namespace

std::optional<ukecode::VoicingFilter> readVoicingFilter() {
    const platform::Preferences& prefs = preferenceStore();
    const int top = ukecode::MusicFunctions::MAX_FRETS;
    // One stored end of the window is enough to go on, so a half-written window is logged below,
    // while an empty store returns quietly.
    const bool present = prefs.get(PREFERENCE_CATEGORY, VOICING_LOWEST_KEY) != nullptr ||
                         prefs.get(PREFERENCE_CATEGORY, VOICING_HIGHEST_KEY) != nullptr;
    if (!present) return std::nullopt;
    const std::optional<int> lowest =
        wholeIn(prefs.getNumber(PREFERENCE_CATEGORY, VOICING_LOWEST_KEY), 0, top);
    const std::optional<int> highest =
        wholeIn(prefs.getNumber(PREFERENCE_CATEGORY, VOICING_HIGHEST_KEY), 0, top);
    const bool spanStored = prefs.get(PREFERENCE_CATEGORY, VOICING_SPAN_KEY) != nullptr;
    const std::optional<int> span = wholeIn(prefs.getNumber(PREFERENCE_CATEGORY, VOICING_SPAN_KEY), 0, top);
    // A missing stretch is fine, but one that is stored and invalid rejects the window too.
    if (!lowest || !highest || *lowest > *highest || (spanStored && !span)) {
        platform::log("The stored voicing filter is not a fret window; every fingering is shown");
        return std::nullopt;
    }
    return ukecode::VoicingFilter{.lowestFret = *lowest, .highestFret = *highest, .span = span};
}

void APPLY_VOICING_PREFERENCES() {
    if (MY_UKE) MY_UKE->setVoicingFilter(readVoicingFilter());
}

bool setVoicingFilter(std::optional<ukecode::VoicingFilter> filter) {
    platform::Preferences& prefs = preferenceStore();
    bool stored = false;
    if (!filter) {
        stored =
            prefs.remove(PREFERENCE_CATEGORY, {VOICING_LOWEST_KEY, VOICING_HIGHEST_KEY, VOICING_SPAN_KEY});
    } else {
        stored = prefs.setValues(PREFERENCE_CATEGORY, {{VOICING_LOWEST_KEY, filter->lowestFret},
                                                       {VOICING_HIGHEST_KEY, filter->highestFret}});
        // A filter without a stretch removes the old key, or the next start would combine the new
        // window with the previous stretch. If the window was not written, the stretch is left
        // alone.
        stored = stored && (filter->span ? prefs.set(PREFERENCE_CATEGORY, VOICING_SPAN_KEY, *filter->span)
                                         : prefs.remove(PREFERENCE_CATEGORY, {VOICING_SPAN_KEY}));
    }
    if (!stored) platform::log("The voicing filter could not be stored");
    if (MY_UKE) MY_UKE->setVoicingFilter(filter);
    return stored;
}
