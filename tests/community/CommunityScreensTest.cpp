// The community screens as a user meets them, on a small club file seeded in the documents folder:
// the way in from the about page's button, the two selectors and the picker, the blocks each choice
// shows, the club list's visit buttons and dividers, and the pages of the link entries.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "data/appData.h"
#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/initialisation.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Browser.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/widgets/Alert.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/TableView.h"
#include "scenes/community.h"
#include "support/TestApp.h"
#include "utils/chrome/globals_pickerFooter.h"

using nlohmann::json;
using Strings = std::vector<std::string>;

namespace {

// Every text shown in the object and below it, in drawing order.
Strings textsIn(const platform::DisplayObject& object) {
    Strings texts;
    if (const auto* text = dynamic_cast<const platform::Text*>(&object)) texts.push_back(text->text());
    if (const auto* group = dynamic_cast<const platform::Group*>(&object)) {
        for (const auto& child : group->children()) {
            const Strings inner = textsIn(*child);
            texts.insert(texts.end(), inner.begin(), inner.end());
        }
    }
    return texts;
}

json club(const char* cc, const char* st, const char* city, const char* name, const char* www = nullptr) {
    json record = {{"CC", cc}, {"ST", st}, {"CITY", city}, {"NAME", name}};
    if (www != nullptr) record["WWW"] = www;
    return record;
}

// Alpha has the states North (city One with three clubs, city Two with one) and South; Beta has East.
const json CLUB_FILE = {
    {"CountryCodes", {{{"CODE", "AA"}, {"NAME", "Alpha"}}, {{"CODE", "BB"}, {"NAME", "Beta"}}}},
    {"Clubs",
     {club("AA", "North", "One", "First Club", "https://example.org/first"),
      club("AA", "North", "One", "Second Club"),
      club("AA", "North", "One", "Third Club", "javascript:alert(1)"),
      club("AA", "North", "Two", "Fourth Club", " www.example.org/fourth"),
      club("AA", "South", "Three", "Fifth Club"), club("BB", "East", "Four", "Sixth Club")}},
    {"Links",
     {{"shops", json::array({json::array({"Uke Hut", "https://example.org/hut"}),
                             json::array({"Corner Store", "https://shop:hunter2@example.org/corner"})})}}},
};

class CommunityScreens : public ::testing::Test {
protected:
    // The club file seeded before the start.
    virtual json clubFile() const { return CLUB_FILE; }

    void SetUp() override {
        const std::string file = clubFile().dump();
        app_ = std::make_unique<TestApp>(TestAppOptions{
            .preferences = {{"optionAlwaysShowHelp", false}},
            .beforeStart =
                [file] {
                    ASSERT_TRUE(platform::writeFileAtomic(
                        platform::pathFor("SMR_CLUB_DATA.json", platform::Folder::Documents), file));
                },
            .highestDraws = true});
        ASSERT_TRUE(app_->startToTitle());
    }

    TestApp& app() { return *app_; }
    platform::testing::Harness& harness() { return app_->harness(); }

    void openClubs() {
        GOTO_SCENE("scenes.communityClubs", CommunityClubsRequest{.returnAddress = "community"});
        ASSERT_TRUE(app().waitForScene("scenes.communityClubs"));
    }

    // Scrolls the blocks until the object is in the middle of the view, and taps it.
    void tapInStack(std::string_view id) {
        auto stack = harness().findAs<platform::ScrollView>("clubStack");
        auto object = harness().find(id);
        ASSERT_TRUE(stack && object) << id;
        const double offset = object->contentBounds().center().y - stack->contentBounds().center().y;
        stack->scrollToPosition({.y = stack->contentPosition().y - offset, .time = 0});
        app().advance(50);
        ASSERT_TRUE(harness().tap(id));
        app().advance(100);
    }

    PickerFooter& picker() { return *harness().findAs<PickerFooter>("pickerFooter"); }

