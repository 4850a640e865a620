// Which fingering a screen shows on its own: the first that sounds the root.

#include <gtest/gtest.h>

#include <string>

#include "ukecode/theory/Uke.h"
#include "ukecode/theory/UkeTables.h"
#include "ukecode/theory/Voicings.h"

namespace {

using ukecode::FretsByColumn;
using ukecode::Uke;

// Selects the chord, moves to the variation the instrument would show and reads that variation's
// frets. The order matters, because each call works on what the one before left in uke. The chord
// stays selected afterwards, and the tests rely on that when they look at allChordData.
FretsByColumn shownFrets(Uke& uke, std::string_view root, std::string_view type) {
    uke.setChord(root, type);
    (void)uke.getChordDataPattern(uke.shownVariation());
    return uke.getChordFingeringPattern().frets;
}

// True when at least one string sounds the note. Names are compared as text, so the note must be
// spelled the way the library spells it.
bool fretsSound(const Uke& uke, const FretsByColumn& frets, std::string_view note) {
    // Columns count from 1 but the frets array from 0, hence column - 1. The frets are stored by
    // column, so the string has to be looked up before its note can be asked for.
    for (int column = 1; column <= ukecode::NUM_STRINGS; ++column)
        if (uke.getNote(uke.columnToString(column), frets[column - 1]).name == note) return true;
    return false;
}

}  // namespace

// Every chord a progression can hold (each numeral of the mapping) in every key: the shown shape
// sounds the root whenever some fingering of the chord does, and is the first such one.
TEST(ShownVoicing, SoundsTheRootWheneverAFingeringDoes) {
    for (bool leftHanded : {false, true}) {
        Uke uke;
        uke.setLeftHandMode(leftHanded);
        // Counts the chords whose first fingering lacks the root, separately for each hand.
        int rootless = 0;
        for (int key = 1; key <= ukecode::uke_tables::KEY_COUNT; ++key) {
            for (const auto& mapping : ukecode::uke_tables::CHORD_PROGRESSION_MAPPING) {
                for (const ukecode::ProgressionChord& chord :
                     uke.generateChordProgression(key, {std::string(mapping.numeral)})) {
                    // Must come before the reads of allChordData below, since this call is what
                    // selects the chord.
                    const FretsByColumn frets = shownFrets(uke, chord.root, chord.type);
                    // The list's size serves as the mark for not found. The loop runs only while
                    // the mark stands, so it ends at the first fingering that sounds the root.
                    std::size_t firstWithRoot = uke.allChordData.size();
                    for (std::size_t i = 0;
                         i < uke.allChordData.size() && firstWithRoot == uke.allChordData.size(); ++i)
                        if (fretsSound(uke, uke.allChordData[i].frets, chord.root)) firstWithRoot = i;
                    // When no fingering has the root, the first one is expected.
                    const std::size_t expected = firstWithRoot == uke.allChordData.size() ? 0 : firstWithRoot;
                    // Has to precede the indexing below: with an empty list, expected would be 0
                    // and out of range.
                    ASSERT_FALSE(uke.allChordData.empty()) << chord.name;
                    EXPECT_EQ(frets, uke.allChordData[expected].frets) << chord.name;
                    if (!fretsSound(uke, uke.allChordData.front().frets, chord.root)) ++rootless;
                }
            }
        }
        // If every first fingering had its root, always showing the first would pass the checks
        // above. A count above zero proves that the choice made a difference, for both hands.
        EXPECT_GT(rootless, 0) << "the catalogue's chords include rootless first fingerings to mend";
    }
}

// The cases that showed another chord's shape under the name.
TEST(ShownVoicing, TheJazzChordsOfTheFaultShowARootedShape) {
    struct Case {
        const char* root;
        const char* type;
        FretsByColumn rootless;
    };
    // Read on strings tuned G C E A, the shape 2 0 1 0 sounds A C F A. That is an F major chord,
    // and the D of Dm7 is missing.
    const Case cases[] = {{"D", "m7", {2, 0, 1, 0}},
                          {"B", "m7", {2, 2, 2, 0}},
                          {"F#", "m7", {2, 1, 0, 0}},
                          {"A", "m7b5", {0, 3, 3, 3}},
                          {"F#", "m7b5", {2, 0, 0, 0}}};
    Uke uke;
    for (const Case& c : cases) {
        uke.setChord(c.root, c.type);
        ASSERT_FALSE(uke.allChordData.empty());
        // Confirms that the rootless shape still leads the library's list. Otherwise the checks
        // below would pass without any choice being made.
        EXPECT_EQ(uke.allChordData.front().frets, c.rootless) << c.root << c.type;
        const FretsByColumn shown = shownFrets(uke, c.root, c.type);
        EXPECT_NE(shown, c.rootless) << c.root << c.type;
        // Being different from the rootless shape is not enough, as another fingering could lack
        // the root as well.
        EXPECT_TRUE(fretsSound(uke, shown, c.root)) << c.root << c.type;
    }
}

