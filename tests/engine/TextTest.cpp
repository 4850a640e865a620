/*
 * Checks how text is broken into lines, cut to a number of lines with an ellipsis, and measured by
 * a Text object. The LineBreaking tests supply made-up measures in place of a font, so expected
 * lines can be worked out by hand. A measure is a plain width function or a LineMeasure that adds
 * per-character advances, and both must give the same lines. The cost tests wrap the width
 * function in a counter, so they bound the bytes measured and not the time taken. The TextObject
 * tests lay out with the system font and therefore use relative sizes or loose bounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Text.h"

using namespace platform;

namespace {

// Every character is one unit wide.
double charCount(std::string_view s) {
    // This counts bytes, so it matches characters only for ASCII text.
    return static_cast<double>(s.size());
}

TEST(LineBreaking, BreaksAfterTheLastSpaceThatFitsAndInsideLongWords) {
    struct Case {
        const char* name;
        std::string text;
        double width;
        std::vector<std::string> lines;
    };
    // The space at a break is dropped and does not count against the width: at 4, "abcd efgh"
    // gives two full lines. A width of 0 turns wrapping off and leaves only the newlines. A width
    // below one letter still puts one character on each line, so breaking always moves forward.
    // Empty text gives one empty line, not none.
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
        // UTF-8 continuation bytes have the top bits 10, so only lead bytes count: 0xC3 & 0xC0 is
        // 0xC0 and adds one, 0xA9 & 0xC0 is 0x80 and adds nothing.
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
        // Only A followed by V is tightened, so "AVA" is 2.9 wide while its advances add up to 3.
        // The advances are thus an estimate that must not decide a break alone.
        if (i > 0 && s[i - 1] == 'A' && s[i] == 'V') w -= 0.1;
    }
    return w;
}

// Builds repeatable text of at least the given bytes. Stepping by 5 through 9 words visits each
// one before repeating, since 5 and 9 share no factor. Every 23rd word ends in a newline, and the
// last word may overshoot the size by a few bytes.
std::string sampleProse(std::size_t bytes) {
    const char* words[] = {"AVA", "strum", "W", "chord", "AVAVAVAV", "of", "WWW", "majors", "G7"};
    std::string s;
    for (std::size_t i = 0; s.size() < bytes; ++i) {
        s += words[(i * 5) % 9];
        s += i % 23 == 22 ? '\n' : ' ';
    }
    return s;
}

TEST(LineBreaking, EstimatedAdvancesGiveTheLinesOfExactWidths) {
    // The 300 W's are 600 units wide, so they must be split at each width below. At 7.0 even
    // "AVAVAVAV" is too long, at 7.6 exact and 8 by advances.
    const std::string text = sampleProse(4000) + " " + std::string(300, 'W') + " AV";
    for (const double width : {7.0, 12.5, 40.0}) {
        const LineMeasure estimated{.width = kernedWidth, .advance = charWidth};
        EXPECT_EQ(breakLines(text, width, estimated), breakLines(text, width, kernedWidth)) << width;
    }
}

TEST(LineBreaking, WorkGrowsLinearlyWithTheText) {
    // Characters handed to the measure, per character of text, for prose and for one unbroken run.
    const auto cost = [](const std::string& text, bool withAdvances) {
        double measured = 0;
        // The lambda holds measured by reference, so the count survives however the measure is
        // passed on. Calls to advance are not counted.
        LineMeasure m{.width = [&](std::string_view s) {
            measured += static_cast<double>(s.size());
            return kernedWidth(s);
        }};
        if (withAdvances) m.advance = charWidth;
        breakLines(text, 40, m);
        return measured / static_cast<double>(text.size());
    };
    for (const bool withAdvances : {false, true}) {
        // The same limit for both sizes is what shows linear growth. Measuring the whole remaining
        // text for each line would cost about 625 per character for 50,000 x's: 1,250 lines at
        // 25,000 on average.
        for (const std::size_t n : {2'000u, 50'000u}) {
            EXPECT_LT(cost(sampleProse(n), withAdvances), 20) << n << " prose, advances " << withAdvances;
            EXPECT_LT(cost(std::string(n, 'x'), withAdvances), 20)
                << n << " unbroken, advances " << withAdvances;
        }
    }
}

TEST(LineBreaking, StopsAfterMaxLinesAndSaysWhereEachLineEnds) {
    const std::string prose = sampleProse(3000) + "  " + std::string(200, 'W') + "\n\n  AV AV";
    const LineMeasure estimated{.width = kernedWidth, .advance = charWidth};
    for (const double width : {0.0, 3.0, 12.5, 40.0}) {
        const std::vector<std::string> all = breakLines(prose, width, estimated);
        std::vector<std::size_t> ends;
        // Asking for the ends must not change the lines themselves.
        EXPECT_EQ(breakLines(prose, width, estimated, {.ends = &ends}), all) << width;
        ASSERT_EQ(ends.size(), all.size()) << width;
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Each line is the text just before its end (spaces at breaks are dropped between).
            ASSERT_GE(ends[i], all[i].size()) << width << " line " << i;
            // An end is a byte offset just past the line, so end minus size is its start. The
            // check above keeps that unsigned subtraction from wrapping round.
            EXPECT_EQ(prose.substr(ends[i] - all[i].size(), all[i].size()), all[i]) << width << " line " << i;
            if (i > 0) {
                // Lines may not overlap, but a gap is allowed where spaces or a newline were
                // dropped.
                EXPECT_LE(ends[i - 1], ends[i] - all[i].size()) << width << " line " << i;
            }
        }
        // The last limit is one more than there are lines, which must give them all. The min keeps
        // the expected slice inside the vector.
        for (const std::size_t maxLines : {std::size_t{1}, std::size_t{7}, all.size() + 1}) {
            const std::vector<std::string> first(
                all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(maxLines, all.size())));
            EXPECT_EQ(breakLines(prose, width, estimated, {.maxLines = maxLines}), first) << width;
        }
    }
}

// Characters: the ellipsis is one wide.
double codePoints(std::string_view s) {
    double n = 0;
    for (const unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

TEST(LineBreaking, CutsToTheLinesShownWithAnEllipsis) {
    struct Case {
        const char* name;
        std::string text;
        double width;
        int maxLines;
        std::string shown;
    };
    const std::string e = "\xC3\xA9";  // a two-byte character
    // Room for the ellipsis is made by dropping whole words first: at width 7, "one two" plus the
    // ellipsis needs 8, so "two" goes. A single long word loses characters instead. Wrapped lines
    // are not joined by newlines, so "abcdefg…" still has to be broken again at 4.
    const Case cases[] = {
        {"fits", "one two", 10, 1, "one two"},
        {"fits in two lines", "aaa bbb ccc ddd", 7, 2, "aaa bbb ccc ddd"},
        {"ellipsis after the last word shown", "one two three", 8, 1, "one two\u2026"},
        {"a word makes room for the ellipsis", "one two three", 7, 1, "one\u2026"},
        {"on the second line", "aaa bbb ccc ddd eee", 7, 2, "aaa bbb ccc\u2026"},
        {"before a new line", "one\ntwo\nthree", 10, 2, "one\ntwo\u2026"},
        {"one long word", "abcdefghij", 4, 1, "abc\u2026"},
        {"one long word on two lines", "abcdefghij", 4, 2, "abcdefg\u2026"},
        {"a long word after a short one", "ab cdefghij", 4, 1, "ab\u2026"},
        {"whole characters", e + e + e + e + e + e, 3, 1, e + e + "\u2026"},
        {"nothing fits beside the ellipsis", "abc", 1, 1, "\u2026"},
    };
    for (const Case& c : cases) {
        const std::string shown = cutToLines(c.text, c.width, c.maxLines, LineMeasure{.width = codePoints});
        EXPECT_EQ(shown, c.shown) << c.name;
        // The cut text gets wrapped again when shown, so it must still fit the line limit at the
        // same width.
        EXPECT_LE(breakLines(shown, c.width, codePoints).size(), static_cast<std::size_t>(c.maxLines))
            << c.name;
    }
}

TEST(LineBreaking, CuttingCostsTheLinesShownNotTheText) {
    // Characters handed to the measure in all, for texts of a thousand times the size.
    const auto cost = [](const std::string& text, bool withAdvances) {
        double measured = 0;
        LineMeasure m{.width = [&](std::string_view s) {
            measured += static_cast<double>(s.size());
            return kernedWidth(s);
        }};
        if (withAdvances) m.advance = charWidth;
        const std::string shown = cutToLines(text, 40, 2, m);
        EXPECT_LE(shown.size(), 120u);
        return measured;
    };
    for (const bool withAdvances : {false, true}) {
        for (const std::size_t n : {1'000u, 1'000'000u}) {
            // This limit is on the total, not per character, so measuring the million-byte text
            // even once would fail it.
            EXPECT_LT(cost(sampleProse(n), withAdvances), 20'000) << n << " prose, advances " << withAdvances;
            EXPECT_LT(cost(std::string(n, 'x'), withAdvances), 20'000)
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
    // Two words and the space between them are wider than two single words.
    EXPECT_GT(longer.width(), 2 * one.width());

    // One and a half words' width holds one word but not two, so each word gets its own line.
    Text wrapped(
        TextOptions{.text = "Strumora Strumora Strumora", .fontSize = 20, .width = one.width() * 1.5});
    EXPECT_EQ(wrapped.lines().size(), 3u);
    // With a wrap width set, width() reports that width and not the widest line.
    EXPECT_DOUBLE_EQ(wrapped.width(), one.width() * 1.5);
    EXPECT_GT(wrapped.height(), 2.5 * lineHeight);

    const auto revision = wrapped.layoutRevision();
    wrapped.setText("Strumora");
    EXPECT_EQ(wrapped.lines().size(), 1u);
    // The revision has to change with the text, so that a holder of the old layout can tell it is
    // out of date.
    EXPECT_NE(wrapped.layoutRevision(), revision);
}

TEST(TextObject, MissingFontFallsBackToTheSystemFont) {
    Text missing("Strumora", "fonts/no-such-font.ttf", 20);
    Text system("Strumora", "", 20);
    // An empty path selects the system font, so equal widths show that the missing file ended up
    // with the same one.
    EXPECT_DOUBLE_EQ(missing.width(), system.width());
}

}  // namespace