    // Taps a selector, turns the wheel to row and closes the picker (slides included).
    void choose(const char* selector, int row) {
        ASSERT_TRUE(harness().tap(selector));
        app().advance(PickerFooter::SLIDE_MS + 50);
        ASSERT_TRUE(picker().isOpen) << selector;
        picker().wheel->selectRow(1, row);
        ASSERT_TRUE(harness().tap("pickerClose"));
        app().advance(PickerFooter::SLIDE_MS + 50);
    }

    std::string label(const char* id) {
        auto button = harness().findAs<wtf_02::TextButton>(id);
        return button ? button->label() : "(none)";
    }

    // The ids of the blocks shown, top to bottom.
    Strings blocks() {
        Strings ids;
        for (const char* id : {"intro", "step1", "step2", "clubList", "contact"}) {
            if (harness().find(id)) ids.emplace_back(id);
        }
        return ids;
    }

    int countInClubList(std::string_view idPrefix) {
        auto list = harness().findAs<platform::Group>("clubList");
        int count = 0;
        if (!list) return -1;
        for (const auto& child : list->children()) count += child->id().starts_with(idPrefix);
        return count;
    }

    std::vector<json> analyticsEvents() {
        std::vector<json> events;
        std::ifstream in(analyticsFilePath());
        for (std::string line; std::getline(in, line);) {
            json entry = json::parse(line, nullptr, false);
            if (entry.value("kind", "") == "event") events.push_back(entry);
        }
        return events;
    }

    platform::Browser& browser() { return *app().engine().service<platform::Browser>(); }

private:
    std::unique_ptr<TestApp> app_;
};

}  // namespace

TEST_F(CommunityScreens, TheAboutButtonLeadsToTheMenuAndClubsToTheDirectory) {
    auto& view = app().engine().scenes().currentScene()->view();
    wtf_02::addWidgetList(view, {communityButtonSpec(layout::CX, layout::CY)});
    ASSERT_TRUE(app().tapTo("community", "scenes.community"));
    ASSERT_TRUE(app().tapTo("clubs", "scenes.communityClubs"));
    EXPECT_EQ(label("countrySelect"), "SELECT COUNTRY");
    EXPECT_EQ(label("stateSelect"), "SELECT STATE / REGION");
    EXPECT_EQ(blocks(), (Strings{"intro", "step1"}));
    // Back leads to where the directory was opened from, the menu, which shows no help then.
    ASSERT_TRUE(app().tapTo("back", "scenes.community"));
}

TEST_F(CommunityScreens, TheStateSelectorBeforeACountryAlertsAndOpensNoPicker) {
    openClubs();
    ASSERT_TRUE(harness().tap("stateSelect"));
    app().advance(PickerFooter::SLIDE_MS + 50);
    const platform::AlertRecord* alert = platform::alerts().current();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, build::TITLE);
    EXPECT_EQ(alert->message, "First select a country!");
    EXPECT_EQ(alert->buttons, Strings{"Ok"});
    EXPECT_FALSE(picker().isOpen);
    EXPECT_FALSE(picker().isAnimating);
}

