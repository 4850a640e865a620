#pragma once

// The on-screen instrument: a vertically scrolling ukulele neck, nut at the top, with the four
// strings as columns 1 to 4 (from the left) and frets 0 to 12 as rows. Every (fret, column) place
// has a hidden finger dot and a hidden flash marker. The view shows display patterns as dots,
// reports where they lie, finds the fret or tuning peg under a touch, and plucks, strums and plays
// the instrument's current chord or scale with sound and animation.
//
// The view works by column, never by physical string; the instrument model maps the two in
// left-hand mode. Geometry and showing live in FretboardView.cpp, sound and playback in
// FretboardViewSound.cpp.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Image.h"
#include "platform/Shapes.h"
#include "platform/Text.h"
#include "platform/Timers.h"
#include "platform/Tweens.h"
#include "platform/widgets/ScrollView.h"
#include "ukecode/fretboard/FretboardViewGeometry.h"
#include "ukecode/fretboard/StepPlayback.h"
#include "ukecode/theory/Uke.h"

namespace platform {
class Audio;
class Sound;
}  // namespace platform

namespace ukecode {

// What a board needs from the app, handed down by the factory that makes it.
struct FretboardSetup {
    Uke* myUke = nullptr;
    std::shared_ptr<platform::ImageSheet> blueDots;
    std::shared_ptr<platform::ImageSheet> redDots;
    platform::Audio* audio = nullptr;  // none: every note is silent
    // The loaded note sample of a sample key ("Cs4"), or null.
    std::function<const platform::Sound*(std::string_view key)> findNoteSample;
    // Whether chord playback flashes open strings; asked at every step.
    std::function<bool()> chordOpenStrings;
    // Content units per design unit; empty: the view's width / 320.
    std::optional<double> displayScale;
};

struct FretboardOptions {
    // Every touch that reaches the board itself, with its position in content coordinates.
    std::function<void(const platform::TouchEvent& event, double x, double y)> handler;
    double topspace = 0;
    double notchAdjustment = 0;
    int numFrets = fretboard_geometry::MAX_FRETS;  // at most 12
    bool disableScrolling = false;
    // When set, each column gets a draggable touch zone whose touches go here.
    std::function<bool(const platform::TouchEvent& event, int column)> touchZoneHandler;
    // The scrollable height; empty: the artwork's height less part of its last slice.
    std::optional<double> finalHeight;
};

struct ShowPatternOptions {
    bool isTriples = false;       // (column, fret, finger) triples instead of (column, fret) pairs
    bool altColour = false;       // red dots instead of blue
    bool showOpen = false;        // dots for open strings too
    bool showNotes = false;       // note names instead of finger numbers
    bool moveTouchZones = false;  // pair patterns only: move each column's zone onto its dot
};

struct NotePatternOptions {
    bool showNotes = false;
    bool altColour = false;
};

// The heights of the highest and lowest dot of the last pattern shown at full opacity.
struct PatternRange {
    double minYFretPos = 9999;
    double maxYFretPos = 0;

    friend bool operator==(const PatternRange&, const PatternRange&) = default;
};

struct HitTestOptions {
    bool includeOpen = false;  // row 0 counts
    bool checkPegs = false;    // the tuning pegs are tested first
};

struct PressedNote {
    int fret = 0;
    int column = 0;
    bool isPeg = false;

