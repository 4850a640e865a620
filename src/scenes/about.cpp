// The about screen: one long page in Tamberlo's words with the app's name and version, and buttons
// that open the feedback form, the app's website, its privacy policy and our five
// social-network pages in the system browser. Each of them records its analytics event first.
// Every visit starts at the top of the page.

#include <memory>
#include <string>
#include <vector>

#include "data/appData.h"
#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/deploymentSettings.h"
#include "modules/shell/initialisation.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Scene.h"
#include "platform/widgets/ScrollView.h"
#include "scenes/buttonActions.h"
#include "scenes/community.h"
#include "scenes/outsideLinks.h"
#include "scenes/scenes.h"
#include "utils/chrome/globals.h"
#include "utils/helpers/settings.h"

namespace {

constexpr double PAGE_TOP = 75;         // design units below the top inset: the foot of the title bar
constexpr double PAGE_END_SPACE = 30;   // design units of scrolling below the last line
constexpr double BUTTON_LEADING = 30;   // design units above a centred button's middle
constexpr double GREETING_INDENT = 70;  // design units: the greeting stands right of the head
constexpr double HEAD_SCALE = 0.5;
constexpr const char* PAGE_COLOR = "FAEBD7";

using wtf_02::LineRecord;

// An unknown asset name gives 0, so a social row ending in such an icon adds no height of its own.
double assetHeight(const char* name) {
    const data::Asset* asset = data::findAsset(name);
    return asset != nullptr ? asset->scaledSize.height : 0;
}

LineRecord centred(std::string text, double size, std::string font = {}) {
    return {.text = std::move(text),
            .font = std::move(font),
            .size = size,
            .xOffs = layout::CX,
            .anchor = 0.5,
            .shadow = true};
}

LineRecord paragraph(std::string text) {
    return {.text = std::move(text)};
}

LineRecord blank() {
    return {.text = ""};
}

// A button centred across the page: the leading above its middle and its lower half advance the flow.
std::vector<LineRecord> centredButton(const char* id, const char* style, std::string label,
                                      std::function<std::string()> address) {
    const double ds = layout::DISPLAY_SCALE;
    // Two records, to be appended in this order. With DISPLAY_SCALE 2 the first moves the flow
    // down 30 * 2 = 60, to the button's middle.
    return {
        {.leading = BUTTON_LEADING * ds},
        {.button = wtf_02::InlineButton{.id = id,
                                        .style = style,
                                        .x = 0.5,
                                        .adjustHeight = true,
                                        .callback =
                                            [label = std::move(label),
                                             address = std::move(address)](const platform::TouchEvent&) {
                                                // The address function runs at the tap, not while
                                                // the page is built. The label is not drawn by this
                                                // code; it only goes to clickOut.
                                                clickOut(label, address());
                                                return true;
                                            }}},
    };
}

// The two rows of social-network buttons; each row advances the flow by one icon's height.
std::vector<LineRecord> socialRows() {
    std::vector<LineRecord> lines;
    // Buttons are picked by their row field, so one with a row other than 1 or 2 would not appear.
    // A row without buttons still adds its two blank lines.
    for (int row = 1; row <= 2; ++row) {
        lines.push_back(blank());
        lines.push_back(blank());
        std::vector<SocialButton> inRow;
        for (const SocialButton& button : socialButtons()) {
            if (button.row == row) inRow.push_back(button);
        }
        for (std::size_t i = 0; i < inRow.size(); ++i) {
            const SocialButton& button = inRow[i];
            // The last button of a row is given its icon's height; the others have 0, so they
            // share one line. In a row of three, i = 2 is the last, as 2 + 1 == 3.
            const bool last = i + 1 == inRow.size();
            lines.push_back({.button = wtf_02::InlineButton{
                                 .id = button.id,
                                 .style = button.style,
                                 .x = button.xFraction,
                                 .height = last ? assetHeight(button.style) : 0,
                                 .callback = [key = std::string(button.id)](const platform::TouchEvent&) {
                                     // The lambda owns a copy of the key, since button refers into
                                     // inRow, which is gone once this function returns. The same
                                     // key names the click and finds the address.
                                     clickOut(key, linkAddress(key));
                                     return true;
                                 }}});
        }
    }
    lines.push_back(blank());
    return lines;
}

// The records stand in page order. The version and signer are read once, as the page is built,
// while the buttons look up their addresses at each tap.
std::vector<LineRecord> aboutPage() {
    const double ds = layout::DISPLAY_SCALE;
    // A version text of "2.4" and a build number of 31 give "Version: 2.4.31".
    const std::string version =
        "Version: " + settings::getVersionText() + "." + std::to_string(build::BUILD_NUMBER);
    // pushY and popY work as a pair: the greeting lines move the flow down, popY takes it back to
    // the saved height, and the picture's adjustHeight then moves it past the head, where the
    // first paragraph starts.
    std::vector<LineRecord> lines = {
        centred(build::TITLE, 36, "script"),
        centred(version, 14),
        centred("Made by the Strumora team", 18, "bold"),
        centred("for ukulele players", 18, "bold"),
        {.leading = 20},
        // The greeting stands to the right of the head: back to where it began, then the picture.
        // Its lines are short enough never to wrap, so that it stays within the head's height.
        {.text = "", .pushY = true},
        {.text = "Aloha, friend!", .indent = GREETING_INDENT * ds},
        blank(),
        {.text = "I'm Tamberlo.", .indent = GREETING_INDENT * ds},
        {.popY = true,
         .image =
             wtf_02::InlineImage{
                 .image = {.x = 0, .asset = "head", .anchorX = 0, .anchorY = 0, .xScale = HEAD_SCALE},
                 .adjustHeight = true}},
        paragraph("I made this app for everyone who has picked up a ukulele and wants to get more "
                  "out of it: every chord shape in every key, the scales up and down the neck, "
                  "progressions and strumming patterns to play along with, and a tuner to start "
                  "each practice in tune."),
        blank(),
        paragraph("It grows with you. New lessons, songs and tools are on their way, and many of "
                  "them were wished for by players like you."),
        blank(),
        paragraph("To get each of them as soon as it is ready, please keep the app updated."),
        blank(),
        paragraph("Is something missing, or not working the way you expected? I read every "
                  "message, so please tell me through the Feedback button below."),
    };
    // A button is two records in a returned vector, which a braced list cannot splice in, hence
    // the loop. The vector lives until the loop ends, so its records can be moved out.
    for (LineRecord& line : centredButton("feedback", "feedback", "CONTACT FORM",
                                          [] { return DEPLOYMENT_SETTINGS().feedbackFormUrl; }))
        lines.push_back(std::move(line));
    lines.push_back(blank());
    lines.push_back(
        paragraph("There is more on the app's website, including an online guide to "
                  "every screen. Press More Info to open it."));
    for (LineRecord& line :
         centredButton("morehelp", "morehelp", "MORE INFO", [] { return data::website(); }))
        lines.push_back(std::move(line));
    lines.push_back(blank());
    lines.push_back(
        paragraph("For news, tips and new videos, follow me on Twitter, Facebook, "
                  "YouTube, Instagram or Snapchat: the buttons below take you there."));
    // The rows bring their own blank lines before and after, so none is added around this loop.
    for (LineRecord& line : socialRows()) lines.push_back(std::move(line));

    lines.push_back(paragraph("Thank you for playing along, and happy strumming!"));
    lines.push_back(blank());
    const std::string& signer = DEPLOYMENT_SETTINGS().signerName;
    // An empty name is skipped because paragraph("") is the same record as blank() and would leave
    // a gap above the closing line.
    if (!signer.empty()) lines.push_back(paragraph(signer));
    lines.push_back(paragraph(" - Tamberlo"));
    lines.push_back(blank());
    lines.push_back(blank());
    lines.push_back(
        paragraph("This app may collect anonymous usage analytics to learn which parts "
                  "are used most. The privacy policy tells you which data is collected "
                  "and how it is used."));
    for (LineRecord& line :
         centredButton("privacy", "privacy", "PRIVACY", [] { return data::SMR_privacyPolicyUrl(); }))
        lines.push_back(std::move(line));
    lines.push_back(blank());
    // This has to stay the last record: the button it speaks of is not in the list but is placed
    // by create() where the text ends.
    lines.push_back(
        paragraph("Looking for other players near you? The button below finds a "
                  "ukulele club in your area."));
    return lines;
}

// create() builds the page and show() resets it for a visit. show() uses page_ without a check, so
// create() has to run first.
class AboutScene : public platform::Scene {
public:
    void create(const platform::SceneEvent&) override {
        returnTo = "title";
        addBackdrop(view(), "about_back");

        const double ds = layout::DISPLAY_SCALE;
        // With DISPLAY_SCALE 2 and TOP 40 this is 75 * 2 + 40 = 190. The text and the widget list
        // take this scaled value, while addScrollingPage takes PAGE_TOP unscaled.
        const double top = PAGE_TOP * ds + layout::TOP;
        page_ = addScrollingPage(view(), "aboutPage", PAGE_TOP);

        text_ = wtf_02::richText({.type = "richText",
                                  .id = "aboutText",
                                  .x = 0,
                                  .y = 0,
                                  .w = layout::W,
                                  .font = wtf_02::normalFont(),
                                  .fontSize = 18,
                                  .data = aboutPage(),
                                  .margin = 40,
                                  .leading = 0,
                                  .lineHeight = 22,
                                  .color = PAGE_COLOR,
                                  .container = page_,
                                  .containerYOffset = top});
        // The text has to exist by now, as its cursor places the next button: a cursor at 3000
        // with DISPLAY_SCALE 2 gives 3000 + 30 * 2 = 3060.
        page_->insert(text_);
        // The way to the community screens stands under the page's last paragraph, placed as the
        // page's own centred buttons are.
        wtf_02::addWidgetList(*page_,
                              {communityButtonSpec(layout::CX, text_->cursor() + BUTTON_LEADING * ds)}, {},
                              {.parentView = page_, .headerOffset = top});

        // The parent is the scene's view and not page_, so the title bar stays put while the text
        // scrolls.
        wtf_02::image({.type = "image",
                       .id = "titleBar",
                       .x = layout::CX,
                       .y = layout::TOP,
                       .parent = &view(),
                       .asset = "about_title_bar",
                       .anchorY = 0});
        // With an empty table, ButtonActions hands a back touch to GOTO with empty parameters, and
        // a touch with another id does nothing.
        addHeaderButtons(view(), {.back = "title"}, ButtonActions());
    }

    void show(const platform::SceneEvent& event) override {
        // Other phases are left out, so that a visit is counted once and the page is moved before
        // it appears.
        if (event.phase != platform::ScenePhase::Will) return;
        ANALYTIC("about");
        page_->scrollToPosition({.y = 0, .time = 0});
        // Measured after create() has added the community button, so that the button can be
        // scrolled into view too.
        page_->setScrollHeight(page_->contentHeight() + PAGE_END_SPACE * layout::DISPLAY_SCALE);
    }

private:
    std::shared_ptr<platform::ScrollView> page_;
    std::shared_ptr<wtf_02::RichText> text_;
};

}  // namespace

// AboutScene is in the unnamed namespace, so other files can get one only through this function.
std::unique_ptr<platform::Scene> makeAboutScene() {
    return std::make_unique<AboutScene>();
}
