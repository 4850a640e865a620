#pragma once

// A headless engine on a 320 x 480 screen, an instrument model with its view factory, and note
// samples recorded as they play (the files are empty stand-ins: headless audio decodes nothing).

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/appData.h"
#include "platform/Audio.h"
#include "platform/headless/Harness.h"
#include "ukecode/fretboard/PixeloUke.h"
#include "ukecode/theory/Uke.h"

namespace fretboard_test {

struct Played {
    double timeMs;
    std::string name;
    std::int64_t frame = 0;  // the output frame the sound began at
    bool queued = false;     // placed by frame rather than started at once

    friend bool operator==(const Played&, const Played&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Played& p) {
    return out << p.name << "@" << p.timeMs;
}

class FretboardFixture : public ::testing::Test {
protected:
    FretboardFixture() : harness({.device = "iphone4"}), audio(*harness.engine().service<platform::Audio>()) {
        for (const data::SampleEntry& entry : data::SMR_audio().notes) loadStandIn(entry.key);
        loadStandIn("progressionBeat");
        audio.setPlayObserver([this](const platform::AudioPlay& play) {
            played.push_back({play.timeMs, play.name, play.frame, play.queued});
        });
    }

    // The factory as the app makes it, reading the open-strings option through openStrings.
    ukecode::PixeloUke& factory() {
        if (!pixeloUke) {
            pixeloUke = ukecode::attachPixeloUke(
                uke, {.audio = &audio, .chordOpenStrings = [this] { return openStrings; }});
        }
        return *pixeloUke;
    }

    std::shared_ptr<ukecode::FretboardView> makeBoard(ukecode::FretboardOptions options = {}) {
        auto board = factory().createFretboard(std::move(options));
        harness.engine().stage().root().insert(board);
        return board;
    }

    double now() const { return harness.now(); }
    // Moves the virtual clock to an absolute time.
    void advanceTo(double ms) {
        if (ms > harness.now()) harness.advance(ms - harness.now());
    }

    std::vector<std::string> playedNames() const {
        std::vector<std::string> names;
        for (const Played& p : played) names.push_back(p.name);
        return names;
    }
    std::vector<double> playedTimes() const {
        std::vector<double> times;
        for (const Played& p : played) times.push_back(p.timeMs);
        return times;
    }

    platform::testing::Harness harness;
    platform::Audio& audio;
    ukecode::Uke uke;
    bool openStrings = false;
    std::vector<Played> played;

private:
    void loadStandIn(const std::string& key) {
        const auto file = harness.dataDir() / (key + ".wav");
        std::ofstream(file) << "";
        ASSERT_NE(audio.load(file.string(), key), nullptr) << key;
    }

    std::shared_ptr<ukecode::PixeloUke> pixeloUke;
};

}  // namespace fretboard_test