    friend bool operator==(const PressedNote&, const PressedNote&) = default;
};

struct PluckOptions {
    bool isPeg = false;     // flash the column's tuning peg instead of the place
    bool showOpen = false;  // flash open places too
    bool playSound = true;  // false: only what is seen (the note was queued by queueNote)
};

struct StrumOptions {
    bool showOpen = false;
    bool playSound = true;
};

struct ChordPlayOptions {
    int startIndex = 1;                      // 1 to 8; 5 plays the strum alone
    std::optional<std::int64_t> startFrame;  // the output frame of the first note (none: now)
    // Called once per ending; true when the playback ended because it was paused.
    std::function<void(bool paused)> onComplete;
};

struct ScalePlayOptions {
    int variation = 0;                       // 0: every position of each note; n: scale pattern n
    bool pingpong = false;                   // come back down to the root
    std::optional<std::int64_t> startFrame;  // the output frame of the first note (none: now)
    std::function<void(bool paused)> onComplete;
};

class FretboardView : public platform::ScrollView {
public:
    static constexpr double PICK_DELAY_MS = 333;
    static constexpr double STRUM_DELAY_MS = 16;
    static constexpr double SCALE_DELAY_MS = 500;
    static constexpr int CHORD_STEPS = 8;

    static constexpr double NORMAL_ALPHA = 1;
    static constexpr double FAINT_ALPHA = 0.35;
    static constexpr double FADED_ALPHA = 0.5;
    static constexpr platform::Color MARKER_COLOUR{0.9, 0.15, 0.15, 0.95};
    // Light nickel: the strings lie on dark rosewood.
    static constexpr platform::Color STRING_COLOUR{0xF2 / 255.0, 0xF2 / 255.0, 0xF2 / 255.0, 1};
    static constexpr platform::Color PLUCK_COLOUR{0.5, 0.5, 0.5, 1};
    static constexpr double STRING_ALPHA = 0.6;

    // Made by PixeloUke::createFretboard.
    FretboardView(FretboardSetup setup, FretboardOptions options);
    ~FretboardView() override;

    // ---- showing

    void clearAllDots();
    // Hides every dot, then shows the pattern. Returns the mean height of the fretted dots shown
    // (0 when none).
    double showPattern(const DisplayPattern& pattern, ShowPatternOptions options = {});
    // A pair pattern on top of what is shown, open strings included, tracking the range.
    double showNotePattern(const DisplayPattern& pattern, NotePatternOptions options = {});
    // A pair pattern drawn faint, open strings included; the range stays that of the last full pattern.
    void showAltNotePattern(const DisplayPattern& pattern, NotePatternOptions options = {});
    // Every visible dot to half opacity (true) or full opacity (false).
    void fadePattern(bool faded);
    PatternRange getPatternRange() const { return range_; }
    // In the player view a chord shape shown with showPattern also draws its barre as one bar
    // under the dots it holds and, for a shape above the first frets, its fret number ("5fr") on
    // the fret wire above its lowest fretted row; both are hidden otherwise and by clearAllDots.
    const std::shared_ptr<platform::RoundedRect>& barreBar() const { return barreBar_; }
    const std::shared_ptr<platform::Text>& fretNumber() const { return fretNumber_; }
    // In the player view note dots are spelled as a key writes them (keyAccidentals of key 1 to
    // 12, minor or major), or, with no key set, as a chord on its own (Db Eb F# Ab Bb).
    struct SpellingKey {
        int key = 1;
        bool minor = false;
    };
    void setSpellingKey(std::optional<SpellingKey> key) { spellingKey_ = key; }
    // The dot image label of a place's note ("Cs", "Db").
    std::string noteDotLabel(int column, int fret) const;

    // The peg or place under a point in board coordinates: pegs first, then rows from the top and
    // columns from the left; the first hit wins.
    std::optional<PressedNote> findPressedNote(double x, double y, HitTestOptions options = {}) const;

    // The group holding the artwork, strings, dots, markers and touch zones.
    const std::shared_ptr<platform::Group>& getDisplayGroup() const { return displayGroup_; }

    // ---- parts, by fret 0 to numFrets() and column 1 to 4

    int numFrets() const { return numFrets_; }
    Uke& myUke() const { return *setup_.myUke; }
    double displayScale() const { return designScale_; }
    double columnX(int column) const;
    double rowY(int fret) const;

