// The note samples cover every place of the board in every tuning, with any capo.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/appData.h"
#include "ukecode/theory/Uke.h"

TEST(SampleTable, EveryTuningAndCapoFindsASampleOnEveryFret) {
    std::set<std::string> keys;
    for (const data::SampleEntry& entry : data::SMR_audio().notes) keys.insert(entry.key);
    std::set<std::string> sounded;
    for (const ukecode::TuningSpec& tuning : ukecode::TUNINGS) {
        for (int capo = 0; capo <= ukecode::MAX_CAPO; ++capo) {
            ukecode::Uke uke;
            ASSERT_TRUE(uke.applyTuning(tuning.name));
            ASSERT_TRUE(uke.setCapo(capo));
            for (int column = 1; column <= ukecode::NUM_STRINGS; ++column) {
                // The open strings, as a tuner plays them, and every fret above the capo.
                const ukecode::NoteWithOctave open = uke.getOpenAltNoteName(column);
                sounded.insert(std::string(open.name) + std::to_string(open.octave));
                for (int fret = 0; fret <= uke.toCase; ++fret) {
                    const ukecode::NoteWithOctave note = uke.getAltNoteName(column, fret);
                    const std::string key = std::string(note.name) + std::to_string(note.octave);
                    EXPECT_TRUE(keys.contains(key))
                        << key << ": " << tuning.name << ", capo " << capo << ", column " << column;
                    sounded.insert(key);
                }
            }
        }
    }
    // The table holds no note that nothing plays: D3 to E6 are all reached.
    EXPECT_EQ(sounded, keys);
}
