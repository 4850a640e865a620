/*
 * Checks the style table in three ways: a lookup by name gives the expected kind of style, the
 * checkbox flag sits on the listed image buttons and on no other image button, and the assets and
 * fonts that styles refer to can be found. A style is a std::variant, so its kind is tested with
 * holds_alternative and its contents are reached with get_if. The first test goes through names
 * written here, while the other two walk the whole table from STYLES(). The last one also prepares
 * shared language and font tables before its walk and resets them after it.
 */
#include "data/styles.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/appData.h"

namespace {

using data::ImageButtonStyle;
using data::ImageStyle;
using data::TextButtonStyle;
using data::TextStyle;

// Kind appears in no parameter type, so the caller has to write it out; the kind text serves only
// the failure message. The ASSERT leaves this helper alone, not the calling test: a missing name
// skips the rest of its own list, and the lists after it are still checked.
template <class Kind>
void expectStylesOfKind(std::initializer_list<const char*> names, const char* kind) {
    for (const char* name : names) {
        const data::Style* style = data::findStyle(name);
        // Has to be fatal, because the next line dereferences the pointer.
        ASSERT_NE(style, nullptr) << "no style " << name;
        EXPECT_TRUE(std::holds_alternative<Kind>(*style)) << name << " is not " << kind;
    }
}

// The screens build their widgets by these names; a missing one is a missing widget.
TEST(Styles, EveryStyleTheScreensNameExistsWithItsKind) {
    expectStylesOfKind<ImageButtonStyle>({"optionCheckbox",
                                          "history_back_button",
                                          "history_forward_button",
                                          "about_lt",
                                          "news_lt",
                                          "videos_lt",
                                          "lessons_lt",
                                          "tools_lt",
                                          "options_lt",
                                          "tuner_lt",
                                          "strumming_lt",
                                          "chords_lt",
                                          "finder_lt",
                                          "progressions_lt",
                                          "scales_lt",
                                          "new_pink_dot",
                                          "new_yellow_dot",
                                          "new_blue_dot",
                                          "backButton",
                                          "helpButton",
                                          "dialogBackButton",
                                          "infoButton",
                                          "chooseChord",
                                          "chooseScale",
                                          "chooseStrum",
                                          "closePicker",
                                          "playButton",
                                          "pauseButton",
                                          "repeatButton",
                                          "resetButton",
                                          "pingPongButton",
                                          "soundToggle",
                                          "clickToggle",
                                          "ts14Button",
                                          "ts24Button",
                                          "ts34Button",
                                          "ts44Button",
                                          "videoQBtn",
                                          "videoPlayBtn",
                                          "videoFavouriteBtn",
                                          "favouriteButton",
                                          "feedback",
                                          "morehelp",
                                          "privacy",
                                          "externalLinkCream",
                                          "facebookIcon",
                                          "instagramIcon",
                                          "snapchatIcon",
                                          "twitterIcon",
                                          "youtubeIcon"},
                                         "an image button");
    expectStylesOfKind<ImageStyle>(
        {"about_sym",   "news_sym",      "videos_sym", "lessons_sym",      "tools_sym",      "options_sym",
         "tuner_sym",   "strumming_sym", "chords_sym", "progressions_sym", "scales_sym",     "strumDown",
         "strumDownHL", "strumUp",       "strumUpHL",  "latestvidBtn",     "popularvidBtn",  "artistBtn",
         "song_tBtn",   "s_playBtn",     "ukeblogBtn", "searchBtn",        "favouriteVidBtn"},
        "an image");
    expectStylesOfKind<TextStyle>({"optionShadow", "optionLabel"}, "a text");
    expectStylesOfKind<TextButtonStyle>({"countrySelect", "visitClub", "submitClubDetails"}, "a text button");
    // "default" is an entry that exists but holds std::monostate, so the lookup succeeds and
    // yields no widget data. That differs from an unknown name, which gives a null pointer and
    // does not fall back to "default".
    expectStylesOfKind<std::monostate>({"default"}, "the empty style");
    EXPECT_EQ(data::findStyle("noSuchStyle"), nullptr);
}

// The check boxes of the screens toggle; everything else is a plain button.
TEST(Styles, CheckBoxesAreMarkedAsSuch) {
    const std::set<std::string> checkboxes = {"optionCheckbox", "repeatButton", "pingPongButton",
                                              "soundToggle",    "clickToggle",  "favouriteButton",
                                              "earButton"};
    // Walking the table instead of the set checks both directions for each image button.
    // "soundToggle" is in the set, so its flag must be true; "playButton" is not, so a flag set
    // there fails as well. A new checkbox style therefore has to be added to the set too.
    for (const data::NamedStyle& entry : data::STYLES()) {
        if (const auto* button = std::get_if<ImageButtonStyle>(&entry.style)) {
            // The set is keyed by std::string and has no transparent comparator, hence the
            // explicit conversion of the name.
            EXPECT_EQ(button->isCheckbox, checkboxes.contains(std::string(entry.name))) << entry.name;
        }
    }
}

// Every bitmap and font a style names must resolve, or the widget is drawn empty.
TEST(Styles, EveryAssetAndFontRoleAStyleNamesExists) {
    // Both calls must precede the loop, which looks names up in the tables.
    data::loadLanguage("default", 320);
    data::buildFontTable();
    // The checks in both lambdas are non-fatal, so one run reports all the unresolved names and
    // still gets to the reset at the end.
    auto expectAsset = [](std::string_view asset, std::string_view style) {
        EXPECT_NE(data::findAsset(asset), nullptr)
            << "style " << style << " names the missing asset " << asset;
    };
    auto expectFont = [](const std::optional<std::string_view>& font, std::string_view style) {
        // A style may leave its font out, and that passes; only a font that is named has to be a
        // key of FONT.
        if (font) {
            EXPECT_TRUE(data::FONT.contains(*font)) << "style " << style << " names the font " << *font;
        }
    };
    for (const data::NamedStyle& entry : data::STYLES()) {
        // A variant holds one alternative at a time, so at most one branch runs per entry. An
        // entry holding std::monostate matches none and has nothing to check.
        if (const auto* button = std::get_if<ImageButtonStyle>(&entry.style)) {
            // The normal bitmap is looked up unconditionally, so an image button has to have one.
            expectAsset(button->normal.bitmap, entry.name);
            // The two other states are optional in different ways: a button without a pressed
            // picture has an empty bitmap name, while one without a disabled picture has no
            // disabled member at all.
            if (!button->pressed.bitmap.empty()) expectAsset(button->pressed.bitmap, entry.name);
            if (button->disabled) expectAsset(button->disabled->bitmap, entry.name);
        } else if (const auto* image = std::get_if<ImageStyle>(&entry.style)) {
            expectAsset(image->asset, entry.name);
        } else if (const auto* text = std::get_if<TextStyle>(&entry.style)) {
            expectFont(text->font, entry.name);
        } else if (const auto* textButton = std::get_if<TextButtonStyle>(&entry.style)) {
            expectFont(textButton->font, entry.name);
        }
    }
    // The tables are global to the process, so they are reset to keep this language and width from
    // reaching tests that run later.
    data::resetWorkingTables();
}

}  // namespace
