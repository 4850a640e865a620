// The player view's vocabulary: chord symbols, spelling by key, finder names as a player names a
// shape, finger numbers after a barre, and the fret number of a shape up the neck.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ukecode/theory/MusicTables.h"
#include "ukecode/theory/PlayerView.h"
#include "ukecode/theory/ShapeNaming.h"
#include "ukecode/theory/Uke.h"
#include "ukecode/theory/Voicings.h"

namespace {

using ukecode::FretsByColumn;
using ukecode::Uke;

// Joins the notes with single spaces and none at either end, so that a whole scale can be compared
// with one literal such as "C D E F G A B". The separator goes in front of a note, and only once
// the text holds something.
std::string spaced(const std::vector<std::string_view>& notes) {
    std::string text;
    for (std::string_view note : notes) text += (text.empty() ? "" : " ") + std::string(note);
    return text;
}

}  // namespace

// The rows stand in the order of CHORD_TYPES and are compared index by index, so a type added,
// removed or moved in that table needs the same change here.
TEST(PlayerViewSymbols, EveryChordTypeHasItsSymbol) {
    const std::vector<std::pair<std::string_view, std::string_view>> table = {
        {"M", "C"},        {"m", "Cm"},         {"7", "C7"},           {"m7", "Cm7"},
        {"sus4", "Csus4"}, {"7sus4", "C7sus4"}, {"dim", "Cdim"},       {"dim7", "Cdim7"},
        {"7M", "Cmaj7"},   {"m7M", "Cm(maj7)"}, {"7b5", "C7b5"},       {"m7b5", "Cm7b5"},
        {"aug", "Caug"},   {"aug7", "C7#5"},    {"add9", "Cadd9"},     {"madd9", "Cmadd9"},
        {"sus2", "Csus2"}, {"7sus2", "C7sus2"}, {"7Maug5", "Cmaj7#5"}, {"5", "C5"},
        {"6", "C6"},       {"m6", "Cm6"},       {"9", "C9"},           {"M9", "Cmaj9"},
        {"m9", "Cm9"},     {"69", "C6/9"},      {"7b9", "C7b9"},       {"7aug9", "C7#9"},
        {"13", "C13"},
    };
    // An ASSERT, because the loop uses one index for both tables and would read past the end of
    // CHORD_TYPES if that one were shorter.
    ASSERT_EQ(table.size(), ukecode::music_tables::CHORD_TYPES.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].first, ukecode::music_tables::CHORD_TYPES[i].code);
        EXPECT_EQ(ukecode::chordSymbol("C", table[i].first), table[i].second);
    }
    // The root is kept as given and only the type code is turned into a suffix; a code without a
    // symbol comes back as it is.
    EXPECT_EQ(ukecode::chordSymbol("Bb", "m7b5"), "Bbm7b5");
    EXPECT_EQ(ukecode::chordSymbolSuffix("xyz"), "xyz");
    // The wheel writes "major" where chordSymbol adds nothing to the root. Its entry 8 agrees with
    // row 8 of the table, where 7M gives Cmaj7.
    EXPECT_EQ(ukecode::SYMBOL_WHEEL[0], "major");
    EXPECT_EQ(ukecode::SYMBOL_WHEEL[8], "maj7");
}

