/*
 * Reads a chord symbol from left to right by table lookup. leadingNote takes the root and says how
 * many bytes it used, and readChordName splits what follows into a quality and perhaps a slash
 * bass. The bass goes through readNoteName, which uses leadingNote again but accepts no leftover
 * text. A part that cannot be read gives nullopt rather than a guess.
 */
#include "ukecode/theory/ChordNameReader.h"

#include <array>

#include "ukecode/theory/UkeTables.h"

namespace ukecode {

namespace {

// One row of the lookup: text is what may stand between the root and a slash bass, type the code
// handed out for it. Several rows may share a type, but a text needs only one row, since the first
// match wins.
struct QualitySpelling {
    std::string_view text;
    std::string_view type;
};

// Every spelling of each quality; the type codes and the player view's suffixes are among them.
constexpr std::array<QualitySpelling, 93> QUALITIES = {{
    {"", "M"},           {"M", "M"},         {"maj", "M"},         {"major", "M"},       {"m", "m"},
    {"min", "m"},        {"-", "m"},         {"minor", "m"},       {"7", "7"},           {"dom7", "7"},
    {"m7", "m7"},        {"min7", "m7"},     {"-7", "m7"},         {"sus4", "sus4"},     {"sus", "sus4"},
    {"7sus4", "7sus4"},  {"7sus", "7sus4"},  {"dim", "dim"},       {"o", "dim"},         {"\u00B0", "dim"},
    {"dim7", "dim7"},    {"o7", "dim7"},     {"\u00B07", "dim7"},  {"7M", "7M"},         {"maj7", "7M"},
    {"M7", "7M"},        {"ma7", "7M"},      {"\u03947", "7M"},    {"\u0394", "7M"},     {"m7M", "m7M"},
    {"m(maj7)", "m7M"},  {"mMaj7", "m7M"},   {"mM7", "m7M"},       {"m/maj7", "m7M"},    {"minmaj7", "m7M"},
    {"-maj7", "m7M"},    {"mmaj7", "m7M"},   {"7b5", "7b5"},       {"7(b5)", "7b5"},     {"7-5", "7b5"},
    {"m7b5", "m7b5"},    {"m7(b5)", "m7b5"}, {"min7b5", "m7b5"},   {"-7b5", "m7b5"},     {"\u00F8", "m7b5"},
    {"\u00F87", "m7b5"}, {"aug", "aug"},     {"+", "aug"},         {"#5", "aug"},        {"aug7", "aug7"},
    {"7#5", "aug7"},     {"7+5", "aug7"},    {"7+", "aug7"},       {"+7", "aug7"},       {"7(#5)", "aug7"},
    {"add9", "add9"},    {"add2", "add9"},   {"madd9", "madd9"},   {"m(add9)", "madd9"}, {"madd2", "madd9"},
    {"sus2", "sus2"},    {"7sus2", "7sus2"}, {"7Maug5", "7Maug5"}, {"maj7#5", "7Maug5"}, {"maj7+5", "7Maug5"},
    {"M7#5", "7Maug5"},  {"M7+5", "7Maug5"}, {"+maj7", "7Maug5"},  {"5", "5"},           {"6", "6"},
    {"maj6", "6"},       {"m6", "m6"},       {"min6", "m6"},       {"-6", "m6"},         {"9", "9"},
    {"M9", "M9"},        {"maj9", "M9"},     {"m9", "m9"},         {"min9", "m9"},       {"-9", "m9"},
    {"69", "69"},        {"6/9", "69"},      {"6add9", "69"},      {"7b9", "7b9"},       {"7(b9)", "7b9"},
    {"7-9", "7b9"},      {"7aug9", "7aug9"}, {"7#9", "7aug9"},     {"7(#9)", "7aug9"},   {"7+9", "7aug9"},
    {"13", "13"},        {"dom13", "13"},    {"7(13)", "13"},
}};

constexpr std::string_view SHARP = "\u266F";
constexpr std::string_view FLAT = "\u266D";

// Semitones above C of a natural note letter, or -1.
int letterKey(char letter) {
    // Indexed by distance from 'A', with values counted from C: 'E' is index 4 and gives 4, 'G' is
    // index 6 and gives 7. Lower case letters give -1.
    constexpr std::array<int, 7> FROM_A = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    return letter >= 'A' && letter <= 'G' ? FROM_A[static_cast<std::size_t>(letter - 'A')] : -1;
}

// The note at the start of the text and the length it takes; none when it starts with no note.
std::optional<std::pair<std::string_view, std::size_t>> leadingNote(std::string_view text) {
    // The empty test must come first, because text[0] may not be read on an empty view.
    if (text.empty() || letterKey(text[0]) < 0) return std::nullopt;
    int key = letterKey(text[0]);
    std::size_t length = 1;
    const std::string_view rest = text.substr(1);
    if (rest.starts_with("#") || rest.starts_with(SHARP)) {
        key += 1;
        // The length counts bytes, not characters: "#" takes one, while the sharp sign takes as
        // many as its encoding needs. readChordName cuts the symbol at this length.
        length += rest.starts_with("#") ? 1 : SHARP.size();
    } else if (rest.starts_with("b") || rest.starts_with(FLAT)) {
        key -= 1;
        length += rest.starts_with("b") ? 1 : FLAT.size();
    }
    // Cb gives key -1, which % alone would leave negative; adding KEY_COUNT first wraps it to the
    // last key. B# runs past the end and wraps to C.
    const int wrapped = (key + uke_tables::KEY_COUNT) % uke_tables::KEY_COUNT;
    return std::pair{uke_tables::KEY_NAMES[static_cast<std::size_t>(wrapped)], length};
}

// Compares the whole text and its case, so "M7" and "m7" stay different chords. An empty text
// matches the first row, which makes a bare root major.
std::optional<std::string_view> quality(std::string_view text) {
    for (const QualitySpelling& spelling : QUALITIES)
        if (spelling.text == text) return spelling.type;
    return std::nullopt;
}

}  // namespace

std::optional<std::string_view> readNoteName(std::string_view text) {
    const auto note = leadingNote(text);
    // Leftover text is refused: "Eb" uses both its bytes and passes, "Em" uses one of two and
    // fails.
    if (!note || note->second != text.size()) return std::nullopt;
    return note->first;
}

std::optional<ReadChordName> readChordName(std::string_view symbol) {
    const auto root = leadingNote(symbol);
    if (!root) return std::nullopt;
    const std::string_view rest = symbol.substr(root->second);
    // A slash bass comes last; "6/9" is a quality with a slash of its own.
    if (const std::size_t slash = rest.rfind('/'); slash != std::string_view::npos) {
        const std::optional<std::string_view> bass = readNoteName(rest.substr(slash + 1));
        const std::optional<std::string_view> type = quality(rest.substr(0, slash));
        // Both halves must be readable, or the slash counts as part of the quality. "C6/9" fails
        // here as "9" is no note and is then looked up whole as "6/9"; "C6/9/E" splits at its last
        // slash.
        if (bass && type) return ReadChordName{root->first, *type, bass};
    }
    if (const std::optional<std::string_view> type = quality(rest))
        return ReadChordName{root->first, *type, {}};
    return std::nullopt;
}

}  // namespace ukecode