    // The dot of a place: a group at the place holding the blue and the red cell; hidden until shown.
    const std::shared_ptr<platform::Group>& fingerDot(int fret, int column) const;
    // The image last shown at the place ("dot_3", "red_Cs"); "" before any.
    const std::string& dotImageName(int fret, int column) const;
    const std::shared_ptr<platform::Circle>& fingerMarker(int fret, int column) const;
    const std::shared_ptr<platform::Circle>& tunerMarker(int column) const;
    const std::shared_ptr<platform::Rect>& stringLine(int column) const;
    const std::shared_ptr<platform::Rect>& pluckedString(int column) const;
    // Null when the board was made without touch zones.
    const std::shared_ptr<platform::Image>& touchZone(int column) const;
    double fretRadius2() const { return fretRadius2_; }
    double pegRadius2() const { return pegRadius2_; }

    // ---- sound and playback

    // Flashes the place (marker and dot), plucks the string and plays the place's note.
    void pluckString(int column, int fret = 0, PluckOptions options = {});
    // All four strings from string 1 (G) to string 4 (A), delayMs apart, each at its fret by column.
    // speed scales the string animation's duration.
    void strumStrings(double delayMs, double speed, const FretsByColumn& frets, StrumOptions options = {});
    // The open strings down ("D": string 1 to 4) or up ("U": string 4 to 1); anything else is a rest.
    void strumStringsWithDirection(double delayMs, double speed, std::string_view direction,
                                   StrumOptions options = {});
    // Queues the notes of a strum into the audio by output frame (platform::Audio::queue), the
    // first at frame and the others delayMs apart, in the order strumStrings (empty direction) or
    // strumStringsWithDirection ("D", "U") sounds them; frets by column (all 0: the open strings).
    // The picture is drawn by the same strum without sound when the frame is heard. group: the
    // audio queue group that a stop cancels; volume: of every note.
    void queueStrum(std::int64_t frame, double delayMs, const FretsByColumn& frets,
                    std::string_view direction, int group, double volume = 1);

    // Picks the instrument's current fingering string by string, 333 ms apart, waits 666 ms, strums
    // it 16 ms apart and completes 1 ms after the last note. The notes of both playbacks are queued
    // by output frame (StepPlayback); what they flash follows as they are heard.
    void playCurrentChord(ChordPlayOptions options = {});
    // The playback ends at its next step, keeping the note that was due.
    void pauseCurrentChord();
    // Plays on from the note that was due.
    void restartCurrentChord();
    void stopCurrentChord();
    bool isPlayingAChord() const { return chordPlay_.playing(); }
    bool playingChordIsPaused() const { return chordPlay_.paused(); }

    // Plays the instrument's current scale note by note, 500 ms apart.
    void playCurrentScale(ScalePlayOptions options = {});
    void pauseCurrentScale();
    void restartCurrentScale();
    void stopCurrentScale();
    bool isPlayingAScale() const { return scalePlay_.playing(); }
    bool playingScaleIsPaused() const { return scalePlay_.paused(); }
    // The playbacks' frames, for a repeat placed after an ending.
    const StepPlayback& chordPlayback() const { return chordPlay_; }
    const StepPlayback& scalePlayback() const { return scalePlay_; }

    // The chord playback's prepared notes and frets (by step 1 to 8, and by column 1 to 4).
    const std::array<std::string, CHORD_STEPS>& playedNotes() const { return chord_.notes; }
    const FretsByColumn& playedFrets() const { return chord_.frets; }

    // One step of a scale playback.
    struct ScaleStep {
        std::vector<Position> places;  // flashed together
        std::string sampleKey;
        int column = 0;  // plucked; 0 for none
    };
    const std::vector<ScaleStep>& playedScale() const { return scaleSteps_; }

