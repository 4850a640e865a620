/*
 * Tests fingerings one by one against a fret window and a largest stretch, and thins a list to
 * those that pass.
 */
#include "ukecode/theory/VoicingFilter.h"

#include <algorithm>

namespace ukecode {

bool passesFilter(const FingeringRecord& record, const VoicingFilter& filter) {
    int low = MusicFunctions::MAX_FRETS + 1, high = 0;
    for (int fret : record.frets) {
        if (fret <= 0) continue;
        if (fret < filter.lowestFret || fret > filter.highestFret) return false;
        low = std::min(low, fret);
        high = std::max(high, fret);
    }
    // Frets 0, 2, 5, 3 give low 2 and high 5, so a span of 3 passes and 2 fails. With all strings
    // open, high stays 0.
    return !filter.span || high == 0 || high - low <= *filter.span;
}

std::vector<FingeringRecord> filterVoicings(std::vector<FingeringRecord> records,
                                            const VoicingFilter& filter) {
    records.erase(
        std::remove_if(records.begin(), records.end(),
                       [&filter](const FingeringRecord& record) { return !passesFilter(record, filter); }),
        records.end());
    return records;
}

}  // namespace ukecode
