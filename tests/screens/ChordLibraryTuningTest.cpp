// The chord library plays what the chosen tuning sounds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensApp.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/instrumentPreferences.h"
#include "scenes/chordLibrary.h"
#include "ukecode/theory/Uke.h"

TEST(ChordLibraryTuning, LowGPlaysG3ForTheFourthStringOfCMajor) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(applyTuning("low-g"));
    ASSERT_TRUE(app.openChordLibrary());
    app.clearSounds();
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(2000);
    // An open C major holds string 4 at fret 3 and leaves the rest open, so low G gives G3, C4, E4
    // and A4 + 3 = C5. Play sounds the four strings twice, so the run is listed two times.
    const std::vector<std::string> cMajor = {"G3", "C4", "E4", "C5", "G3", "C4", "E4", "C5"};
    EXPECT_EQ(app.soundNames(), cMajor);
}

TEST(ChordLibraryTuning, TheCapoButtonMovesTheCapoAndTheScreenNamesWhatSounds) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openChordLibrary());
    ChordLibraryScene& library = app.chordLibrary();
    EXPECT_EQ(library.capoButton().label(), "No capo");
    EXPECT_FALSE(library.capoMark().isVisible());

    for (int tap = 0; tap < 2; ++tap) {
        ASSERT_TRUE(app.harness().tap("capo"));
        app.advance(700);  // the board fades to the chord above the new capo
    }
    EXPECT_EQ(INSTRUMENT_PREFERENCES.capo, 2) << "stored as the user's choice";
    EXPECT_EQ(library.capoButton().label(), "Capo 2");
    EXPECT_TRUE(library.capoMark().isVisible());
    // C major must still sound, so the shape lies as many semitones lower as the capo is high: C
    // minus 2 is A#.
    EXPECT_EQ(library.header().getState().title, "C (A# shape, capo 2)");
    EXPECT_EQ(library.variation(), 1);
    EXPECT_EQ(MY_UKE->getChordFingeringPattern().frets, (ukecode::FretsByColumn{3, 2, 1, 1}))
        << "the A# shape counted from the capo";

    // Play sounds C major above the capo.
    app.clearSounds();
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(2000);
    // Open G4, C4, E4 and A4 plus the frets 3, 2, 1, 1 plus the capo's 2 give C5, E4, G4 and C5.
    const std::vector<std::string> cMajor = {"C5", "E4", "G4", "C5", "C5", "E4", "G4", "C5"};
    EXPECT_EQ(app.soundNames(), cMajor);

    // Round past 7 to no capo: the screen is as it was.
    for (int tap = 0; tap < 6; ++tap) {
        // Starting from capo 2, the six taps pass 3, 4, 5, 6 and 7 and end on no capo.
        ASSERT_TRUE(app.harness().tap("capo"));
        app.advance(700);
    }
    EXPECT_EQ(library.capoButton().label(), "No capo");
    EXPECT_FALSE(library.capoMark().isVisible());
    EXPECT_EQ(library.header().getState().title, "C major");
    EXPECT_EQ(library.variationCount(), 32);
}
