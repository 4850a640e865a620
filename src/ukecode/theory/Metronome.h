#pragma once

// The metronome as numbers: meters, groupings, accents, subdivisions, swing and count-in, and the
// grid of clicks they make. The screens, the audio queue and `strumora-cli metronome` all take
// their clicks from clickGrid, so what is tested here is what is heard.
//
// The tempo counts the notes of the meter's lower number (6/8 at 120 bpm is 120 eighths a
// minute). Every counted note has an accent; the first note of every group is accented and the
// others normal until the player changes them. Subdivisions split each counted note: in x/4 into
// eighths (2), triplets (3) or sixteenths (4); in x/8 into sixteenths (2). Swing moves the second
// of each pair (eighths in x/4, sixteenths in x/8): the first lasts swing % of the counted note.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ukecode {

enum class Accent { Accent, Normal, Soft, Mute };
enum class Subdivision { None, Eighths, Triplets, Sixteenths };

struct Meter {
    int beats = 4;  // the upper number: counted notes a bar
    int unit = 4;   // the lower number: 4 or 8

    friend bool operator==(const Meter&, const Meter&) = default;
};

inline constexpr int MIN_BPM = 20;
inline constexpr int MAX_BPM = 300;
inline constexpr int MIN_SWING = 50;
inline constexpr int MAX_SWING = 75;

// The meters offered: 2/4 3/4 4/4 5/4 6/8 7/8 9/8 12/8.
const std::vector<Meter>& meters();
std::string meterName(Meter meter);  // "6/8"
// One of the offered meters from "6/8"; nothing for any other text.
std::optional<Meter> parseMeter(std::string_view text);

// x/4 meters: one group of the whole bar; 6/8 9/8 12/8: groups of three; 7/8: 2+2+3.
std::vector<int> defaultGrouping(Meter meter);
// The groupings a player may choose: for x/8 every order of twos and threes that fills the bar,
// for x/4 the whole bar alone or in twos and threes as well. The default comes first.
std::vector<std::vector<int>> groupings(Meter meter);
std::string groupingName(const std::vector<int>& grouping);  // "2+2+3"
// "3+3"; nothing unless its parts are 1 to 12 each and add up to the meter's beats.
std::optional<std::vector<int>> parseGrouping(std::string_view text, Meter meter);

// The first note of each group accented, the others normal.
std::vector<Accent> defaultAccents(const std::vector<int>& grouping);
char accentLetter(Accent accent);                          // a n s m
std::string_view accentName(Accent accent);                // accent normal soft mute
std::optional<Accent> parseAccent(std::string_view text);  // a letter or a name
// Accent, normal, soft, mute, accent ...: what a tap on a beat dot does.
Accent nextAccent(Accent accent);

// The subdivisions of a meter: x/4 none eighths triplets sixteenths; x/8 none sixteenths.
std::vector<Subdivision> subdivisions(Meter meter);
std::string_view subdivisionName(Subdivision subdivision);  // none eighths triplets sixteenths
std::optional<Subdivision> parseSubdivision(std::string_view text);
// Clicks per counted note: 1, 2, 3 or 4.
int clicksPerNote(Meter meter, Subdivision subdivision);
// Whether swing moves anything: the counted note splits into a pair.
bool swingApplies(Meter meter, Subdivision subdivision);

struct MetronomeSettings {
    int bpm = 120;
    Meter meter;
    std::vector<int> grouping;    // empty: the meter's default
    std::vector<Accent> accents;  // one per counted note of a bar; empty: from the grouping
    Subdivision subdivision = Subdivision::None;
    int swing = 50;       // percent, 50 (straight) to 75
    int countInBars = 0;  // 0, 1 or 2
};

// What is wrong with the settings for a person to read, or nothing: an unoffered meter, a tempo
// outside 20-300, a grouping or accents that do not fit the bar, a subdivision the meter lacks,
// swing outside 50-75 or swing where nothing pairs.
std::optional<std::string> checkSettings(const MetronomeSettings& settings);
// The grouping and accents filled in from their defaults.
MetronomeSettings completed(MetronomeSettings settings);

struct Click {
    double notes = 0;  // time from the first click, in counted notes (2.5: halfway through note 3)
    int bar = 1;       // from 1
    int beat = 1;      // the counted note of the bar, from 1
    int sub = 0;       // 0 on the counted note, 1... after it
    Accent accent = Accent::Normal;  // of the counted note (its subdivisions are softer clicks)
    bool countIn = false;

    double ms(int bpm) const { return notes * 60000.0 / bpm; }
    // The output frame, rounded from the first click so that nothing adds up.
    std::int64_t frame(int bpm, int frameRate) const;
};

// The clicks of `bars` bars (muted ones included), preceded by the count-in when asked: the
// count-in's clicks are the counted notes of its bars, the first of each bar accented, and the
// grid's time 0 is the first click of the count-in. Settings that fail checkSettings give nothing.
std::vector<Click> clickGrid(const MetronomeSettings& settings, int bars, bool withCountIn = false);
// The notes of one bar: beats, so a bar lasts meter.beats counted notes.
double barNotes(Meter meter);

// The speed trainer: from a start tempo the tempo rises (or falls) by a step at every interval
// (bars, or seconds) until the target; there it holds, or plays the target for one interval and
// starts over.
struct SpeedTrainer {
    int startBpm = 80;
    int targetBpm = 120;
    int stepBpm = 5;
    int interval = 4;  // bars, or seconds
    bool intervalInSeconds = false;
    bool startOver = false;
};

// What is wrong for a person to read, or nothing: tempos outside 20-300, a step below 1 or above
// the distance, an interval below 1 (or above 600).
std::optional<std::string> checkSpeedTrainer(const SpeedTrainer& trainer);
// The tempo once `intervals` whole intervals have passed.
int speedTrainerTempo(const SpeedTrainer& trainer, long long intervals);
// How far the tempo has come from the start to the target, 0 to 1.
double speedTrainerProgress(const SpeedTrainer& trainer, int bpm);

// Tap tempo: the mean interval of the last four taps; a pause of two seconds starts over.
class TapTempo {
public:
    static constexpr double RESTART_MS = 2000;
    static constexpr std::size_t TAPS = 4;
    // A tap at the time given (ms); the tempo once there are two taps, clamped to 20-300.
    std::optional<int> tap(double ms);
    void reset() { taps_.clear(); }
    std::size_t taps() const { return taps_.size(); }

private:
    std::vector<double> taps_;
};

}  // namespace ukecode
