/*
 * Looks for the role "R" in fingerings to choose one by its index.
 */
#include "ukecode/theory/Voicings.h"

#include <algorithm>

namespace ukecode {

bool soundsRoot(const FingeringRecord& record) {
    return std::find(record.roles.begin(), record.roles.end(), std::string_view("R")) != record.roles.end();
}

std::size_t rootVoicingIndex(std::span<const FingeringRecord> records) {
    const auto found = std::find_if(records.begin(), records.end(), soundsRoot);
    // An empty list also gives 0, so check for one before indexing.
    return found == records.end() ? 0 : static_cast<std::size_t>(found - records.begin());
}

}  // namespace ukecode
