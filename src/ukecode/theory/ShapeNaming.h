#pragma once

// What the chord finder calls a shape of four frets: the best name as a title and up to three other
// names as a subtitle. strumora-cli names shapes through the same function, so the two always agree.

#include <optional>
#include <string>
#include <vector>

#include "ukecode/theory/ChordRanking.h"
#include "ukecode/theory/Uke.h"

namespace ukecode {

struct ShapeNames {
    static constexpr int MAX_OTHER_NAMES = 3;
    static constexpr const char* UNKNOWN = "Unknown";

    // Every name of the notes, best first (rankChordNames); empty when nothing fits, or when fewer
    // than two different notes sound.
    std::vector<ChordName> ranked;
    // The best name as a display name ("C# / Db minor 7"), or "Unknown".
    std::string title;
    // Names 2 to 4, each root and type code run together ("Am7"), or as chord symbols in the
    // player view ("Bbmaj7"), joined by ", "; "" when none.
    std::string subtitle;

    const ChordName* best() const { return ranked.empty() ? nullptr : &ranked.front(); }
};

// Names the chord under four frets by column (left-hand mode as set on the instrument).
ShapeNames nameShape(const Uke& uke, const FretsByColumn& frets);

}  // namespace ukecode
