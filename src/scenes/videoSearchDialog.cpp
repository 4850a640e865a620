/*
 * Runs a catalogue search from a layer that is built once, hidden, and shown again for each
 * search. The text field is the exception: open() creates it and close() removes it, so field_ is
 * set only while the dialog is up. Submitting, losing the focus and the back button all end in
 * close(), which guards itself against being re-entered. A search with hits then passes its result
 * on to the video feed.
 */
#include "scenes/videoSearchDialog.h"

#include <utility>

#include "classes/catalogue/VideoLibrary.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Shapes.h"
#include "platform/widgets/TextField.h"
#include "scenes/buttonActions.h"
#include "scenes/videoFeed.h"
#include "utils/helpers/utils.h"

namespace {

constexpr double DIM_ALPHA = 0.65;
constexpr double BOX_SCALE = 1.2;
constexpr double BOX_Y = 0.31;  // of the screen's height
constexpr double FIELD_WIDTH = 140;
constexpr double FIELD_HEIGHT = 32;

}  // namespace

// The layer goes into view, while the touch handlers keep a bare this, so the dialog has to live
// as long as its layer can be touched.
VideoSearchDialog::VideoSearchDialog(platform::Group& view, std::string returnAddress)
    : returnAddress_(std::move(returnAddress)) {
    layer_ = view.insert(std::make_shared<platform::Group>());
    layer_->setId("searchDialog");

    auto dim = layer_->insert(std::make_shared<platform::Rect>(layout::W, layout::REAL_HEIGHT));
    dim->setId("searchDim");
    dim->setAnchor(0, 0);
    dim->setFillColor({0, 0, 0, DIM_ALPHA});
    // Every touch on the layer stays in the dialog.
    dim->setTouchListener([](const platform::TouchEvent&) { return true; });

    // Kept in members because open() centres a new text field on the same point each time.
    boxX_ = layout::CX;
    boxY_ = BOX_Y * layout::H;
    auto box = wtf_02::image({.type = "image",
                              .id = "searchbox",
                              .x = boxX_,
                              .y = boxY_,
                              .parent = layer_.get(),
                              .asset = "searchbox",
                              .xScale = BOX_SCALE,
                              .yScale = BOX_SCALE});
    // Puts the back button on the box's top left corner, half its size from the centre; if no
    // image was made, it falls back to the left edge at the box's height.
    const double boxLeft = box ? boxX_ - box->getWidth() / 2 : 0;
    const double boxTop = box ? boxY_ - box->getHeight() / 2 : boxY_;
    wtf_02::addWidgetList(
        *layer_,
        {{.type = "imageButton", .id = "searchBack", .style = "dialogBackButton", .x = boxLeft, .y = boxTop}},
        ButtonActions({{"searchBack", [this] { close(); }}}));
    layer_->setVisible(false);
}

bool VideoSearchDialog::isOpen() const {
    return layer_->isVisible();
}

void VideoSearchDialog::open() {
    // A second call while open would otherwise create another field over the first.
    if (isOpen()) return;
    layer_->setVisible(true);
    field_ = layer_->insert(platform::TextField::create({
        .id = "searchField",
        .x = boxX_,
        .y = boxY_,
        .width = FIELD_WIDTH * layout::DISPLAY_SCALE,
        .height = FIELD_HEIGHT * layout::DISPLAY_SCALE,
        .returnKeyLabel = "search",
        .listener =
            [this](const platform::TextFieldEvent& event) {
                if (event.phase == platform::TextFieldPhase::Submitted) {
                    submitted(event.text);
                } else if (event.phase == platform::TextFieldPhase::Ended) {
                    close();
                }
            },
    }));
    // Focus is given after field_ is assigned, so close() can already find and remove the field if
    // the focus is lost at once.
    platform::setKeyboardFocus(field_);
}

// The search runs before close() removes the field. Blank text or a missing library leaves result
// null, and the dialog just closes.
void VideoSearchDialog::submitted(const std::string& text) {
    const std::string query = utils::trim(text);
    std::shared_ptr<const VideoSearchResult> result;
    if (!query.empty() && VIDEO_LIBRARY) {
        // Held by shared_ptr because the feed's request goes on using the result after this
        // function returns.
        result = std::make_shared<const VideoSearchResult>(VIDEO_LIBRARY->search(query));
    }
    close();
    // No hits means no feed: the menu is simply visible again.
    if (result && result->total > 0) {
        openVideoFeed(
            {.feed = result, .sort = "search", .title = " RESULTS ", .returnAddress = returnAddress_});
    }
}

void VideoSearchDialog::close() {
    // Taking the focus away sends "ended", which comes back here.
    if (closing_ || !isOpen()) return;
    // Set before the focus is dropped, so the nested call made by the "ended" event returns at
    // once.
    closing_ = true;
    if (field_) {
        // Moving the pointer out empties field_ first, while the local copy keeps the field alive
        // until it has been removed.
        std::shared_ptr<platform::TextField> field = std::move(field_);
        // Focus is cleared only if this field still holds it, so another field's focus is left
        // alone.
        if (platform::keyboardFocus() == field) platform::setKeyboardFocus(nullptr);
        field->removeSelf();
    }
    layer_->setVisible(false);
    closing_ = false;
}
