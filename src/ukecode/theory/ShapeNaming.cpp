/*
 * Looks up the chord names that fit four frets, ranks them and builds the two display texts from
 * that ranking. In the player view the lowest-sounding string also feeds the ranking, and the
 * other names are written as chord symbols.
 */
#include "ukecode/theory/ShapeNaming.h"

#include <algorithm>

#include "ukecode/theory/PlayerView.h"
#include "ukecode/theory/StringNumbers.h"
#include "ukecode/theory/UkeTables.h"

namespace ukecode {

namespace {

// The column whose string sounds lowest, by octave and key (the tables count octaves from C).
std::optional<std::size_t> bassColumn(const Uke& uke, const FretsByColumn& frets) {
    // Pitches are compared rather than column order, so re-entrant tunings work. Only a strictly
    // lower pitch replaces the held one, so the first column wins a tie; no sounding note gives
    // none.
    std::optional<std::size_t> bass;
    int lowest = 0;
    for (int column = 1; column <= NUM_STRINGS; ++column) {
        const NoteWithOctave note = uke.getNote(uke.columnToString(column), ofColumn(frets, column));
        if (note.name.empty()) continue;
        const int pitch = note.octave * uke_tables::KEY_COUNT + uke.keyToNumber(note.name);
        if (!bass || pitch < lowest) {
            bass = placeOfNumber(column);
            lowest = pitch;
        }
    }
    return bass;
}

}  // namespace

ShapeNames nameShape(const Uke& uke, const FretsByColumn& frets) {
    ShapeNames names;
    if (std::optional<std::vector<ChordName>> found = uke.findChord(frets)) {
        names.ranked = uke.playerView() ? rankChordNamesAsPlayer(std::move(*found), bassColumn(uke, frets))
                                        : rankChordNames(std::move(*found));
    }
    // Points into names.ranked, which must stay unchanged while best is in use.
    const ChordName* best = names.best();
    if (best == nullptr) {
        names.title = ShapeNames::UNKNOWN;
        return names;
    }
    names.title = uke.makeChordDisplayName(uke.keyToNumber(best->root), uke.intervalTypeToNumber(best->type));
    // Index 0 is the title, so the bound is one higher: six names give 4, and indexes 1 to 3 are
    // written.
    const std::size_t others =
        std::min(names.ranked.size(), static_cast<std::size_t>(ShapeNames::MAX_OTHER_NAMES) + 1);
    for (std::size_t i = 1; i < others; ++i) {
        if (i > 1) names.subtitle += ", ";
        const ChordName& other = names.ranked[i];
        names.subtitle += uke.playerView() ? chordSymbol(loneChordRoot(other.root), other.type)
                                           : std::string(other.root) + std::string(other.type);
    }
    return names;
}

}  // namespace ukecode