TEST_F(CommunityScreens, ChoicesSetTheLabelsAndTheBlocks) {
    openClubs();
    choose("countrySelect", 2);
    EXPECT_EQ(label("countrySelect"), "Alpha");
    EXPECT_EQ(blocks(), (Strings{"intro", "step2"}));

    choose("stateSelect", 2);
    EXPECT_EQ(label("stateSelect"), "North");
    EXPECT_EQ(blocks(), (Strings{"clubList", "contact"}));

    // The state picker's first row means none: the intro and step 2 again.
    choose("stateSelect", 1);
    EXPECT_EQ(label("stateSelect"), "SELECT STATE / REGION");
    EXPECT_EQ(blocks(), (Strings{"intro", "step2"}));

    // Choosing a country resets the state and its label, even before the picker closes.
    choose("stateSelect", 3);
    EXPECT_EQ(label("stateSelect"), "South");
    ASSERT_TRUE(harness().tap("countrySelect"));
    EXPECT_EQ(label("stateSelect"), "SELECT STATE / REGION");
    app().advance(PickerFooter::SLIDE_MS + 50);
    EXPECT_EQ(picker().wheel->values().at(0).index, 2) << "the wheel starts on the country chosen";
    picker().wheel->selectRow(1, 3);
    ASSERT_TRUE(harness().tap("pickerClose"));
    app().advance(PickerFooter::SLIDE_MS + 50);
    EXPECT_EQ(label("countrySelect"), "Beta");
    EXPECT_EQ(blocks(), (Strings{"intro", "step2"}));

    // The state picker lists the new country's states, from its first row.
    ASSERT_TRUE(harness().tap("stateSelect"));
    app().advance(PickerFooter::SLIDE_MS + 50);
    EXPECT_EQ(picker().wheel->values().at(0).value, "SELECT STATE / REGION");
    picker().wheel->selectRow(1, 2);
    EXPECT_EQ(picker().wheel->values().at(0).value, "East");

    // And the country picker's first row: nothing chosen, step 1 again.
    ASSERT_TRUE(harness().tap("pickerClose"));
    app().advance(PickerFooter::SLIDE_MS + 50);
    choose("countrySelect", 1);
    EXPECT_EQ(label("countrySelect"), "SELECT COUNTRY");
    EXPECT_EQ(blocks(), (Strings{"intro", "step1"}));
}

TEST_F(CommunityScreens, DividersStandBetweenClubsOfACityAndVisitOnlyForWebAddresses) {
    openClubs();
    choose("countrySelect", 2);
    choose("stateSelect", 2);
    // City One: three clubs, two dividers, none under its last; city Two: one club, no divider.
    EXPECT_EQ(countInClubList("divider"), 2);
    EXPECT_EQ(countInClubList("city"), 2);
    EXPECT_EQ(countInClubList("club"), 4);
    // Visit buttons for the https and http addresses only: none for no address or another scheme.
    EXPECT_EQ(countInClubList("visit"), 2);

    auto list = harness().findAs<platform::Group>("clubList");
    double lastDivider = 0, cityTwo = 0;
    for (const auto& child : list->children()) {
        if (child->id() == "divider") lastDivider = child->contentBounds().yMin;
        if (child->id() == "city") cityTwo = child->contentBounds().yMin;
    }
    EXPECT_LT(lastDivider, cityTwo) << "no divider under the last club of city One";
}

TEST_F(CommunityScreens, VisitAndContactLogTheirEventBeforeTheOpenRequest) {
    data::setWebsite("https://uke.example.org");
    openClubs();
    choose("countrySelect", 2);
    choose("stateSelect", 2);

    Strings loggedWhenOpened;
    browser().setOpenObserver([&](const std::string&) {
        const std::vector<json> events = analyticsEvents();
        loggedWhenOpened.push_back(events.empty() ? "" : events.back().value("label", ""));
    });
    tapInStack("visit1");
    tapInStack("visit2");
    tapInStack("contactUs");

    // A bare host in the file is opened as an http address.
    EXPECT_EQ(browser().opened(), (Strings{"https://example.org/first", "http://www.example.org/fourth",
                                           "https://uke.example.org"}));
    EXPECT_EQ(loggedWhenOpened, browser().opened());
    const std::vector<json> events = analyticsEvents();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.back().value("action", ""), "VISIT");
    EXPECT_NE(events.back().value("category", "").find("LINK"), std::string::npos);
}

TEST_F(CommunityScreens, ContactUsWithoutAWebsiteSaysSoAndOpensNothing) {
    data::setWebsite("");
    openClubs();
    choose("countrySelect", 3);
    choose("stateSelect", 2);
    tapInStack("contactUs");
    ASSERT_NE(platform::alerts().current(), nullptr);
    EXPECT_TRUE(browser().opened().empty());
}

