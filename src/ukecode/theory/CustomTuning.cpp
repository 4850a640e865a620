/*
 * Turns typed text into four open strings, checks that they can be used, and applies them to a
 * Uke. parseOpenStrings settles spelling only, so its result still has to pass checkOpenStrings,
 * which tests the pitch range and then tries the tuning out on a Uke of its own. tuneTo does the
 * conversion both for that trial and for callers, and makes neither check itself.
 */
#include "ukecode/theory/CustomTuning.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "ukecode/theory/Uke.h"
#include "ukecode/theory/UkeTables.h"

namespace ukecode {

namespace {

// Both limits are on the scale pitchOf uses, octave * 12 + key, and both are allowed: 38 to 59.
constexpr int LOWEST_PITCH = 3 * 12 + 2;    // D3, in semitones above C0
constexpr int HIGHEST_PITCH = 4 * 12 + 11;  // B4

// 0 to 11 from C for a sharp or flat name ("Bb" is A#); -1 otherwise.
int keyIndex(std::string_view name) {
    static constexpr std::string_view LETTERS = "CDEFGAB";
    static constexpr int NATURAL[] = {0, 2, 4, 5, 7, 9, 11};
    if (name.empty() || name.size() > 2) return -1;
    // toupper needs an unsigned char value, as a negative char would be undefined behaviour. Only
    // the letter may be in either case; a flat must be a lower case b, so "bb" is B flat.
    const std::size_t letter =
        LETTERS.find(static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
    if (letter == std::string_view::npos) return -1;
    int key = NATURAL[letter];
    if (name.size() == 2) {
        if (name[1] == '#')
            ++key;
        else if (name[1] == 'b')
            --key;
        else
            return -1;
    }
    // Cb is -1 here and becomes 11, B# is 12 and becomes 0. parseOpenStrings corrects the octave
    // for these two.
    return (key + 12) % 12;
}

// Matches only the spellings in KEY_NAMES. The -1 for another name lies below LOWEST_PITCH, so
// checkOpenStrings refuses it with the range test.
int pitchOf(const OpenString& string) {
    const auto& names = uke_tables::KEY_NAMES;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == string.name) return string.octave * 12 + static_cast<int>(i);
    return -1;
}

}  // namespace

std::optional<OpenStrings> parseOpenStrings(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    // Splitting on whitespace ignores extra spaces; more or fewer than NUM_STRINGS words are
    // refused.
    if (words.size() != NUM_STRINGS) return std::nullopt;
    OpenStrings strings{};
    for (int s = 0; s < NUM_STRINGS; ++s) {
        const std::string& word = words[static_cast<std::size_t>(s)];
        // The octave is exactly one digit. In "A10" the name left over is "A1", which keyIndex
        // rejects.
        if (word.size() < 2 || !std::isdigit(static_cast<unsigned char>(word.back()))) return std::nullopt;
        const int key = keyIndex(std::string_view(word).substr(0, word.size() - 1));
        if (key < 0) return std::nullopt;
        int octave = word.back() - '0';
        // B#3 is C4 and Cb4 is B3: the octave follows the note that sounds.
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        if (letter == 'B' && key == 0) ++octave;
        if (letter == 'C' && key == 11) --octave;
        // Stores the table's spelling, so "Bb3" comes back as A# with octave 3, a name pitchOf can
        // find.
        strings[static_cast<std::size_t>(s)] = {uke_tables::KEY_NAMES[static_cast<std::size_t>(key)], octave};
    }
    return strings;
}

std::string openStringsText(const OpenStrings& strings) {
    std::string text;
    for (const OpenString& string : strings) {
        if (!text.empty()) text += ' ';
        text += std::string(string.name) + std::to_string(string.octave);
    }
    return text;
}

// An empty result means the strings are accepted; otherwise it is the message for the first
// problem found.
std::string checkOpenStrings(const OpenStrings& strings) {
    for (int s = 0; s < NUM_STRINGS; ++s) {
        const int pitch = pitchOf(strings[static_cast<std::size_t>(s)]);
        if (pitch < LOWEST_PITCH || pitch > HIGHEST_PITCH)
            return "String " + std::to_string(s + 1) + " is " +
                   std::string(strings[static_cast<std::size_t>(s)].name) +
                   std::to_string(strings[static_cast<std::size_t>(s)].octave) +
                   ": every string must lie between D3 and B4";
    }
    Uke uke;
    if (!tuneTo(uke, strings)) return "These are not four notes";
    // Holds the first chord without a fingering, trying major before minor in each of the 12 keys.
    // Later failures do not replace it.
    std::string missing;
    for (int key = 1; key <= 12; ++key)
        for (const char* type : {"M", "m"})
            if (uke.setChord(key, type) == 0 && missing.empty())
                missing = std::string(uke.getKeyFromNumber(key)) + (std::string_view(type) == "m" ? "m" : "");
    if (!missing.empty())
        return "The chord search cannot serve this tuning: " + missing +
               " and other chords have no fingering on it";
    return "";
}

// Fills three arrays that setTuning takes together, so index s must mean the same string in each.
// The result is setTuning's own.
bool tuneTo(Uke& uke, const OpenStrings& strings) {
    Tuning names{};
    std::array<int, NUM_STRINGS> keys{};
    std::array<int, NUM_STRINGS> octaves{};
    for (int s = 0; s < NUM_STRINGS; ++s) {
        const OpenString& string = strings[static_cast<std::size_t>(s)];
        names[static_cast<std::size_t>(s)] = string.name;
        keys[static_cast<std::size_t>(s)] = uke.keyToNumber(string.name);
        octaves[static_cast<std::size_t>(s)] = string.octave;
    }
    return uke.setTuning(names, keys, octaves);
}

}  // namespace ukecode
