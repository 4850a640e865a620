// The named tunings and the capo, carried through the instrument model.

#include <gtest/gtest.h>
#include <algorithm>

#include <array>
#include <set>
#include <string>

#include "ukecode/theory/ChordRanking.h"
#include "ukecode/theory/MusicTables.h"
#include "ukecode/theory/Uke.h"

using ukecode::FretsByColumn;
using ukecode::NoteWithOctave;
using ukecode::Uke;
namespace tables = ukecode::music_tables;

namespace {

// MIDI numbers of each tuning's open strings (C4 = 60), written out here rather than taken from the
// tuning table, so the check below does not lean on the code it checks.
struct OpenStrings {
    const char* tuning;
    std::array<int, 4> midi;
};
constexpr OpenStrings OPEN_STRINGS[] = {
    {"standard", {67, 60, 64, 69}},
    {"low-g", {55, 60, 64, 69}},
    {"d-tuning", {69, 62, 66, 71}},
    {"baritone", {50, 55, 59, 64}},
};

constexpr const char* SHARP_NAMES[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// The first-ranked name of a shape, as root and type code.
std::string bestName(const Uke& uke, const FretsByColumn& frets) {
    const auto names = uke.findChord(frets);
    if (!names || names->empty()) return "none";
    const ukecode::ChordName best = ukecode::rankChordNames(*names).front();
    return std::string(best.root) + " " + std::string(best.type);
}

std::string noteText(const NoteWithOctave& note) {
    return std::string(note.name) + std::to_string(note.octave);
}

}  // namespace

// Every fingering of the whole chord book, in every tuning and with and without a capo, sounds
// the notes of one of its chord's formulas and nothing else. The sounded notes come from MIDI
// numbers of the open strings plus the fret, so octaves and names are checked too.
TEST(Tunings, EveryFingeringOfTheChordBookSoundsItsChordInEveryTuning) {
    for (const OpenStrings& open : OPEN_STRINGS) {
        for (int capo : {0, 5, 7}) {
            Uke uke;
            ASSERT_TRUE(uke.applyTuning(open.tuning));
            ASSERT_TRUE(uke.setCapo(capo));
            // The window ends at the board's last fret or at the neck's (the 17th), the first of them.
            ASSERT_EQ(uke.toCase, std::min(12, 17 - capo));
            if (capo > 0) {
                EXPECT_EQ(uke.getNote(1, 17 - capo).octave, (open.midi[0] + 17) / 12 - 1) << "the 17th fret";
                EXPECT_TRUE(uke.getNote(1, 18 - capo).name.empty()) << "no place beyond the neck";
            }
            int total = 0;
            for (int key = 1; key <= 12; ++key) {
                for (int type = 1; type <= 29; ++type) {
                    const int count = uke.setChord(key, type);
                    const std::string chord = std::string(open.tuning) + " capo " + std::to_string(capo) +
                                              " " + SHARP_NAMES[key - 1] + " " +
                                              std::string(tables::CHORD_TYPES[type - 1].code);
                    if (capo == 0) {
                        EXPECT_GT(count, 0) << chord;
                    }
                    total += count;
                    const int rootClass = key - 1;
                    for (const ukecode::FingeringRecord& record : uke.allChordData) {
                        std::set<int> sounded;
                        for (int s = 0; s < 4; ++s) {
                            const int fret = record.frets[s];
                            ASSERT_GE(fret, 0);
                            ASSERT_LE(fret, uke.toCase) << chord;
                            const int midi = open.midi[s] + capo + fret;
                            const int pitchClass = midi % 12;
                            ASSERT_EQ(record.notes[s], SHARP_NAMES[pitchClass]) << chord;
                            ASSERT_EQ(uke.getNote(s + 1, fret).octave, midi / 12 - 1) << chord;
                            ASSERT_EQ(record.roles[s] == "R", pitchClass == rootClass) << chord;
                            sounded.insert((pitchClass - rootClass + 12) % 12);
                        }
                        bool fits = false;
                        for (const tables::Formula& variant : tables::CHORD_TYPES[type - 1].variants) {
                            std::set<int> wanted;
                            for (std::string_view code : variant)
                                wanted.insert(tables::semitonesOfCode(code));
                            fits = fits || wanted == sounded;
                        }
                        ASSERT_TRUE(fits) << chord << " frets " << record.frets[0] << record.frets[1]
                                          << record.frets[2] << record.frets[3];
                    }
                }
            }
            EXPECT_GT(total, 0);
        }
    }
}

TEST(Tunings, FirstFingeringsAndNamesOfTheOpenShapes) {
    struct Case {
        const char* tuning;
        const char* root;
        const char* type;
        FretsByColumn firstFrets;
        std::array<const char*, 4> sounds;  // by string, with octaves
        const char* named;                  // the best name of those frets
    };
    const Case cases[] = {
        {"standard", "C", "M", {0, 0, 0, 3}, {"G4", "C4", "E4", "C5"}, "C M"},
        {"low-g", "C", "M", {0, 0, 0, 3}, {"G3", "C4", "E4", "C5"}, "C M"},
        {"baritone", "G", "M", {0, 0, 0, 3}, {"D3", "G3", "B3", "G4"}, "G M"},
        // D tuning is the standard one a tone up: D major takes the C shape, and the open strings
        // sound D 6 (as G C E A sound C 6), not D major.
        {"d-tuning", "D", "M", {0, 0, 0, 3}, {"A4", "D4", "F#4", "D5"}, "D M"},
        {"d-tuning", "D", "6", {0, 0, 0, 0}, {"A4", "D4", "F#4", "B4"}, "D 6"},
    };
    for (const Case& c : cases) {
        Uke uke;
        ASSERT_TRUE(uke.applyTuning(c.tuning));
        EXPECT_EQ(uke.getTuningName(), c.tuning);
        ASSERT_GT(uke.setChord(c.root, c.type), 0) << c.tuning << " " << c.root << c.type;
        (void)uke.getChordDataPattern(1);
        const FretsByColumn frets = uke.getChordFingeringPattern().frets;
        EXPECT_EQ(frets, c.firstFrets) << c.tuning << " " << c.root << c.type;
        for (int s = 1; s <= 4; ++s) {
            const NoteWithOctave note = uke.getNote(s, frets[s - 1]);
            EXPECT_EQ(std::string(note.name) + std::to_string(note.octave), c.sounds[s - 1])
                << c.tuning << " string " << s;
        }
        EXPECT_EQ(bestName(uke, frets), c.named) << c.tuning;
    }
}

TEST(Tunings, ACapoRaisesWhatSoundsAndKeepsTheShapes) {
    Uke uke;
    ASSERT_TRUE(uke.setCapo(2));
    EXPECT_EQ(bestName(uke, {0, 0, 0, 3}), "D M");
    EXPECT_EQ(uke.makeCapoChordName(3, 1), "D (C shape, capo 2)");
    ASSERT_GT(uke.setChord("D", "M"), 0);
    EXPECT_EQ(uke.getCurrentChordDisplayPattern(1), (ukecode::DisplayPattern{1, 0, 2, 0, 3, 0, 4, 3}));
    // The samples are of what sounds; a tuner still plays the open strings.
    EXPECT_EQ(noteText(uke.getAltNoteName(1, 0)), "A4");
    EXPECT_EQ(noteText(uke.getAltNoteName(4, 3)), "D5");
    EXPECT_EQ(noteText(uke.getOpenAltNoteName(1)), "G4");

    // Shape names wrap below C and keep the type's code; sharps are spelled with "#".
    ASSERT_TRUE(uke.setCapo(3));
    EXPECT_EQ(uke.makeCapoChordName(1, 1), "C (A shape, capo 3)");
    EXPECT_EQ(uke.makeCapoChordName(5, 4), "Em7 (C#m7 shape, capo 3)");
    EXPECT_EQ(bestName(uke, {0, 0, 0, 3}), "D# M");

    // Without a capo the names are the display names of before.
    ASSERT_TRUE(uke.setCapo(0));
    EXPECT_EQ(uke.makeCapoChordName(2, 4), "C# / Db minor 7");
    EXPECT_EQ(uke.setChord(1, 1), 32);
    EXPECT_EQ(uke.toCase, 12);
}

TEST(Tunings, TuningAndCapoAreKeptApartAndFollowLeftHandMode) {
    Uke uke;
    ASSERT_TRUE(uke.setCapo(2));
    ASSERT_TRUE(uke.applyTuning("baritone"));
    EXPECT_EQ(uke.getCapo(), 2);
    EXPECT_EQ(noteText(uke.getNote(1, 0)), "E3");
    uke.setLeftHandMode(true);
    EXPECT_EQ(noteText(uke.getAltNoteName(4, 0)), "E3");
    EXPECT_EQ(noteText(uke.getOpenAltNoteName(4)), "D3");
    EXPECT_EQ(noteText(uke.getOpenAltNoteName(1)), "E4");
    EXPECT_EQ(noteText(uke.getOpenNote(1)), "D3") << "by string, whatever the hand";
    EXPECT_EQ(uke.getOpenNote(5), NoteWithOctave{});
    ASSERT_TRUE(uke.applyTuning("standard"));
    EXPECT_EQ(noteText(uke.getNote(1, 0)), "A4");
}

TEST(Tunings, BadNamesAndCapoFretsChangeNothing) {
    Uke uke;
    ASSERT_TRUE(uke.applyTuning("low-g"));
    ASSERT_TRUE(uke.setCapo(1));
    EXPECT_FALSE(uke.applyTuning("high-g"));
    EXPECT_FALSE(uke.applyTuning(""));
    EXPECT_FALSE(uke.setCapo(8));
    EXPECT_FALSE(uke.setCapo(-1));
    EXPECT_EQ(uke.getTuningName(), "low-g");
    EXPECT_EQ(uke.getCapo(), 1);
    EXPECT_EQ(noteText(uke.getNote(1, 0)), "G#3");
    // Open notes that are none of the named tunings have no name.
    ASSERT_TRUE(uke.setTuning({"A", "D", "F#", "B"}, {10, 3, 7, 12}, {3, 4, 4, 4}));
    EXPECT_EQ(uke.getTuningName(), "");
}
