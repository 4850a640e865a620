/*
 * Feeds short settings texts to the parser through a string stream and checks the values read or
 * the error reported, then uses the shipped settings file to check that rendering a note is
 * repeatable. Tests look at the settings first, and print the error text if they are absent when
 * they should be there.
 */
#include "SynthSettings.h"

#include <gtest/gtest.h>

#include <sstream>

#include "NoteSynth.h"

namespace synth {
namespace {

SettingsResult parse(const std::string& text) {
    std::istringstream in(text);
    return parseSynthSettings(in);
}

TEST(SynthSettings, ReadsSectionsCommentsAndRepeatedLines) {
    // The text mixes both comment signs, indentation, and '=' with and without spaces. Repeated
    // resonance lines must add entries in file order, not replace the earlier one.
    const SettingsResult r = parse(
        "; comment\n[random]\nseed = 42\n\n[string]\n  decayLow=3.5 # trailing comment\n"
        "[body]\nresonance = 300 10 0.5\nresonance = 500 8 0.25\n[stick]\nmode = 2000 0.02 1\n");
    ASSERT_TRUE(r.settings) << r.error;
    EXPECT_EQ(r.settings->seed, 42u);
    EXPECT_DOUBLE_EQ(r.settings->string.decayLow, 3.5);
    ASSERT_EQ(r.settings->body.resonances.size(), 2u);
    EXPECT_DOUBLE_EQ(r.settings->body.resonances[1].frequency, 500);
    ASSERT_EQ(r.settings->stick.modes.size(), 1u);
}

TEST(SynthSettings, RejectsBadLinesNamingTheLine) {
    struct Case {
        const char* text;
        const char* expected;  // part of the error
    } const cases[] = {
        {"[string]\ndecayLow = 2\n[strings]\n", "line 3: unknown section"},
        {"[string]\ndecay = 2\n", "line 2: unknown key 'decay'"},
        {"decayLow = 2\n", "line 1: key 'decayLow' before any section"},
        {"[string]\ndecayLow = 2.2s\n", "line 2: 'decayLow' needs 1 number"},
        {"[string]\ndecayLow = nan\n", "line 2: 'decayLow' needs 1 number"},
        {"[body]\nresonance = 300 10\n", "line 2: 'resonance' needs 3 number"},
        {"[string]\npluckPosition = 0.9\n", "line 2: pluckPosition: value 0.9 is outside"},
        {"[body\n", "line 1: unclosed section header"},
        {"[string]\ndecayLow\n", "line 2: expected key = value"},
        {"[random]\nseed = 1.5\n", "line 2: seed: the seed must be a whole number"},
        {"[output]\nfadeOut = 2\n", "fades are longer than a note"},
    };
    for (const Case& c : cases) {
        const SettingsResult r = parse(c.text);
        EXPECT_FALSE(r.settings) << c.text;
        // Matching a part of the message leaves the rest of its wording free to change.
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.text << " gave: " << r.error;
    }
}

TEST(SynthSettings, MissingFileIsAnErrorNotACrash) {
    const SettingsResult r = loadSynthSettings("/nonexistent/ukulele.ini");
    EXPECT_FALSE(r.settings);
    EXPECT_NE(r.error.find("cannot open"), std::string::npos);
}

TEST(NoteSynth, SameSeedSameNoteAndTheSeedMatters) {
    const SettingsResult shipped = loadSynthSettings(STRUMORA_SYNTH_SETTINGS);
    ASSERT_TRUE(shipped.settings) << shipped.error;
    // A copy, so the two renderings below differ in nothing but the seed.
    SynthSettings other = *shipped.settings;
    other.seed += 1;
    // Exact equality, with no tolerance: rendering must not carry random state from one call to
    // the next.
    EXPECT_EQ(renderNote(64, *shipped.settings), renderNote(64, *shipped.settings));
    // Without this check, a renderer that ignored the seed would pass.
    EXPECT_NE(renderNote(64, *shipped.settings), renderNote(64, other));
}

}  // namespace
}  // namespace synth