// The seven degrees of every major key as the key writes them: flats in the flat keys, sharps
// otherwise, and the common name for a note the twelve names lack (Cb in Gb major is B).
TEST(PlayerViewSpelling, TheDegreesOfEveryKey) {
    const char* const expected[12] = {
        "C D E F G A B",     "Db Eb F Gb Ab Bb C", "D E F# G A B C#",    "Eb F G Ab Bb C D",
        "E F# G# A B C# D#", "F G A Bb C D E",     "Gb Ab Bb B Db Eb F", "G A B C D E F#",
        "Ab Bb C Db Eb F G", "A B C# D E F# G#",   "Bb C D Eb F G A",    "B C# D# E F# G# A#",
    };
    // Keys count from 1 and both arrays from 0, hence key - 1.
    for (int key = 1; key <= 12; ++key) {
        const auto accidentals = ukecode::keyAccidentals(key);
        std::vector<std::string_view> spelled;
        // The scale arrives with sharps and spellNote rewrites it: for key 2, C# D# F F# G# A# C
        // becomes Db Eb F Gb Ab Bb C.
        for (std::string_view note : ukecode::MusicFunctions::getNotesFromScale(
                 ukecode::uke_tables::KEY_NAMES[static_cast<std::size_t>(key - 1)], "Major"))
            spelled.push_back(ukecode::spellNote(note, accidentals));
        EXPECT_EQ(spaced(spelled), expected[key - 1]) << "key " << key;
    }
    // Relative minors follow their major key: D, G, C, F, Bb and Eb minor write flats.
    const std::vector<std::pair<int, ukecode::Accidentals>> minors = {
        {3, ukecode::Accidentals::Flats},   {8, ukecode::Accidentals::Flats},
        {1, ukecode::Accidentals::Flats},   {6, ukecode::Accidentals::Flats},
        {11, ukecode::Accidentals::Flats},  {4, ukecode::Accidentals::Flats},
        {10, ukecode::Accidentals::Sharps}, {5, ukecode::Accidentals::Sharps},
        {7, ukecode::Accidentals::Sharps},  {2, ukecode::Accidentals::Sharps},
        {9, ukecode::Accidentals::Sharps},  {12, ukecode::Accidentals::Sharps}};
    // The second argument asks for the minor key on the same note. Key 3 shows that it matters: D
    // major has F# and C#, while D minor has Bb.
    for (const auto& [key, accidentals] : minors)
        EXPECT_EQ(ukecode::keyAccidentals(key, true), accidentals) << "minor key " << key;
    // A name that is no note passes through unchanged.
    EXPECT_EQ(ukecode::spellNote("H", ukecode::Accidentals::Flats), "H");
}

// One Uke goes through the switch to the player view, then gets a capo, then spells progressions.
// The steps share its state, so their order counts: the plain name has to be read before
// setPlayerView.
TEST(PlayerViewSpelling, LoneChordsAndTheInstrument) {
    std::string roots;
    for (std::string_view root : ukecode::loneChordRoots()) roots += std::string(root) + " ";
    // Outside a key the black notes are mostly flats, but F# keeps its sharp. The trailing space
    // comes from the loop, which adds one after each root.
    EXPECT_EQ(roots, "C Db D Eb E F F# G Ab A Bb B ");

    Uke uke;
    // Key and type numbers count from 1 here: 11 is A# and 4 is m7, the type found at index 3 of
    // the display list below.
    EXPECT_EQ(uke.makeChordDisplayName(11, 4), "A# / Bb minor 7");
    uke.setPlayerView(true);
    EXPECT_EQ(uke.makeChordDisplayName(11, 4), "Bbm7");
    EXPECT_EQ(uke.makeChordDisplayName(7, 1), "F#");
    EXPECT_EQ(uke.getDisplayNameList()[1], "Db");
    EXPECT_EQ(uke.getChordDisplayList()[3], "m7");
    EXPECT_EQ(uke.makeScaleDisplayName(4, 1), "Eb Major");
    EXPECT_EQ(uke.makeScaleDisplayName(1, 2), "C Natural Minor");
    ASSERT_TRUE(uke.setCapo(2));
    // The arguments name the chord that sounds, and the shape lies the capo's two semitones lower:
    // D is played as C, and C7 as Bb7.
    EXPECT_EQ(uke.makeCapoChordName(3, 1), "D (C shape, capo 2)");
    EXPECT_EQ(uke.makeCapoChordName(1, 3), "C7 (Bb7 shape, capo 2)");

    // Progression chords are spelled by their key, names and symbols alike.
    std::vector<std::string> names;
    // The D# row is treated as Eb, so its V7 is Bb7 and not A#7.
    for (const auto& [key, numerals] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"F", {"IV", "V7"}}, {"B", {"IV", "ii7"}}, {"F#", {"IV", "bVII"}}, {"D#", {"ii7", "V7"}}})
        for (const auto& chord : uke.generateChordProgression(key, numerals)) {
            names.push_back(chord.name);
            // The symbol is worked out again from the key and must agree with the name stored in
            // the chord.
            EXPECT_EQ(uke.progressionChordSymbol(key, chord), chord.name);
        }
    EXPECT_EQ(names, (std::vector<std::string>{"Bb", "C7", "E", "C#m7", "B", "Fm7b5", "Fm7", "Bb7"}));
    // As a key, number 7 is Gb, though the lone chord with the same number was F# above.
    EXPECT_EQ(uke.spelledKeyName(7), "Gb");
    EXPECT_EQ(uke.spelledKeyName(2), "Db");
    EXPECT_EQ(uke.spelledKeyName(12), "B");
}

