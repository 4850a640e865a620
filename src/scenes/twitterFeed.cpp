// The news screen: our latest posts as one scrolling page (per post its date, its text and,
// when it carries a link, a link button), a line inviting the user to follow us, and the
// five social-network buttons. The page is built once, from the posts the start-up chain fetched.

#include <memory>
#include <string>
#include <vector>

#include "data/appData.h"
#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/deploymentSettings.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/nativeControls.h"
#include "modules/shell/twitter.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Scene.h"
#include "platform/widgets/ScrollView.h"
#include "scenes/buttonActions.h"
#include "scenes/outsideLinks.h"
#include "scenes/scenes.h"
#include "utils/chrome/globals.h"

namespace {

// PAGE_TOP, FIRST_ROW_GAP and ROW_GAP are multiplied by DISPLAY_SCALE in create(), while
// PAGE_END_SPACE is added unscaled. addScrollingPage takes PAGE_TOP as it stands.
constexpr double PAGE_TOP = 75;        // design units below the top inset: the foot of the title bar
constexpr double FIRST_ROW_GAP = 40;   // design units from the text's end to the first button row
constexpr double ROW_GAP = 55;         // design units between the rows, and below the second
constexpr double PAGE_END_SPACE = 20;  // units of scrolling below that
constexpr double DATE_MARGIN = 35;
constexpr double TEXT_MARGIN = 45;
constexpr double PAGE_MARGIN = 10;
constexpr double CLOSING_MARGIN = 20;  // the closing line keeps clear of the screen's edges
constexpr double POST_SIZE = 18;
constexpr double LINK_RIGHT = 22;      // units from the right edge to the link button's middle
constexpr double DIVIDER_WIDTH = 0.7;  // of W
constexpr const char* CREAM = "FAEBD7";
constexpr const char* DIVIDER_COLOR = "CAC0B3";

using wtf_02::LineRecord;

LineRecord heading(std::string text) {
    return {.text = std::move(text),
            .font = "script",
            .size = 36,
            .xOffs = layout::CX,
            .anchor = 0.5,
            .shadow = true,
            .color = CREAM};
}

// Gives three records for a post without a link (date, text, gap) and four with one, the button
// coming first so that its y counts from the top of the date line: 18 / 2 + 2 = 11. index goes
// into the button's id, so it has to differ from post to post.
std::vector<LineRecord> postLines(const twitter::TwitterPost& post, int index) {
    std::vector<LineRecord> lines;
    if (!post.link.empty()) {
        // Level with the date line's middle; it takes no height of its own.
        lines.push_back(
            {.button = wtf_02::InlineButton{.id = "link" + std::to_string(index),
                                            .style = "externalLinkCream",
                                            .x = layout::W - LINK_RIGHT,
                                            .y = POST_SIZE / 2 + 2,
                                            .callback = [link = post.link](const platform::TouchEvent&) {
                                                // The closure holds its own copy of the address, so
                                                // a tap does not depend on the post still being in
                                                // the feed.
                                                openOutsideAddress(link, "a news link");
                                                return true;
                                            }}});
    }
    lines.push_back({.text = twitter::newsDate(post.createdAt),
                     .margin = DATE_MARGIN,
                     .font = "bold",
                     .size = POST_SIZE,
                     .shadow = true,
                     .color = "FFFFFF",
                     .leading = 8});
    // The divider belongs to the text record, so the last post has one too, ahead of the closing
    // line.
    lines.push_back(
        {.text = twitter::replaceAmpersands(post.text),
         .margin = TEXT_MARGIN,
         .size = POST_SIZE,
         .color = CREAM,
         .leading = 20,
         .divider = wtf_02::Divider{
             .width = DIVIDER_WIDTH * layout::W, .height = 2, .color = DIVIDER_COLOR, .shadow = true}});
    // A record without text, there for its leading alone: it parts one post from the next.
    lines.push_back({.leading = 10});
    return lines;
}

// With an empty feed this still gives a usable page of five records: two headings, a blank, the
// closing line and a blank.
std::vector<LineRecord> newsPage() {
    std::vector<LineRecord> lines = {
        heading("@" + DEPLOYMENT_SETTINGS().twitterAccount),
        heading("Latest News Feed"),
        {.text = ""},
    };
    // Counts posts, not links: if the first post has no link and the second has one, that button
    // is "link2".
    int index = 0;
    for (const twitter::TwitterPost& post : twitter::TWITTER_FEED) {
        // The loop keeps the returned vector alive until it ends, so its records can be moved out
        // rather than copied.
        for (LineRecord& line : postLines(post, ++index)) lines.push_back(std::move(line));
    }
    lines.push_back(
        {.text = "You can follow me on Twitter, Facebook, YouTube, Instragram or Snapchat for more news "
                 "and updates by clicking on the social media buttons below!",
         .margin = CLOSING_MARGIN,
         .font = "script",
         .size = 22,
         .color = CREAM});
    lines.push_back({.text = ""});
    return lines;
}

class TwitterFeedScene : public platform::Scene {
public:
    void create(const platform::SceneEvent&) override {
        returnTo = "title";
        // The alert does not end create(): the page is still built from whatever TWITTER_FEED
        // holds, and nothing here rebuilds it when posts arrive later.
        if (twitter::TWITTER_STATE != twitter::TWITTER_STATE_COMPLETE)
            showNativeAlert(build::TITLE, "News feed not initialised yet!", {"Ok"});

        addBackdrop(view(), "about_back");
        const double ds = layout::DISPLAY_SCALE;
        // Only the title bar's share is scaled; the inset is added as it is. With a scale of 1.5
        // and an inset of 20, top is 75 * 1.5 + 20 = 132.5. The text and the buttons are both
        // given this value, so they agree on where the page starts.
        const double top = PAGE_TOP * ds + layout::TOP;
        page_ = addScrollingPage(view(), "newsPage", PAGE_TOP);

        text_ = wtf_02::richText({.type = "richText",
                                  .id = "newsText",
                                  .x = 0,
                                  .y = 0,
                                  .w = layout::W,
                                  .font = wtf_02::normalFont(),
                                  .fontSize = 14,
                                  .data = newsPage(),
                                  .margin = PAGE_MARGIN,
                                  .leading = 0,
                                  .lineHeight = 18,
                                  .color = CREAM,
                                  .container = page_,
                                  .containerYOffset = top});
        page_->insert(text_);

        // The text's length depends on the posts, so the rows can be placed only after richText
        // has laid it out. With a cursor of 900 and a scale of 1, the rows stand at 940 and 995.
        const double firstRow = text_->cursor() + FIRST_ROW_GAP * ds;
        const double secondRow = firstRow + ROW_GAP * ds;
        std::vector<wtf_02::WidgetSpec> buttons;
        // Any row other than 1 lands in the second row.
        for (const SocialButton& button : socialButtons()) {
            buttons.push_back({.type = "imageButton",
                               .id = button.id,
                               .style = button.style,
                               .x = button.xFraction * layout::W,
                               .y = button.row == 1 ? firstRow : secondRow});
        }
        // No button has an action of its own here; the fallback serves them all, using the id both
        // to look up the address and as the name passed along with it.
        wtf_02::addWidgetList(*page_, buttons,
                              ButtonActions({}, {.otherwise =
                                                     [](const platform::TouchEvent&, const std::string& id) {
                                                         openOutsideAddress(linkAddress(id), id);
                                                     }}),
                              {.parentView = page_, .headerOffset = top});
        // Measured from the second row, so the buttons can be scrolled fully into view: rows at
        // 940 and 995 give 995 + 55 + 20 = 1070.
        page_->setScrollHeight(secondRow + ROW_GAP * ds + PAGE_END_SPACE);

        // Goes into the view itself, not the page, so it stays put while the posts scroll.
        wtf_02::image({.type = "image",
                       .id = "titleBar",
                       .x = layout::CX,
                       .y = layout::TOP,
                       .parent = &view(),
                       .asset = "twitter_title_bar",
                       .anchorY = 0});
        addHeaderButtons(view(), {.back = "title"}, ButtonActions());
    }

    void show(const platform::SceneEvent& event) override {
        // show() is told of more than one phase; testing for Will counts a visit once.
        if (event.phase == platform::ScenePhase::Will) ANALYTIC("twitter");
    }

private:
    std::shared_ptr<platform::ScrollView> page_;
    std::shared_ptr<wtf_02::RichText> text_;
};

}  // namespace

// The class is local to this file, so other code can create the scene only through this function.
std::unique_ptr<platform::Scene> makeTwitterFeedScene() {
    return std::make_unique<TwitterFeedScene>();
}
