/*
 * Turns note names into indexes into NOTES, does the arithmetic there with wrapping at the octave,
 * and maps results back to names. Chord naming packs the played notes into a twelve-bit set and
 * tests it against every root. A scale's note names can be fed to the fretboard search, which
 * compares them as text with the caller's note table. No state is kept between calls.
 */
#include "ukecode/theory/MusicFunctions.h"

#include <bitset>

#include "ukecode/theory/ChordTypeData.h"

namespace ukecode {

using namespace detail;

std::optional<int> MusicFunctions::noteDistance(std::string_view from, std::string_view to) {
    const int a = noteIndex(from);
    const int b = noteIndex(to);
    if (a < 0 || b < 0) return std::nullopt;
    return semitonesUp(a, b);
}

std::string_view MusicFunctions::transposeNote(std::string_view note, int count) {
    const int index = noteIndex(note);
    if (index < 0) return {};
    // The sum can pass the end of NOTES: "G#" (11) up 2 gives 13, which wraps to 1, "A#".
    return NOTES[static_cast<std::size_t>(semitonesUp(0, index + count))];
}

std::vector<int> MusicFunctions::intervalsToSemitones(std::span<const std::string_view> codes) {
    std::vector<int> semitones;
    semitones.reserve(codes.size());
    for (std::string_view code : codes) semitones.push_back(semitonesOfCode(code));
    return semitones;
}

std::optional<std::vector<ChordName>> MusicFunctions::getChordFromNotes(const PlayedStrings& played) {
    std::array<int, NUM_STRINGS> notes{};
    unsigned distinct = 0;  // bit n set when note n of NOTES is played
    for (int s = 0; s < NUM_STRINGS; ++s) {
        notes[s] = noteIndex(played[s]);  // "X", "" and anything else that is not a note: not played
        if (notes[s] >= 0) distinct |= 1u << notes[s];
    }
    // Doubled notes share a bit, so C on all four strings counts as one. Two or more notes that
    // match no chord type give an empty list instead of nullopt.
    if (std::bitset<OCTAVE>(distinct).count() < 2) return std::nullopt;

    std::vector<ChordName> names;
    for (int root = 0; root < OCTAVE; ++root) {
        // Rotates the set so that bit 0 stands for the root. C, E and G are bits 3, 7 and 10; for
        // root C (3) they become 0, 4 and 7, the semitones of a major chord.
        const unsigned aboveRoot =
            ((distinct >> root) | (distinct << (OCTAVE - root))) & ((1u << OCTAVE) - 1);
        const int type = TYPE_BY_SEMITONE_SET[aboveRoot];
        if (type < 0) continue;
        ChordName name{NOTES[root], CHORD_TYPES[type].code, {}};
        for (int s = 0; s < NUM_STRINGS; ++s)
            if (notes[s] >= 0)
                name.roles[s] = CHORD_TYPE_DATA[type].roleBySemitone[semitonesUp(root, notes[s])];
        names.push_back(name);
    }
    return names;
}

std::vector<std::string_view> MusicFunctions::getNotesFromScale(std::string_view root,
                                                                std::string_view scaleName) {
    const int rootNote = noteIndex(root);
    const int scale = scaleIndex(scaleName);
    if (rootNote < 0 || scale < 0) return {};
    std::vector<std::string_view> notes;
    notes.reserve(SCALES[scale].intervals.size() + 1);
    notes.push_back(NOTES[rootNote]);
    for (std::string_view code : SCALES[scale].intervals)
        notes.push_back(NOTES[semitonesUp(0, rootNote + semitonesOfCode(code))]);
    return notes;
}

std::vector<ScaleNoteEntry> MusicFunctions::findAllScaleNotes(std::span<const std::string_view> scaleNotes,
                                                              int lowestFret, int highestFret,
                                                              const NoteTable& noteTable,
                                                              ScalePositionOptions options) {
    // The table is indexed without a range check, so the window is clamped first. A window left
    // empty still yields an entry per note, with no positions.
    const int firstFret = std::max(lowestFret, 0);
    const int lastFret = std::min(highestFret, MAX_FRETS);
    std::vector<ScaleNoteEntry> entries;
    entries.reserve(scaleNotes.size() + 1);
    for (std::string_view note : scaleNotes) {
        ScaleNoteEntry entry{note, {}};
        for (int fret = firstFret; fret <= lastFret; ++fret)
            for (int string = 1; string <= NUM_STRINGS; ++string)
                if (noteTable.at(string, fret) == note)
                    entry.positions.push_back({options.leftHanded ? NUM_STRINGS + 1 - string : string, fret});
        entries.push_back(std::move(entry));
    }
    if (!entries.empty()) {
        const ScaleNoteEntry& first = entries.front();
        // Built in full before the push_back, because first refers into entries.
        ScaleNoteEntry closing{first.note, {}};
        if (!first.positions.empty())
            closing.positions.assign(first.positions.begin() + 1, first.positions.end());
        entries.push_back(std::move(closing));
    }
    return entries;
}

}  // namespace ukecode