    // The sample key of a place: its alt note name and octave ("Cs4").
    std::string sampleKey(int column, int fret) const;
    // Queues the note of a place (fret 0 for a peg) to begin at an output frame, in an audio queue
    // group; false when it cannot sound (no audio, no sample).
    bool queueNote(int column, int fret, std::int64_t frame, int group);

private:
    struct Place {
        std::shared_ptr<platform::Group> dot;
        std::shared_ptr<platform::SheetImage> blueCell;
        std::shared_ptr<platform::SheetImage> redCell;
        std::string imageName;
        platform::TweenHandle dotFade;
        std::shared_ptr<platform::Circle> marker;
        platform::TweenHandle markerTween;
    };
    struct StringParts {
        std::shared_ptr<platform::Rect> line;
        std::shared_ptr<platform::Rect> pluck;
        platform::TweenHandle lineTween;
        platform::TweenHandle pluckTween;
        std::shared_ptr<platform::Circle> pegMarker;
        platform::TweenHandle pegTween;
        std::shared_ptr<platform::Image> touchZone;
    };
    struct ShowState {
        bool showOpen = false;
        bool showNotes = false;
        bool altColour = false;
        bool moveTouchZones = false;
    };
    struct DotReport {
        double height = 0;
        int fretted = 0;
    };
    // What a chord playback sounds, fixed when it starts.
    struct PreparedChord {
        FretsByColumn frets{};
        std::array<std::string, CHORD_STEPS> notes{};
        bool leftHanded = false;
    };
    struct FlashOptions {
        bool isPeg = false;
        bool skipDot = false;
        bool showOpen = false;
    };

    void build(const FretboardOptions& options);
    void buildNeck();
    void buildPlaces();
    void buildTouchZones(const FretboardOptions& options);
    bool validPlace(int fret, int column) const;
    Place& place(int fret, int column);
    const Place& place(int fret, int column) const;
    StringParts& stringParts(int column);
    const StringParts& stringParts(int column) const;

    DotReport showOneDot(int column, int fret, std::string_view label, bool altColour);
    double showPairs(const DisplayPattern& pattern, const ShowState& state);
    double showTriples(const DisplayPattern& pattern, const ShowState& state);
    void resetRange();
    void showShapeMarks(const DisplayPattern& pattern, bool isTriples, bool altColour);
    static double meanHeight(const DotReport& total);

    void flash(int column, int fret, FlashOptions options);
    void pluck(int column, double speed);
    void soundString(int column, int fret, double speed, const StrumOptions& options);
    void strumColumns(const std::array<int, fretboard_geometry::NUM_COLUMNS>& columns, double delayMs,
                      double speed, const FretsByColumn& frets, const StrumOptions& options);
    void playSample(const std::string& key);
    platform::TimerHandle after(double ms, std::function<void()> callback);
    std::function<void()> guarded(std::function<void()> callback);
    void cancelTween(platform::TweenHandle& handle);

    // Queues a note sample to begin at an output frame.
    bool queueSample(const std::string& key, std::int64_t frame, int group);
    // Shows one step of a playback, as its note is heard.
    void showChordStep(std::size_t index);
    void showScaleStep(std::size_t index);

    FretboardSetup setup_;
    double designScale_ = 1;
    double top_ = 0;
    int numFrets_ = fretboard_geometry::MAX_FRETS;
    double fretRadius2_ = 0;
    double pegRadius2_ = 0;

    std::shared_ptr<platform::Group> displayGroup_;
    std::vector<Place> places_;  // row by row, four per row
    std::array<StringParts, fretboard_geometry::NUM_COLUMNS> strings_;
    std::shared_ptr<platform::RoundedRect> barreBar_;
    std::shared_ptr<platform::Text> fretNumber_;
    std::shared_ptr<platform::RoundedRect> fretNumberPill_;
    std::optional<SpellingKey> spellingKey_;

    double showAlpha_ = NORMAL_ALPHA;
    bool trackRange_ = true;
    bool moveZonesNow_ = false;
    PatternRange range_;

    PreparedChord chord_;
    std::vector<ScaleStep> scaleSteps_;
    StepPlayback chordPlay_{setup_.audio};
    StepPlayback scalePlay_{setup_.audio};
};

}  // namespace ukecode
