#pragma once

// The player's choice of voicings: a fret window and a largest stretch. A fingering passes when
// every fretted string lies in the window and its highest fret less its lowest fretted fret is at
// most the stretch; open strings pass any window.

#include <optional>
#include <vector>

#include "ukecode/theory/MusicFunctions.h"

namespace ukecode {

struct VoicingFilter {
    int lowestFret = 0;
    int highestFret = MusicFunctions::MAX_FRETS;
    std::optional<int> span{};  // none: any stretch the search allows

    friend bool operator==(const VoicingFilter&, const VoicingFilter&) = default;
};

bool passesFilter(const FingeringRecord& record, const VoicingFilter& filter);

// The fingerings that pass, in their order.
std::vector<FingeringRecord> filterVoicings(std::vector<FingeringRecord> records,
                                            const VoicingFilter& filter);

}  // namespace ukecode
