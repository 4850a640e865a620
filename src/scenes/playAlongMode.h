#pragma once

// Play along on the timed screens (progressions, strumming): while the listen button is lit, play
// opens the microphone with the count-in, the screen's own strum sound stays off (it would reach
// the microphone), and every strum heard is placed on the tick it belongs to after the latency the
// player calibrated, and read against the chord due there (ukecode/theory/PlayAlong.h). Our clicks are
// told apart from the player's strums. A line under the header says how each strum went, or "Too
// quiet — move closer". The take ends with stop or after its bars; a card then sums it up: chords
// right, timing mean and spread, a chart of each strum's timing (early above the line, late below)
// and the chord changes missed. The result is kept with the practice session.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modules/wtf_02/wtf_02_spec.h"
#include "platform/Engine.h"
#include "ukecode/theory/PlayAlong.h"
#include "ukecode/theory/StrumStream.h"
#include "ukecode/theory/Uke.h"

class TempoWidget;

namespace wtf_02 {
class ImageButton;
}

namespace platform {
class Group;
class RoundedRect;
class Text;
}  // namespace platform

class PlayAlongMode {
public:
    static constexpr const char* BUTTON_ID = "listen";
    static constexpr int SPANS = 2;             // a take runs twice through the chords, at least 4 spans
    static constexpr double END_READ_MS = 400;  // heard after the last bar: its last strum's reading

    // A chord the take is read against.
    struct Chord {
        std::string name;  // for the line and the summary ("G 7"); "" for a shape without a name
        int root = 0;      // pitch class, 0 = C
        std::string type;  // type code ("M", "7")
        ukecode::FretsByColumn frets{};  // the voicing on show, by column (-1: unplayed)
    };
    // What a take hears: the chords in order (looping), the ticks each lasts, and how many chord
    // spans it runs for before it ends by itself (spansFor gives the usual number).
    struct Take {
        std::vector<Chord> chords;
        int ticksPerChord = 1;
        int spans = 4;
    };

    struct Shown {
        bool armed = false;      // the button is lit: play listens
        bool listening = false;  // a take is running
        std::string line;        // the words under the header
        bool summaryShown = false;
        std::optional<ukecode::PlayAlongSummary> summary;  // of the last take
        std::vector<ukecode::PlacedStrum> strums;          // of the last take
        std::vector<std::string> dueNames;                 // by the plan's chord index
    };

    // The listen button (id "listen", a check box like the chord library's ear) goes into view at
    // button; the line centred at x with its top at lineTop; the card under it. endScreen stops the
    // screen's playing (a take that ran its bars, or lost the microphone); the screen's stop then
    // calls stop() here.
    struct Place {
        double buttonX = 0, buttonY = 0;
        double x = 0, lineTop = 0;
    };
    PlayAlongMode(platform::Group& view, TempoWidget& tempo, Place place, std::function<void()> endScreen);
    ~PlayAlongMode();
    PlayAlongMode(const PlayAlongMode&) = delete;
    PlayAlongMode& operator=(const PlayAlongMode&) = delete;

    static int spansFor(std::size_t chords) {
        return static_cast<int>(std::max<std::size_t>(4, SPANS * chords));
    }

    // The button: arms or disarms; disarming ends a take without a summary.
    void toggle();
    bool armed() const { return shown_.armed; }
    // Play: when armed, opens the microphone and starts a take (false, with the reason on the
    // line, when there is no microphone). Call before the metronome starts.
    bool start(Take take);
    // The first tick after the count-in has run: its output frame is bar 1's first beat.
    void barOne(std::int64_t frame);
    // Stop: ends the take and shows its summary (nothing to sum: a line says so).
    void stop();
    // Closes the summary card (also a touch on it).
    void closeSummary();
    // The screen's own strums are silent while this is true.
    bool listening() const { return frameListener_ != 0; }

    const Shown& shown() const { return shown_; }

private:
    void onFrame(double now);
    void heard(const ukecode::StrumReading& reading);
    ukecode::ExpectedChord expectedOf(std::size_t chord) const;
    double micMsOfFrame(std::int64_t frame) const;
    void endTake(bool summarise);
    void showLine(const std::string& text);
    void buildSummary();

    platform::Group& view_;
    TempoWidget& tempo_;
    std::function<void()> endScreen_;
    double x_ = 0, lineTop_ = 0;
    Take take_;
    std::vector<ukecode::ExpectedChord> expected_;
    std::unique_ptr<ukecode::StrumStream> stream_;
    std::unique_ptr<ukecode::PlayAlongScore> score_;
    ukecode::PlayAlongPlan plan_;
    std::vector<ukecode::StrumReading> early_;  // read before bar 1's beat was known
    std::vector<float> taken_;
    double openedAt_ = 0;  // engine ms when the microphone opened: its samples' zero
    double rate_ = 0;
    double endMs_ = 0;  // on the microphone's timeline, when the take ends by itself
    platform::Engine::ListenerId frameListener_ = 0;
    Shown shown_;

    std::shared_ptr<wtf_02::ImageButton> button_;
    std::shared_ptr<platform::Group> line_;
    std::shared_ptr<platform::RoundedRect> lineBack_;
    std::shared_ptr<platform::Text> lineText_;
    std::shared_ptr<platform::Group> card_;
};
