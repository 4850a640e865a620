// Scale playback sounds the note of the place it lights, heard through the recorded audio and seen
// through the flash markers.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "FretboardFixture.h"

namespace fretboard_test {
namespace {

class ScalePlaybackNotes : public FretboardFixture {
protected:
    ScalePlaybackNotes() { board = makeBoard(); }

    std::vector<std::string> playScale(int variation, bool pingpong = false) {
        played.clear();
        const double start = now();
        board->playCurrentScale({.variation = variation, .pingpong = pingpong});
        advanceTo(start + 20'000);
        return playedNames();
    }

    // The sample keys of the places whose flash began this instant.
    std::set<std::string> freshlyLit() const {
        std::set<std::string> keys;
        for (int fret = 0; fret <= 12; ++fret)
            for (int column = 1; column <= 4; ++column) {
                const auto& marker = board->fingerMarker(fret, column);
                if (marker->isVisible() && marker->alpha() == 1) keys.insert(board->sampleKey(column, fret));
            }
        return keys;
    }

    std::shared_ptr<ukecode::FretboardView> board;
};

TEST_F(ScalePlaybackNotes, APositionSoundsEachPlaceItLights) {
    struct Case {
        const char* root;
        const char* scale;
        int variation;
        bool pingpong;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        // A position climbs from its lowest place to its highest: the box at the nut starts on the
        // open C string, the one at frets 7 to 10 on the C string's G4.
        {"A", "Minor Pentatonic", 1, false, {"C4", "D4", "E4", "G4", "A4", "C5"}},
        {"C", "Major", 4, false, {"G4", "A4", "B4", "C5", "D5", "E5", "F5", "G5"}},
        {"C",
         "Major",
         1,
         true,
         {"C4", "D4", "E4", "F4", "G4", "A4", "B4", "C5", "B4", "A4", "G4", "F4", "E4", "D4", "C4"}},
        // The whole scale: each note nearest the walk's octave among the places lit. A#5 and B5 are
        // on no place of frets 0 to 12, so the top of B major comes back down.
        {"C", "Major", 0, false, {"C4", "D4", "E4", "F4", "G4", "A4", "B4", "C5"}},
        {"B", "Major", 0, false, {"B4", "Cs5", "Ds5", "E5", "Fs5", "Gs5", "As4", "B4"}},
    };
    for (const Case& c : cases) {
        ASSERT_GT(uke.setScale(c.root, c.scale), 0) << c.root << " " << c.scale;
        EXPECT_EQ(playScale(c.variation, c.pingpong), c.notes)
            << c.root << " " << c.scale << " position " << c.variation << (c.pingpong ? " ping-pong" : "");
    }
}

TEST_F(ScalePlaybackNotes, EveryStepSoundsAPlaceItLightsInBothHands) {
    for (const bool leftHanded : {false, true}) {
        uke.setLeftHandMode(leftHanded);
        for (const char* root : {"C", "F#", "A", "B"}) {
            for (const char* scale : {"Major", "Minor Pentatonic", "Blues", "Chromatic"}) {
                const int count = uke.setScale(root, scale);
                for (int variation = 0; variation <= count; ++variation) {
                    played.clear();
                    const double start = now();
                    board->playCurrentScale({.variation = variation});
                    const std::size_t steps = board->playedScale().size();
                    ASSERT_GT(steps, 0u);
                    for (std::size_t step = 0; step < steps; ++step) {
                        advanceTo(start + ukecode::FretboardView::SCALE_DELAY_MS * static_cast<double>(step));
                        ASSERT_EQ(played.size(), step + 1);
                        EXPECT_TRUE(freshlyLit().contains(played.back().name))
                            << root << " " << scale << " position " << variation << " step " << step + 1
                            << (leftHanded ? " left-handed" : "") << " sounded " << played.back().name;
                    }
                    advanceTo(start + ukecode::FretboardView::SCALE_DELAY_MS * static_cast<double>(steps) +
                              1);
                }
            }
        }
    }
}

}  // namespace
}  // namespace fretboard_test
