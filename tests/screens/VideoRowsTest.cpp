// The rows of the video feed and the lesson menu with the titles and subtitles our server may send:
// however long, a row shows two title lines and one subtitle line, cut with an ellipsis, and is
// built at once (a long unbroken word used to be cut one byte per pass, laying out all the rest
// again each time).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/appData.h"
#include "platform/Group.h"
#include "platform/Text.h"
#include "platform/headless/Harness.h"
#include "scenes/videoRows.h"

namespace {

constexpr std::string_view ELLIPSIS = "\u2026";

std::shared_ptr<platform::Text> textWithId(platform::Group& row, std::string_view id) {
    for (std::size_t i = 0; i < row.numChildren(); ++i) {
        auto text = std::dynamic_pointer_cast<platform::Text>(row.child(i));
        if (text && text->id() == id) return text;
    }
    return nullptr;
}

std::string repeated(std::string_view piece, std::size_t bytes) {
    std::string s;
    while (s.size() < bytes) s += piece;
    return s;
}

TEST(VideoRows, AnyTitleFromTheServerIsCutToItsLinesWithAnEllipsis) {
    platform::testing::Harness harness;
    data::buildFontTable();
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"a megabyte of one word", std::string(1'000'000, 'x')},
        {"a megabyte of words", repeated("Strum the island chord ", 1'000'000)},
        {"a megabyte of two-byte characters", repeated("\xC3\xA9", 1'000'000)},
        {"a short word, then a megabyte of one", "Aloha " + std::string(1'000'000, 'W')},
        {"many lines", repeated("Verse\n", 100'000)},
    };
    for (const Case& c : cases) {
        platform::Group row;
        drawVideoRow(row, 360, 90, c.text, c.text);
        for (const auto& [id, lines] : {std::pair{"rowTitle", 2u}, std::pair{"rowSubtitle", 1u}}) {
            const auto text = textWithId(row, id);
            ASSERT_NE(text, nullptr) << c.name << " " << id;
            const std::string& shown = text->text();
            EXPECT_LE(text->lines().size(), lines) << c.name << " " << id;
            ASSERT_TRUE(shown.ends_with(ELLIPSIS)) << c.name << " " << id;
            const std::string kept = shown.substr(0, shown.size() - ELLIPSIS.size());
            EXPECT_FALSE(kept.empty()) << c.name << " " << id;
            EXPECT_EQ(c.text.compare(0, kept.size(), kept), 0)
                << c.name << " " << id << ": not the title's start";
        }
    }
}

TEST(VideoRows, AShortTitleIsShownWhole) {
    platform::testing::Harness harness;
    data::buildFontTable();
    platform::Group row;
    drawVideoRow(row, 360, 90, "Blue Moon", "Ann");
    EXPECT_EQ(textWithId(row, "rowTitle")->text(), "Blue Moon");
    EXPECT_EQ(textWithId(row, "rowSubtitle")->text(), "Ann");
}

}  // namespace