TEST_F(CommunityScreens, ALinkEntryListsItsPagesAndOpensTheOneTapped) {
    GOTO_SCENE("scenes.community");
    ASSERT_TRUE(app().waitForScene("scenes.community"));
    ASSERT_TRUE(app().tapTo("shops", "scenes.communityFeed"));
    auto table = harness().findAs<platform::TableView>("communityFeedTable");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 2u);
    // The row shows the address without the user name and password it holds; the page opened is the
    // address as given, and the analytics record has it without them too.
    EXPECT_EQ(textsIn(*table->rowGroup(2)), (Strings{"Corner Store", "Corner Store", "example.org/corner"}));
    const platform::Point row = table->rowGroup(2)->contentBounds().center();
    harness().tapAt(row.x, row.y);
    app().advance(300);
    EXPECT_EQ(browser().opened(), Strings{"https://shop:hunter2@example.org/corner"});
    const std::vector<json> events = analyticsEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().value("action", ""), "shops");
    EXPECT_EQ(events.back().value("label", ""), "https://example.org/corner");

    // A kind the file lists nothing for says so.
    ASSERT_TRUE(app().tapTo("back", "scenes.community"));
    ASSERT_TRUE(app().tapTo("podcasts", "scenes.communityFeed"));
    EXPECT_EQ(harness().findAs<platform::TableView>("communityFeedTable")->rowCount(), 0u);
    EXPECT_NE(harness().find("feedEmpty"), nullptr);
}

namespace {

// Words of full blocks: a block fills its line's height, so the middle of a line is ink where the
// line starts.
std::string blockWords(std::size_t bytes) {
    std::string s;
    for (std::size_t i = 0; s.size() < bytes; ++i) s += i % 9 == 8 ? " " : "\u2588";
    return s;
}

// A club whose name and note are very long, as a careless server could send them.
class CommunityScreensLongTexts : public CommunityScreens {
protected:
    json clubFile() const override {
        json file = CLUB_FILE;
        file["Clubs"] = json::array({club("AA", "North", "One", "Club"), club("AA", "North", "Two", "Club")});
        file["Clubs"][0]["NAME"] = blockWords(100'000);
        file["Clubs"][0]["NOTE"] = blockWords(1'000'000);
        return file;
    }
};

TEST_F(CommunityScreensLongTexts, AClubNoteOfAMegabyteShowsAndScrollsToItsEnd) {
    openClubs();
    choose("countrySelect", 2);
    choose("stateSelect", 2);
    auto stack = harness().findAs<platform::ScrollView>("clubStack");
    auto list = harness().findAs<platform::Group>("clubList");
    ASSERT_TRUE(stack && list);
    const auto textOf = [&](const json& field) {
        std::shared_ptr<platform::Text> found;
        for (const auto& entry : list->children()) {
            auto page = std::dynamic_pointer_cast<platform::Group>(entry);
            for (std::size_t i = 0; page && i < page->numChildren(); ++i) {
                auto text = std::dynamic_pointer_cast<platform::Text>(page->child(i));
                if (text && text->text() == field.get<std::string>())
                    found = text;  // the last: over its shadow
            }
        }
        return found;
    };
    for (const char* field : {"NAME", "NOTE"}) {
        const auto text = textOf(clubFile()["Clubs"][0][field]);
        ASSERT_NE(text, nullptr) << field;
        const double skip = platform::fontLineSkip(text->font(), text->fontSize());
        const double middle = platform::fontLineHeight(text->font(), text->fontSize()) / 2;
        for (const std::size_t line : {std::size_t{0}, text->lines().size() / 2, text->lines().size() - 1}) {
            // That line's middle scrolled to the middle of the screen.
            const double y = text->contentBounds().yMin + middle + static_cast<double>(line) * skip;
            stack->scrollToPosition({.y = stack->contentPosition().y - (y - layout::CY), .time = 0});
            app().advance(50);
            const auto pixel = harness().pixelAt(text->contentBounds().xMin + 1, layout::CY);
            ASSERT_TRUE(pixel.has_value());
            EXPECT_NEAR(pixel->r, text->fillColor().r, 0.05) << field << " line " << line;
            EXPECT_NEAR(pixel->g, text->fillColor().g, 0.05) << field << " line " << line;
            EXPECT_NEAR(pixel->b, text->fillColor().b, 0.05) << field << " line " << line;
        }
    }
}

}  // namespace