// The finder's title as a player names the shape, the other names in the subtitle; unchanged
// without the player view.
TEST(PlayerViewRanking, TheFinderNamesShapesAsPlayersDo) {
    struct Case {
        FretsByColumn frets;
        const char* title;
        const char* inSubtitle;
        const char* plainTitle;
    };
    // In standard tuning 0 4 3 2 sounds G E G B: a whole E minor, but a G6 without its D. 2 2 1 3
    // sounds A D F C, which is all of Dm7 and all of F6, so there the added sixth loses.
    const Case cases[] = {
        {{0, 4, 3, 2}, "Em", "G6", "G 6"},         {{2, 2, 1, 3}, "Dm7", "F6", "F 6"},
        {{3, 3, 3, 3}, "Cm7", "Eb6", "D# / Eb 6"}, {{0, 0, 0, 3}, "C", "", "C major"},
        {{2, 2, 2, 0}, "D", "", "D major"},
    };
    for (const Case& c : cases) {
        Uke uke;
        // Read before the switch, since the same shape is titled differently afterwards: 0 4 3 2
        // goes from "G 6" to "Em". Each case takes a new Uke so that it starts in the plain view.
        EXPECT_EQ(ukecode::nameShape(uke, c.frets).title, c.plainTitle);
        uke.setPlayerView(true);
        const ukecode::ShapeNames names = ukecode::nameShape(uke, c.frets);
        EXPECT_EQ(names.title, c.title);
        EXPECT_NE(names.subtitle.find(c.inSubtitle), std::string::npos) << names.subtitle;
    }
}

TEST(PlayerViewRanking, CompleteChordsThenFewerAddedTonesThenTheRootInTheBass) {
    using ukecode::ChordName;
    // Each list gives the interval that sounds on each string, in column order.
    const ChordName sixth{"G", "6", {"R", "6", "R", "3"}};         // D missing
    const ChordName minor{"E", "m", {"5", "3m", "R", "5"}};        // complete
    const ChordName added{"F", "6", {"3", "6", "R", "5"}};         // complete, one added tone
    const ChordName seventh{"D", "m7", {"5", "R", "3m", "7m"}};    // complete, root in the bass (entry 1)
    const ChordName rootAbove{"A", "m7", {"R", "3m", "5", "7m"}};  // complete, root not in the bass
    // A sixth chord is made of R, 3, 5 and 6; this one sounds R, 6, R and 3, so the fifth is the
    // one note missing.
    EXPECT_EQ(ukecode::missingNotes(sixth), 1);
    EXPECT_EQ(ukecode::missingNotes(minor), 0);
    // The 6 and the 9 both count as added tones, but a seventh does not.
    EXPECT_EQ(ukecode::addedTones("69"), 2);
    EXPECT_EQ(ukecode::addedTones("dim7"), 0);
    EXPECT_EQ(ukecode::addedTones("m7"), 0);
    const std::vector<ChordName> ranked =
        ukecode::rankChordNamesAsPlayer({sixth, added, rootAbove, minor, seventh}, std::size_t{1});
    // The sixth comes last for its missing note, and the added tone puts F6 behind the other
    // complete chords. The root at index 1, the bass entry passed in, brings Dm7 to the front. E
    // minor and Am7 are equal on all three rules, and E minor still leads though it was passed in
    // later, so input order does not settle a tie.
    EXPECT_EQ(ranked, (std::vector<ChordName>{seventh, minor, rootAbove, added, sixth}));
}

