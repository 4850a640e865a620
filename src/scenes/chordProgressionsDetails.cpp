/*
 * Turns the details of one progression into rows of rich text and shows them on a scrolling page
 * above a dark veil. The rows are built from the ProgressionDetails alone, without touching the
 * stage, so their wording can be changed apart from the layout. The overlay is put on the stage
 * first, then filled from back to front: veil, scroll view, header image and close button. The
 * page has to be laid out before the scroll height can be set, since that height comes from the
 * finished text.
 */
#include "scenes/chordProgressionsDetails.h"

#include "data/settings.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Engine.h"
#include "scenes/buttonActions.h"
#include "utils/chrome/globals.h"
#include "utils/helpers/utils.h"

namespace {

constexpr double PAGE_TOP = 70;  // design units below the top of the screen
constexpr double PAGE_MARGIN = 30;
constexpr double PAGE_LINE_HEIGHT = 22;
constexpr double PAGE_FONT_SIZE = 18;
constexpr double PAGE_END_SPACE = 60;  // design units of scrolling below the last line
constexpr double VEIL_ALPHA = 0.85;
constexpr const char* PAGE_COLOUR = "FAEBD7";
constexpr const char* DIVIDER_COLOUR = "CAC0B3";
constexpr double DIVIDER_WIDTH = 0.7;  // of the screen's width
constexpr double DIVIDER_GAP = 8;      // design units
constexpr double TITLE_SIZE = 36;
constexpr double HEADER_X = 0.525;  // of W, where the header image is centred

// The separator goes in front of an item once there is text before it, so "C", "F", "G" gives "C,
// F, G" with nothing trailing, and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

wtf_02::LineRecord divider() {
    // A little room above keeps the line clear of the descenders of the text before it.
    return {
        .spacing = DIVIDER_GAP * layout::DISPLAY_SCALE,
        .divider = wtf_02::Divider{.width = DIVIDER_WIDTH * layout::W, .height = 2, .color = DIVIDER_COLOUR}};
}

wtf_02::LineRecord blank() {
    return {.text = ""};
}

// Centred across the screen: xOffs puts the row at the middle and the anchor of 0.5 centres the
// text on that point.
wtf_02::LineRecord title(const std::string& text) {
    return {.text = text, .font = "script", .size = TITLE_SIZE, .xOffs = layout::CX, .anchor = 0.5};
}

}  // namespace

// The absolute flag picks the wording of two rows, and the number of rows is the same either way.
// With the sequence I, IV, V in the key "C", the first reads "entries I, IV, V." and the second
// "in the key of C is C, F, G."; for an absolute progression the sequence and keyName are not read
// at all.
std::vector<wtf_02::LineRecord> progressionDetailsLines(const ProgressionDetails& details) {
    std::vector<wtf_02::LineRecord> lines = {
        blank(),
        title("Chord Progression - "),
        title(details.name),
        blank(),
        details.absolute
            ? wtf_02::LineRecord{.text = "This progression is made up of the chords " +
                                         joined(details.chordNames) + "."}
            : wtf_02::LineRecord{.text = "This progression is made up of the major scale sequence "
                                         "entries " +
                                         joined(details.sequence) + "."},
        blank(),
        {.text = details.absolute ? "They are the same in every key."
                                  : "The chord pattern for this progression in the key of " +
                                        details.keyName + " is " + joined(details.chordNames) + "."},
        divider(),
        blank(),
        {.text = details.description},
    };
    // Every "#" separates two pieces, so the notes can't use it as a sharp sign: "C#m" would be
    // split into "C" and "m".
    const std::vector<std::string> pieces = *utils::explode("#", details.notes);
    // Only the first piece decides whether there are notes, which covers both an empty list and a
    // single empty piece. Notes of "One#Two" give a divider, a blank, "One", a blank, "Two" and a
    // blank, before the closing blank that both branches share.
    if (!pieces.empty() && !pieces.front().empty()) {
        lines.push_back(divider());
        lines.push_back(blank());
        for (const std::string& piece : pieces) {
            lines.push_back({.text = piece});
            lines.push_back(blank());
        }
    } else {
        lines.push_back(blank());
    }
    lines.push_back(blank());
    return lines;
}

std::shared_ptr<HelpOverlay> newProgressionDetailsOverlay(const ProgressionDetails& details) {
    // The overlay is closed only through its close callback (its button or the back key).
    auto holder = std::make_shared<std::weak_ptr<HelpOverlay>>();
    // The callback is needed to construct the overlay, before there is a pointer to capture, so it
    // reads the holder that is filled just afterwards. The holder is weak because a shared pointer
    // kept inside the overlay's own callback would stop it from ever being freed.
    auto overlay = std::make_shared<HelpOverlay>([holder] {
        if (auto open = holder->lock()) open->destroy();
    });
    *holder = overlay;
    overlay->setId("progressionDetails");
    platform::engine().stage().root().insert(overlay);
    overlay->insert(
        wtf_02::rect({.type = "rect", .id = "detailsVeil", .fill = {0, 0, 0, VEIL_ALPHA}, .capture = true}));

    // With a display scale of 2 and a top inset of 40, this is 70 * 2 + 40 = 180, and the scroll
    // view takes the remaining REAL_HEIGHT - 180.
    const double top = PAGE_TOP * layout::DISPLAY_SCALE + layout::TOP;
    platform::ScrollViewOptions options;
    options.id = "detailsScrollView";
    options.top = top;
    options.width = layout::W;
    options.height = layout::REAL_HEIGHT - top;
    auto scroll = overlay->insert(platform::ScrollView::create(std::move(options)));
    auto page = wtf_02::richText({.type = "richText",
                                  .id = "detailsPage",
                                  .x = 0,
                                  .y = 0,
                                  .w = layout::W,
                                  .font = wtf_02::normalFont(),
                                  .fontSize = PAGE_FONT_SIZE,
                                  .data = progressionDetailsLines(details),
                                  .margin = PAGE_MARGIN,
                                  .leading = 0,
                                  .lineHeight = PAGE_LINE_HEIGHT,
                                  .color = PAGE_COLOUR,
                                  .container = scroll,
                                  .containerYOffset = top});
    scroll->insert(page);
    // Read after the text is laid out, as the page's height depends on how its lines wrap. The
    // extra space lets the last line scroll up clear of the bottom edge.
    scroll->setScrollHeight(page->pageHeight() + PAGE_END_SPACE * layout::DISPLAY_SCALE);

    std::vector<wtf_02::WidgetSpec> chrome = {
        {.type = "image",
         .id = "infoHeader",
         .x = HEADER_X * layout::W,
         .y = layout::TOP,
         .asset = "infoHeader",
         .anchorY = 0},
        {.type = "imageButton",
         .id = "detailsClose",
         .style = "helpButton",
         .x = BUTTONX(5, 5),
         .y = layout::HEADER_BUTTON_Y + 10},
    };
    // The button belongs to the overlay, so its action holds the overlay weakly; a shared pointer
    // here would make the two keep each other alive.
    std::weak_ptr<HelpOverlay> weak = overlay;
    wtf_02::addWidgetList(*overlay, chrome, ButtonActions({{"detailsClose", [weak] {
                                                                if (auto open = weak.lock())
                                                                    open->forceClose();
                                                            }}}));
    HELP_OVERLAY_REFERENCE = overlay;
    return overlay;
}
