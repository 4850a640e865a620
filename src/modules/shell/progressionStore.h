#pragma once

// The player's own chord progressions, kept in a file of their own in the documents folder
// ("progressions.json": {"progressions": [{"name": ..., "chords": ["C", "Am", "F", "G7"], "beats": 2,
// "bars": "1"}, {"name": ..., "numerals": ["I", "vi", "IV", "V7"], ...}]}). A progression is either
// absolute chords, written as chord symbols, or Roman numerals played in the key chosen on the
// progressions screen. "beats" is the strums per chord of one strum a tick (1 to 4) and "bars" the
// bars per chord in a strum pattern ("1/2", "1", "2", "4"); the screen takes both when the progression
// is picked. Every change replaces the file atomically and is kept in memory only once it is written.
// A file that cannot be read, does not decode or holds a record that is not a progression is moved
// aside ("progressions.json.unreadable", "-2", ... when taken) before anything is written, its good
// progressions are listed, and a message says where the file went; when it cannot even be moved, the
// store refuses every change so that the file is never written over.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ukecode/theory/Uke.h"

inline constexpr const char* PROGRESSION_FILE = "progressions.json";
inline constexpr std::size_t PROGRESSION_NAME_MAX = 40;  // characters (bytes) of a name
inline constexpr std::size_t PROGRESSION_STEPS_MAX = 16;
inline constexpr int PROGRESSION_BARS_CHOICES = 4;  // ½, 1, 2, 4 bars per chord

struct UserProgression {
    std::string name;
    bool numerals = false;           // steps are Roman numerals of a key, otherwise chord symbols
    std::vector<std::string> steps;  // "Am7" or "vi7"
    int beats = 4;                   // strums per chord, one strum a tick: 1 to 4
    int barsIndex = 1;               // bars per chord in a pattern: 0 ½, 1 one, 2 two, 3 four

    friend bool operator==(const UserProgression&, const UserProgression&) = default;
};

// Why the progression cannot be kept ("" when it can): no steps, too many, a step that is no chord
// symbol or no numeral we know, a length out of range. The name is checked by cleanPatternName's rules
// in the store.
std::string progressionProblem(const UserProgression& progression);

// The chords of a progression: numerals in the key (1 = C ... 12 = B), chord symbols as they are.
// Each is named as the catalogue's are ("A minor 7"). Steps that do not read are left out.
std::vector<ukecode::ProgressionChord> userProgressionChords(ukecode::Uke& uke, int key,
                                                             const UserProgression& progression);

class ProgressionStore {
public:
    // The app's file in the documents folder.
    ProgressionStore();
    explicit ProgressionStore(std::filesystem::path file);

    // (Re)reads the file; a missing file is an empty list.
    void load();

    const std::vector<UserProgression>& progressions() const { return progressions_; }
    // What went wrong with the file at the last load, for the player; empty when nothing did.
    const std::string& problem() const { return problem_; }
    bool writable() const { return writable_; }

    // Each returns false, changing nothing, when the name or the progression is not usable or the
    // file cannot be written. A name is trimmed, must not be empty, and is cut to PROGRESSION_NAME_MAX.
    bool add(UserProgression progression);
    bool replace(std::size_t index, UserProgression progression);
    bool rename(std::size_t index, std::string_view name);
    bool remove(std::size_t index);

    // A name not yet used: "My progression 1", "My progression 2", ...
    std::string freshName() const;

private:
    bool save(std::vector<UserProgression> next);
    void setAside(const std::string& why);
    static std::optional<UserProgression> cleaned(UserProgression progression);

    std::filesystem::path file_;
    std::vector<UserProgression> progressions_;
    std::string problem_;
    bool writable_ = true;
};
