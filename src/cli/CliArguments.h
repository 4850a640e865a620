#pragma once

// Parsing and checking of strumora-cli arguments. Every check throws UsageError with a message
// that names the valid values.

#include <array>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Which options a command takes besides --json, --tuning NAME, --capo N and --player-view.
struct AllowedOptions {
    bool left = false;       // --left
    bool window = false;     // --from N, --to M, --span N
    bool reference = false;  // --reference HZ
    bool listen = false;     // --chord, --frets, --progression, --bpm, --beats, --count-in
    bool song = false;       // --transpose N, --svg FILE, --pdf FILE, --letter
};

struct ParsedArguments {
    std::vector<std::string> positionals;
    bool json = false;
    bool left = false;
    int from = 0;
    int to = 12;  // counted from the capo; without --to the board's or the neck's last fret
    std::string tuning = "standard";  // one of the named tunings, or four open strings "A3 D4 F#4 B4"
    int capo = 0;                     // 0 (none) to 7
    std::optional<int> span;          // --span N: the largest stretch of a fingering, 0 to 4
    bool playerView = false;          // --player-view: chord symbols, flats by key, natural fingers
    double reference = 440;           // A4 in Hz, 415 to 466
    // The listen command's options.
    std::string chord;                        // --chord SYMBOL
    std::optional<std::array<int, 4>> frets;  // --frets F1,F2,F3,F4 by string; -1 for x
    std::vector<std::string> progression;     // --progression "C G7 Am F"
    int bpm = 0;                              // --bpm N, 20 to 300
    int beats = 4;                            // --beats N a bar, 1 to 16
    int countIn = 0;                          // --count-in N beats, 0 to 16
    bool capoGiven = false;                   // --capo was given (a song keeps its own capo otherwise)
    int transpose = 0;                        // --transpose N, -11 to 11 semitones
    std::string svg;                          // --svg FILE
    std::string pdf;                          // --pdf FILE
    bool letter = false;                      // --letter: US Letter pages instead of A4
};

ParsedArguments parseArguments(std::span<const std::string> args, AllowedOptions allowed);

// Key number 1 to 12 from a sharp name, a flat name (Db is C#) or a key number.
int parseKey(std::string_view text);
// Chord type number 1 to 29 from a code or a display name.
int parseChordType(std::string_view text);
// Scale number 1 to 48 from a scale name as listed.
int parseScale(std::string_view text);
// A fret from 0 to the highest fret of the board.
int parseFret(std::string_view text);
// One of the named tunings, or four open strings between D3 and B4 that the search can serve.
std::string parseTuning(std::string_view text);
// A capo fret from 0 (none) to 7.
int parseCapo(std::string_view text);
// Checks every numeral of a progression element ("ii-V7" holds two).
void checkProgressionElement(std::string_view element);

}  // namespace cli
