#pragma once

// "Check my chord" on the chord library and the finder: while the ear button is on, the microphone
// is heard, each strum is found and read against the voicing on show (ukecode/theory/StrumStream.h), and
// the verdict is drawn on the board itself: each string's place ringed green (its note, within
// 30 cents), amber with the note heard beside it (another note), or grey (not sounding, or a string
// the voicing leaves unplayed); a line under the header says it in words. Every new strum replaces
// the verdict until the button is turned off.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "modules/wtf_02/wtf_02_spec.h"
#include "platform/Engine.h"
#include "ukecode/theory/StrumStream.h"
#include "ukecode/theory/Uke.h"

namespace platform {
class Circle;
class Group;
class RoundedRect;
class Text;
}  // namespace platform

namespace ukecode {
class FretboardView;
}

class ChordCheck {
public:
    enum class Ring { None, Ok, Wrong, Missing };

    static constexpr double LINE_GAP = 9;       // design units from the header's subtitle line down
    static constexpr double LINE_WIDTH = 0.86;  // of the screen's width

    // The ear button (id "ear"), a check box in the play row beside the play button.
    static wtf_02::WidgetSpec buttonSpec();
    // Where a screen with the given header puts the line, and the highest it may go.
    static double lineY(double subtitleLine);
    static double highestTop(double titleLine);

    struct Shown {
        bool listening = false;
        std::string line;                                       // the words under the header
        std::array<Ring, ukecode::NUM_STRINGS> rings{};         // by column of the board
        std::array<std::string, ukecode::NUM_STRINGS> heard{};  // the note heard by an amber ring
        int strums = 0;                                         // strums read since listening started
        double strumAt = -1;    // engine ms when the last strum read began to be heard
        double verdictAt = -1;  // engine ms when its verdict was shown
    };

    // The line is centred across at x with its top at y, or higher (to highestTop at most) where it
    // would hide the rings on the board's nut; rings go onto the board.
    ChordCheck(platform::Group& view, ukecode::FretboardView& board, double x, double y, double highestTop,
               double width);
    ~ChordCheck();
    ChordCheck(const ChordCheck&) = delete;
    ChordCheck& operator=(const ChordCheck&) = delete;

    // The chord strums are read against: its name for the line, root (pitch class, 0 = C) and type
    // code, and the frets of the voicing on show by column (-1: unplayed). Clears the verdict.
    void setChord(std::string name, int root, std::string_view type, const ukecode::FretsByColumn& frets);
    // A shape that names no chord: each string is still judged against its own note.
    void setShape(const ukecode::FretsByColumn& frets);

    // Opens the microphone; false, with the reason on the line, when there is none.
    bool start();
    void stop();
    bool isListening() const { return frameListener_ != 0; }

    const Shown& shown() const { return shown_; }
    // Called when listening ends because the microphone was taken away.
    std::function<void()> onMicrophoneLost;

private:
    void onFrame(double now);
    void showReading(const ukecode::StrumReading& reading, double now);
    void clearVerdict();
    void placeLine();
    void draw();

    ukecode::FretboardView& board_;
    std::unique_ptr<ukecode::StrumStream> stream_;
    ukecode::ExpectedChord expected_;
    std::string name_;
    bool named_ = false;
    ukecode::FretsByColumn frets_{};
    std::vector<float> taken_;
    double lineTop_ = 0, highestTop_ = 0;
    double openedAt_ = 0;
    double rate_ = 0;
    platform::Engine::ListenerId frameListener_ = 0;
    Shown shown_;

    std::shared_ptr<platform::Group> line_;
    std::shared_ptr<platform::RoundedRect> lineBack_;
    std::shared_ptr<platform::Text> lineText_;
    std::array<std::shared_ptr<platform::Circle>, ukecode::NUM_STRINGS> rings_;
    std::array<std::shared_ptr<platform::Group>, ukecode::NUM_STRINGS> notes_;
    std::array<std::shared_ptr<platform::Text>, ukecode::NUM_STRINGS> noteTexts_;
};