// The barre shapes of the chord book: the barre is finger 1 and the others follow, a finger a fret
// while the fingers last.
TEST(PlayerViewFingers, ABarreIsFingerOneAndTheOthersFollow) {
    // The plain column is what computeFingerNumbers gives and the natural one what
    // naturalFingerNumbers gives. A Barre holds its fret, then its first and last string, counted
    // from 1.
    struct Case {
        const char* chord;
        FretsByColumn frets;
        FretsByColumn plain;
        FretsByColumn natural;
        std::optional<ukecode::Barre> barre;
    };
    // Natural fingers follow the distance from the barre: in Bm fret 4 is two above the barre at
    // 2, so it takes finger 3, and in C#m fret 4 over a barre at 1 takes finger 4. A barre can
    // pass under a higher fret, as Bb7's does on string 2, yet G's 2 3 2 counts as none. In "E7
    // high" the open string cuts string 1 off from the barre, so it needs a finger of its own.
    const Case cases[] = {
        {"Bb", {3, 2, 1, 1}, {4, 3, 1, 1}, {3, 2, 1, 1}, ukecode::Barre{1, 3, 4}},
        {"Bm", {4, 2, 2, 2}, {4, 1, 1, 1}, {3, 1, 1, 1}, ukecode::Barre{2, 2, 4}},
        {"Bbm", {3, 1, 1, 1}, {4, 1, 1, 1}, {3, 1, 1, 1}, ukecode::Barre{1, 2, 4}},
        {"C#m", {1, 1, 0, 4}, {1, 1, 0, 3}, {1, 1, 0, 4}, ukecode::Barre{1, 1, 2}},
        {"Bb7", {1, 2, 1, 1}, {1, 4, 2, 2}, {1, 2, 1, 1}, ukecode::Barre{1, 1, 4}},
        {"Eb", {3, 3, 3, 1}, {2, 2, 2, 1}, {2, 2, 2, 1}, std::nullopt},
        {"F#m", {2, 1, 2, 0}, {2, 1, 3, 0}, {2, 1, 3, 0}, std::nullopt},
        {"G", {0, 2, 3, 2}, {0, 1, 3, 2}, {0, 1, 3, 2}, std::nullopt},
        {"D", {2, 2, 2, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, ukecode::Barre{2, 1, 3}},
        {"E7 high", {1, 0, 1, 1}, {1, 0, 2, 2}, {2, 0, 1, 1}, ukecode::Barre{1, 3, 4}},
        {"Cm", {5, 3, 3, 3}, {4, 1, 1, 1}, {3, 1, 1, 1}, ukecode::Barre{3, 2, 4}},
        {"G7 up the neck", {10, 7, 7, 10}, {3, 1, 1, 4}, {3, 1, 1, 4}, ukecode::Barre{7, 2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ukecode::computeFingerNumbers(c.frets), c.plain) << c.chord;
        EXPECT_EQ(ukecode::naturalFingerNumbers(c.frets), c.natural) << c.chord;
        EXPECT_EQ(ukecode::findBarre(c.frets), c.barre) << c.chord;
    }
}

TEST(PlayerViewFingers, TheInstrumentNumbersOnTheRealStringsAndListsRootedShapesFirst) {
    Uke uke;
    uke.setLeftHandMode(true);
    uke.forceLastChordFretAndFingerPatterns({}, {});
    uke.setChord("C", "M");
    (void)uke.getChordDataPattern(1);
    EXPECT_EQ(uke.getChordFingeringPattern().frets, (FretsByColumn{3, 0, 0, 0}));
    EXPECT_EQ(uke.getChordFingeringPattern().fingers, (FretsByColumn{1, 0, 0, 0}));
    uke.setPlayerView(true);
    // The chord is set and its pattern fetched again after the switch; the frets stay, but the
    // ring finger now takes fret 3.
    uke.setChord("C", "M");
    (void)uke.getChordDataPattern(1);
    EXPECT_EQ(uke.getChordFingeringPattern().fingers, (FretsByColumn{3, 0, 0, 0}));

    Uke library;
    library.setPlayerView(true);
    library.setChord("D", "m7");
    // With more than two shapes the check on their order has something to compare.
    ASSERT_GT(library.allChordData.size(), 2u);
    // Finds the border between the two groups: what stands before it sounds the root, and nothing
    // after it may. If each shape sounded the root, the border would be the end of the list and
    // the last check would still pass.
    const auto firstRootless =
        std::find_if_not(library.allChordData.begin(), library.allChordData.end(), ukecode::soundsRoot);
    EXPECT_NE(firstRootless, library.allChordData.begin());
    EXPECT_TRUE(std::none_of(firstRootless, library.allChordData.end(), ukecode::soundsRoot));
}

// The number is that of the lowest fretted string, and open strings are left out: 0 0 0 7 gives 7.
// A shape that already starts at fret 1, or has no fretted string, gets no number.
TEST(PlayerViewFretNumber, AShapeAboveTheFirstFretsCarriesItsFret) {
    EXPECT_EQ(ukecode::shapeStartFret({5, 5, 5, 7}), 5);
    EXPECT_EQ(ukecode::shapeStartFret({0, 0, 0, 7}), 7);
    EXPECT_EQ(ukecode::shapeStartFret({3, 2, 1, 1}), std::nullopt);
    EXPECT_EQ(ukecode::shapeStartFret({0, 0, 0, 0}), std::nullopt);
    EXPECT_EQ(ukecode::fretLabel(5), "5fr");
}
