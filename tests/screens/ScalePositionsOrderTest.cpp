// Every position of the scales screen is heard climbing in pitch, in every tuning and above the
// capos a player uses most, as the recorded samples show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PracticeScreens.h"
#include "ScreensApp.h"
#include "modules/shell/appGlobals.h"
#include "scenes/scales.h"
#include "ukecode/theory/ScalePositions.h"
#include "ukecode/theory/Tunings.h"
#include "ukecode/theory/Uke.h"

namespace {

// "Cs4" -> 49: a sample key's pitch in semitones above C0.
int pitchOfSample(const std::string& key) {
    // The last character is the octave, so a key must be non-empty and end in a single digit:
    // "Cs4" splits into "Cs" and 4, and the sharp is then respelled "C#" for notePitch.
    std::string name = key.substr(0, key.size() - 1);
    if (name.size() == 2 && name[1] == 's') name[1] = '#';
    return ukecode::notePitch(name, key.back() - '0');
}

// Picker rows count from 1, hence the added one. A name that is not in the list gives one past the
// last row, not an error.
int scaleRow(std::string_view name) {
    const auto& names = MY_UKE->getScaleNames();
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin()) + 1;
}

}  // namespace

// Each tuning and capo pair gets an app of its own, because both are handed over as preferences at
// start-up. Inside one app the scales are picked in turn.
TEST(ScalePositionsOrder, EveryPositionClimbsInEveryTuningAndCapo) {
    struct Scale {
        int key;  // 1 = C
        const char* name;
    };
    const Scale scales[] = {{1, "Major"}, {10, "Minor Pentatonic"}, {8, "Major"}};
    for (const ukecode::TuningSpec& tuning : ukecode::TUNINGS) {
        for (int capo : {0, 2, 5}) {
            ScreensApp app(
                {.preferences = {
                     {"optionAlwaysShowHelp", false}, {"tuning", std::string(tuning.name)}, {"capo", capo}}});
            ASSERT_TRUE(app.startToTitle());
            ASSERT_TRUE(app.openTool("scales_lt", "scenes.scales"));
            auto& screen = dynamic_cast<ScalesScene&>(*app.engine().scenes().findScene("scenes.scales"));
            for (const Scale& scale : scales) {
                // Names the tuning, capo, key and scale in every failure below, since the same
                // assertions run for each combination.
                const std::string what = std::string(tuning.name) + " capo " + std::to_string(capo) + " " +
                                         std::string(MY_UKE->getKeyFromNumber(scale.key)) + " " + scale.name;
                // The wait covers the board's fade-out and fade-in, so the position count read
                // next belongs to the new scale.
                practice_screens::pickRows(app, screen.picker(), scale.key, scaleRow(scale.name),
                                           2 * ScalesScene::BOARD_FADE_MS + 300);
                ASSERT_GE(screen.positionCount(), 2) << what;
                // A pick lands on the whole scale, position 0, so the first upward swipe must show
                // position 1 and each later one the next.
                for (int position = 1; position <= screen.positionCount(); ++position) {
                    app.swipe(-40);
                    app.advance(300);
                    ASSERT_EQ(screen.position(), position) << what;
                    // Drops what the previous position played, otherwise its top note would be
                    // compared with this one's first.
                    app.clearSounds();
                    ASSERT_TRUE(app.harness().tap("play"));
                    app.advance(7000);
                    const std::vector<std::string> heard = app.soundNames();
                    // Guards the loop below, which would pass without comparing anything if fewer
                    // than two notes had sounded.
                    ASSERT_GE(heard.size(), 6u) << what << " position " << position;
                    for (std::size_t i = 1; i < heard.size(); ++i)
                        EXPECT_LT(pitchOfSample(heard[i - 1]), pitchOfSample(heard[i]))
                            << what << " position " << position << ": " << heard[i - 1] << " then "
                            << heard[i];
                }
                // Back down to the whole scale for the next pick.
                while (screen.position() > 0) {
                    app.swipe(40);
                    app.advance(300);
                }
            }
        }
    }
}
