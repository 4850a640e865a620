/*
 * Checks how text is split into lines, first with invented character widths that can be added up
 * by hand, then through Text objects with a real font. breakLines takes the text, a wrap width and
 * a measure, which is either a plain width function or a LineMeasure that may also carry
 * per-character advances. The tests with kerned widths require that the advances leave the lines
 * unchanged and that the measuring work stays bounded. The Text tests mostly compare sizes with
 * each other, since exact glyph sizes depend on the font.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Text.h"

using namespace platform;

namespace {

// Every character is one unit wide.
double charCount(std::string_view s) {
    // Counts bytes, which equals characters only for ASCII text.
    return static_cast<double>(s.size());
}

TEST(LineBreaking, BreaksAfterTheLastSpaceThatFitsAndInsideLongWords) {
    struct Case {
        const char* name;
        std::string text;
        double width;
        std::vector<std::string> lines;
    };
    // A space at a break is dropped and takes no room: "abcd efgh" fits a width of 4 as two full
    // lines. Width 0 turns wrapping off but newlines still break. A width below one letter still
    // places one letter per line, and empty text gives one empty line.
    const Case cases[] = {
        {"fits", "one two", 10, {"one two"}},
        {"at a space", "one two three", 8, {"one two", "three"}},
        {"exact fit", "abcd efgh", 4, {"abcd", "efgh"}},
        {"long word", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"long word after text", "ab cdefgh", 4, {"ab", "cdef", "gh"}},
        {"newlines", "a\n\nb", 10, {"a", "", "b"}},
        {"no wrap width", "one two three\nfour", 0, {"one two three", "four"}},
        {"narrower than a letter", "ab", 0.5, {"a", "b"}},
        {"empty", "", 5, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(breakLines(c.text, c.width, charCount), c.lines) << c.name;
}

TEST(LineBreaking, KeepsMultiByteCharactersWhole) {
    // "ééé" is three two-byte characters; measure by characters.
    const auto chars = [](std::string_view s) {
        double n = 0;
        // Continuation bytes have 10 as their top bits and are not counted: 0xA9 & 0xC0 is 0x80,
        // while 0xC3 & 0xC0 is 0xC0. Each pair therefore adds 1.
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    };
    EXPECT_EQ(breakLines("\xC3\xA9\xC3\xA9\xC3\xA9", 2, chars),
              (std::vector<std::string>{"\xC3\xA9\xC3\xA9", "\xC3\xA9"}));
}

// Widths with a kerning pair, as a shaped font gives them, and the per-character advances that
// leave the kerning out.
double charWidth(char32_t c) {
    return c == 'W' ? 2 : 1;
}
double kernedWidth(std::string_view s) {
    double w = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        w += charWidth(static_cast<unsigned char>(s[i]));
        // "AV" measures 1.9 although its advances add up to 2, so a sum of advances is only an
        // estimate of the width.
        if (i > 0 && s[i - 1] == 'A' && s[i] == 'V') w -= 0.1;
    }
    return w;
}

std::string sampleProse(std::size_t bytes) {
    const char* words[] = {"AVA", "strum", "W", "chord", "AVAVAVAV", "of", "WWW", "majors", "G7"};
    std::string s;
    for (std::size_t i = 0; s.size() < bytes; ++i) {
        // 5 and 9 share no factor, so all nine words appear before the order repeats.
        s += words[(i * 5) % 9];
        // A newline follows every 23rd word. The loop checks the size before adding a word, so the
        // result may run a little over the requested bytes.
        s += i % 23 == 22 ? '\n' : ' ';
    }
    return s;
}

TEST(LineBreaking, EstimatedAdvancesGiveTheLinesOfExactWidths) {
    // The run of 300 W has no space to break at, which forces splits inside a word, and the text
    // ends on a kerned pair.
    const std::string text = sampleProse(4000) + " " + std::string(300, 'W') + " AV";
    for (const double width : {7.0, 12.5, 40.0}) {
        const LineMeasure estimated{.width = kernedWidth, .advance = charWidth};
        // The lines from exact widths alone are the reference.
        EXPECT_EQ(breakLines(text, width, estimated), breakLines(text, width, kernedWidth)) << width;
    }
}

TEST(LineBreaking, WorkGrowsLinearlyWithTheText) {
    // Characters handed to the measure, per character of text, for prose and for one unbroken run.
    const auto cost = [](const std::string& text, bool withAdvances) {
        double measured = 0;
        LineMeasure m{.width = [&](std::string_view s) {
            // Every call adds the length it was given, so text that is measured twice counts
            // twice.
            measured += static_cast<double>(s.size());
            return kernedWidth(s);
        }};
        if (withAdvances) m.advance = charWidth;
        breakLines(text, 40, m);
        return measured / static_cast<double>(text.size());
    };
    for (const bool withAdvances : {false, true}) {
        // The same limit holds for both sizes, so the cost per character may not grow with the
        // text. Measuring all the remaining text for each line would give about 625 for 50,000
        // letters x at 40 per line.
        for (const std::size_t n : {2'000u, 50'000u}) {
            EXPECT_LT(cost(sampleProse(n), withAdvances), 20) << n << " prose, advances " << withAdvances;
            EXPECT_LT(cost(std::string(n, 'x'), withAdvances), 20)
                << n << " unbroken, advances " << withAdvances;
        }
    }
}

TEST(TextObject, MeasuresWithTheFontAndWraps) {
    Text one("Strumora", "", 20);
    EXPECT_GT(one.width(), 40);
    EXPECT_GT(one.height(), 15);
    EXPECT_LT(one.height(), 40);
    const double lineHeight = one.height();

    Text longer("Strumora Strumora", "", 20);
    EXPECT_GT(longer.width(), 2 * one.width());

    // One and a half words of room hold one word but not two, so three words need three lines.
    Text wrapped(
        TextOptions{.text = "Strumora Strumora Strumora", .fontSize = 20, .width = one.width() * 1.5});
    EXPECT_EQ(wrapped.lines().size(), 3u);
    // A wrapped text reports its wrap width, not the width of its longest line.
    EXPECT_DOUBLE_EQ(wrapped.width(), one.width() * 1.5);
    EXPECT_GT(wrapped.height(), 2.5 * lineHeight);

    const auto revision = wrapped.layoutRevision();
    wrapped.setText("Strumora");
    EXPECT_EQ(wrapped.lines().size(), 1u);
    // A new revision shows that the lines were laid out again.
    EXPECT_NE(wrapped.layoutRevision(), revision);
}

TEST(TextObject, MissingFontFallsBackToTheSystemFont) {
    Text missing("Strumora", "fonts/no-such-font.ttf", 20);
    Text system("Strumora", "", 20);
    EXPECT_DOUBLE_EQ(missing.width(), system.width());
}

}  // namespace
