// The about screen as a user meets it: every visit starts at the top, each outside button records
// its analytics event before the browser is asked to open its page, addresses that are missing or
// not web pages open nothing, and the version line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PagesApp.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "modules/wtf_02/wtf_02_richText.h"
#include "platform/Browser.h"
#include "platform/Text.h"
#include "platform/widgets/ScrollView.h"

namespace {

class About : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.startToTitle());
        LINKS = {{"TW", "https://twitter.example/strumora"},
                 {"FB", "https://facebook.example/strumora"},
                 {"YT", "https://youtube.example/strumora"},
                 {"IN", "https://instagram.example/strumora"},
                 {"SN", "https://snapchat.example/strumora"}};
        ASSERT_TRUE(app.openFromTitle("about_lt", "scenes.about"));
    }

    platform::ScrollView& page() { return *app.harness().findAs<platform::ScrollView>("aboutPage"); }

    // Scrolls the page until the object's middle is in the middle of the screen, then taps it.
    bool tapOnPage(std::string_view id) {
        auto object = app.harness().find(id);
        if (!object) return false;
        const double by = object->contentBounds().center().y - layout::CY;
        page().scrollToPosition({.y = page().contentPosition().y - by, .time = 0});
        app.advance(50);
        return app.harness().tap(id);
    }

    PagesApp app{{.settings = {{"website", "https://strumora.example"},
                               {"feedbackFormUrl", "https://forms.example/strumora"}}}};
};

std::string linkLabel(const nlohmann::json& line) {
    if (line.value("category", "") != build::ANALYTIC_VERSION + " LINK") return "";
    if (line.value("action", "") != "CLICK OUT") return "";
    return line.value("label", "");
}

}  // namespace

TEST_F(About, EveryVisitStartsAtTheTop) {
    const double ds = layout::DISPLAY_SCALE;
    auto text = app.harness().findAs<wtf_02::RichText>("aboutText");
    ASSERT_NE(text, nullptr);
    auto clubs = app.harness().find("community");
    ASSERT_NE(clubs, nullptr) << "the way to the community screens";
    EXPECT_GT(clubs->contentBounds().yMin, text->contentBounds().yMax) << "under the page's text";
    EXPECT_DOUBLE_EQ(page().scrollHeight(), page().contentHeight() + 30 * ds);
    EXPECT_GT(page().scrollHeight(), 2 * layout::H) << "a long page";

    for (int visit = 1; visit <= 2; ++visit) {
        app.harness().drag(180, 560, 180, 100, 300, 12);
        app.advance(1500);
        EXPECT_LT(page().contentPosition().y, -300) << "visit " << visit;
        ASSERT_TRUE(app.tapTo("back", "scenes.title"));
        ASSERT_TRUE(app.tapTo("about_lt", "scenes.about"));
        EXPECT_EQ(page().contentPosition().y, 0) << "visit " << visit + 1;
    }
    EXPECT_EQ(app.analytics().back().value("label", ""), build::ANALYTIC_VERSION + " about");
}

TEST_F(About, EachOutsideButtonRecordsItsEventBeforeItsPageOpens) {
    // What the analytics file said last when the browser was asked to open each address.
    std::vector<std::pair<std::string, std::string>> atOpening;
    app.engine().service<platform::Browser>()->setOpenObserver([&](const std::string& address) {
        const auto lines = app.analytics();
        atOpening.emplace_back(address, lines.empty() ? "" : linkLabel(lines.back()));
    });
    struct Case {
        const char* button;
        const char* label;
        const char* address;
    };
    const Case cases[] = {
        {"feedback", "CONTACT FORM", "https://forms.example/strumora"},
        {"morehelp", "MORE INFO", "https://strumora.example"},
        {"TW", "TW", "https://twitter.example/strumora"},
        {"FB", "FB", "https://facebook.example/strumora"},
        {"YT", "YT", "https://youtube.example/strumora"},
        {"IN", "IN", "https://instagram.example/strumora"},
        {"SN", "SN", "https://snapchat.example/strumora"},
        {"privacy", "PRIVACY", "https://strumora.example/privacy-policy/"},
    };
    for (const Case& c : cases) {
        atOpening.clear();
        ASSERT_TRUE(tapOnPage(c.button)) << c.button;
        ASSERT_EQ(atOpening.size(), 1u) << c.button;
        EXPECT_EQ(atOpening[0].first, c.address);
        EXPECT_EQ(atOpening[0].second, c.label) << c.button << ": the event was written first";
    }
    EXPECT_EQ(app.opened().size(), std::size(cases));
}

TEST_F(About, AddressesThatAreMissingOrNotWebPagesOpenNothing) {
    LINKS.erase("FB");
    LINKS["YT"] = "javascript:alert(1)";
    LINKS["SN"] = "file:///etc/passwd";
    for (const char* button : {"FB", "YT", "SN"}) {
        ASSERT_TRUE(tapOnPage(button)) << button;
        EXPECT_EQ(linkLabel(app.analytics().back()), button) << "the tap is still recorded";
    }
    EXPECT_TRUE(app.opened().empty());
    EXPECT_TRUE(app.logged("No address is set for FB"));
    EXPECT_TRUE(app.logged("Refused to open address: javascript:alert(1)"));
    EXPECT_TRUE(app.logged("Refused to open address: file:///etc/passwd"));
}

TEST_F(About, SecondLineGivesVersionAndBuildNumber) {
    auto text = app.harness().findAs<wtf_02::RichText>("aboutText");
    ASSERT_NE(text, nullptr);
    std::vector<std::string> lines;
    for (const auto& child : text->children()) {
        if (auto* line = dynamic_cast<const platform::Text*>(child.get())) {
            if (lines.empty() || lines.back() != line->text()) lines.push_back(line->text());
        }
    }
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], build::TITLE);
    EXPECT_EQ(lines[1], "Version: 1.45.2");
}