TEST(ShownVoicing, NoRootedFingeringFallsBackToTheFirstAndAnEmptyListToZero) {
    // The notes are left empty, so the role "R" is what marks a fingering as rooted.
    ukecode::FingeringRecord rootless{.notes = {}, .frets = {1, 2, 3, 4}, .roles = {"3", "5", "7m", "3"}};
    ukecode::FingeringRecord rooted{.notes = {}, .frets = {5, 5, 5, 5}, .roles = {"3", "R", "7m", "5"}};
    const std::vector<ukecode::FingeringRecord> none = {rootless, rootless};
    const std::vector<ukecode::FingeringRecord> second = {rootless, rooted, rooted};
    EXPECT_EQ(ukecode::rootVoicingIndex(none), 0u);
    // Two rooted fingerings follow the rootless one, and the earlier of them, at index 1, must
    // win.
    EXPECT_EQ(ukecode::rootVoicingIndex(second), 1u);
    // Index 0 is also the answer for an empty list, so a caller has to check that there is a
    // fingering before using it.
    EXPECT_EQ(ukecode::rootVoicingIndex({}), 0u);
}

// The player's filter: a fingering passes when its fretted strings lie in the window and its
// stretch is at most the largest; open strings pass any window.
TEST(VoicingFilter, WindowAndStretchKeepTheFingeringsThatFit) {
    // A limit left unset in the filter does not restrict: with only a span given, the shape may
    // lie anywhere on the neck.
    struct Case {
        FretsByColumn frets;
        ukecode::VoicingFilter filter;
        bool passes;
    };
    // The stretch is the highest fretted string minus the lowest: 7 5 6 5 gives 7 - 5 = 2, which
    // passes a span of 2 and fails 1. Both window ends are inclusive, so 5 to 7 holds that shape
    // and 5 to 6 loses it to the 7. With no fretted string there is nothing to fail, even at span
    // 0.
    const Case cases[] = {
        {{0, 0, 0, 3}, {.lowestFret = 0, .highestFret = 3}, true},
        {{0, 0, 0, 3}, {.lowestFret = 5, .highestFret = 10}, false},
        {{0, 0, 0, 7}, {.lowestFret = 5, .highestFret = 10}, true},  // open strings pass any window
        {{7, 5, 6, 5}, {.lowestFret = 5, .highestFret = 7}, true},
        {{7, 5, 6, 5}, {.lowestFret = 5, .highestFret = 6}, false},
        {{7, 5, 6, 5}, {.span = 2}, true},
        {{7, 5, 6, 5}, {.span = 1}, false},
        {{0, 0, 0, 0}, {.lowestFret = 3, .highestFret = 5, .span = 0}, true},
        {{2, 2, 2, 2}, {.span = 0}, true},
    };
    for (const Case& c : cases) {
        const ukecode::FingeringRecord record{.notes = {}, .frets = c.frets, .roles = {}};
        EXPECT_EQ(ukecode::passesFilter(record, c.filter), c.passes)
            << c.frets[0] << c.frets[1] << c.frets[2] << c.frets[3];
    }

    // The instrument keeps to it, in library order, and the shown fingering is chosen within it.
    Uke uke;
    // setChord returns the number of fingerings. This count is taken before a filter is set, to
    // compare with the filtered one.
    const std::size_t all = static_cast<std::size_t>(uke.setChord("D", "m7"));
    uke.setVoicingFilter(ukecode::VoicingFilter{.lowestFret = 5, .highestFret = 10, .span = 2});
    // The chord is set again after the filter, so this count and allChordData hold only what
    // passes.
    const std::size_t kept = static_cast<std::size_t>(uke.setChord("D", "m7"));
    EXPECT_LT(kept, all);
    // An empty list would let the loop below pass without a check and leave index 0 out of range.
    ASSERT_GT(kept, 0u);
    for (const auto& record : uke.allChordData)
        EXPECT_TRUE(ukecode::passesFilter(record, *uke.getVoicingFilter()));
    // The root rule is applied to the filtered list, so the index counts within that list and not
    // within the full library.
    EXPECT_EQ(uke.shownFingering("D", "m7"),
              uke.allChordData[ukecode::rootVoicingIndex(uke.allChordData)].frets);
    // No Dm7 fingering fits this window. The count is then 0, and shownFingering reports nothing
    // instead of falling back to a shape that the filter refused.
    uke.setVoicingFilter(ukecode::VoicingFilter{.lowestFret = 16, .highestFret = 17, .span = 0});
    EXPECT_EQ(uke.setChord("D", "m7"), 0);
    EXPECT_EQ(uke.shownFingering("D", "m7"), std::nullopt);
}
