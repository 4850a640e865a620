#pragma once

// The progression details overlay of the chord progressions screen: what the progression is made
// of, its chords in the current key, its description and its notes, on a veil over everything.
// The back key closes it as it closes a help overlay.

#include <memory>
#include <string>
#include <vector>

#include "modules/wtf_02/wtf_02_spec.h"
#include "utils/chrome/globals_helpOverlay.h"

struct ProgressionDetails {
    std::string name;
    std::vector<std::string> sequence;  // the catalogue's numerals, as written
    bool absolute = false;              // the sequence is chord symbols, which no key moves
    std::string keyName;                // the key's sharp name ("C#")
    std::vector<std::string> chordNames;
    std::string description;
    std::string notes;  // pieces separated by "#"
};

// The overlay's rich-text rows.
std::vector<wtf_02::LineRecord> progressionDetailsLines(const ProgressionDetails& details);

// Opens the overlay in front of everything and makes it the overlay the back key closes; its close
// button (id "detailsClose") destroys it.
std::shared_ptr<HelpOverlay> newProgressionDetailsOverlay(const ProgressionDetails& details);
