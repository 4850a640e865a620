/*
 * Draws a panel that stands in for a local HTML page and decides where that page is shown. A
 * request first tries a frame over the panel, then the engine's browser service, and falls back to
 * an error card; each outcome updates the opened and shown-inside flags. The cards are rebuilt
 * from scratch in a separate group, so the background that swallows touches stays in place. The
 * frame is addressed by the view's id, so the id must stay the same from showing the page to
 * hiding it.
 */
#include "platform/widgets/WebView.h"

#include <algorithm>

#include "platform/Browser.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Shapes.h"
#include "platform/widgets/WidgetSupport.h"
#include "platform/widgets/WidgetTheme.h"

namespace platform {

namespace {

// A simple globe: a ring, its equator and a meridian, in cream on a sky disc.
void addGlobe(Group& g, double cx, double cy, double r) {
    // The disc goes in first so that the cream lines lie on top. Sizes follow r: at r = 26 the
    // ring's radius is 16.12, and the meridian's height and the equator's width are both 32.24, so
    // they just span the ring. Stroke widths are fixed and do not scale.
    auto disc = g.make<Circle>(r);
    disc->setPosition(cx, cy);
    disc->setFillColor(theme::SKY);
    auto ring = g.make<Circle>(r * 0.62);
    ring->setPosition(cx, cy);
    ring->setFillColor(theme::CLEAR);
    ring->setStrokeColor(theme::CREAM_LIGHT);
    ring->setStrokeWidth(2.5);
    auto meridian = g.make<RoundedRect>(r * 0.55, r * 1.24, r * 0.27);
    meridian->setPosition(cx, cy);
    meridian->setFillColor(theme::CLEAR);
    meridian->setStrokeColor(theme::CREAM_LIGHT);
    meridian->setStrokeWidth(2);
    auto equator = g.make<Rect>(r * 1.24, 2);
    equator->setPosition(cx, cy);
    equator->setFillColor(theme::CREAM_LIGHT);
}

}  // namespace

WebView::WebView(WebViewOptions options) {
    setId(options.id);
    const ContentArea& area = engine().content();
    // A size that is not positive means the rest of the content area from left or top on. The
    // clamp keeps it from going negative when the view starts beyond the area's edge.
    width_ = options.width > 0 ? options.width : std::max(0.0, area.width - options.left);
    height_ = options.height > 0 ? options.height : std::max(0.0, area.height - options.top);
    setPosition(options.left, options.top);

    auto page = Group::make<Rect>(width_, height_);
    page->setAnchor(0, 0);
    page->setFillColor(theme::TEAL);
    // The panel swallows touches, as a web page over the screen would.
    page->setTouchListener([](const TouchEvent&) { return true; });

    // Needs width_ and height_ set already, because showMessage lays the card out from them.
    panel_ = Group::make<Group>();
    showMessage("Nothing to show yet", "");
}

WebView::~WebView() {
    if (shownInside_) hostHidePageOver(id());
}

std::shared_ptr<WebView> WebView::create(WebViewOptions options) {
    return std::make_shared<WebView>(std::move(options));
}

void WebView::showMessage(const std::string& title, const std::string& detail) {
    // A card sized to its words, a little above the middle of the panel.
    panel_->removeAll();
    // Keeps 16 units free on each side of a narrow panel: a width of 320 gives the full 280, a
    // width of 300 gives 268. The text is 20 narrower on each side.
    const double cardW = std::min(280.0, width_ - 32);
    const double textW = cardW - 40;
    auto heading = std::make_shared<Text>(TextOptions{.text = title,
                                                      .font = theme::FONT_ROUNDED_BOLD,
                                                      .fontSize = 17,
                                                      .width = textW,
                                                      .align = TextAlign::Center});
    heading->setFillColor(theme::TEAL_DARK);
    auto body = std::make_shared<Text>(TextOptions{.text = detail,
                                                   .font = theme::FONT_BODY,
                                                   .fontSize = 14,
                                                   .width = textW,
                                                   .align = TextAlign::Center});
    body->setFillColor(theme::INK);
    constexpr double GLOBE_RADIUS = 26;
    // The 10 is the gap between heading and body, and must match the one used to position the body
    // below. An empty detail takes no room.
    const double bodyH = detail.empty() ? 0 : body->height() + 10;
    const double cardH = 24 + 2 * GLOBE_RADIUS + 16 + heading->height() + bodyH + 26;
    const double cx = width_ / 2;
    // Centres the card but keeps its top between 16 and 60. With a card 200 high, a panel of 480
    // gives 140, cut to 60; a panel of 260 gives 30; a panel of 200 gives 0, raised to 16.
    const double top = std::max(16.0, std::min(60.0, (height_ - cardH) / 2));
    const double cy = top + cardH / 2;
    widgets_detail::addSoftShadow(*panel_, cx, cy, cardW, cardH, 18, 1.4);
    auto card = panel_->make<RoundedRect>(cardW, cardH, 18);
    card->setPosition(cx, cy);
    card->setFillColor(theme::CREAM_LIGHT);
    card->setStrokeColor(theme::withAlpha(theme::SAND, 0.35));
    card->setStrokeWidth(1);
    addGlobe(*panel_, cx, top + 24 + GLOBE_RADIUS, GLOBE_RADIUS);
    heading->setAnchor(0.5, 0);
    heading->setPosition(cx, top + 24 + 2 * GLOBE_RADIUS + 16);
    // The heading was made on its own so that its height could size the card, and is inserted only
    // now so that it draws over it.
    panel_->insert(heading);
    if (!detail.empty()) {
        body->setAnchor(0.5, 0);
        body->setPosition(cx, heading->y() + heading->height() + 10);
        panel_->insert(body);
    }
}

bool WebView::requestFile(const std::string& name, Folder folder) {
    return requestFile(pathFor(name, folder));
}

bool WebView::requestFile(const std::filesystem::path& file) {
    requested_ = file.string();
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing, so a missing
    // file ends in the error card.
    const bool there = std::filesystem::is_regular_file(file, ec);
    // A browser page shows the file over this panel, inside the app; elsewhere it goes to the
    // system's browser.
    if (shownInside_) hostHidePageOver(id());
    // A previous frame is hidden before this, even if the new file is missing, so that it cannot
    // cover the message.
    shownInside_ = there && hostShowPageOver(id(), file);
    if (shownInside_) {
        opened_ = true;
        panel_->removeAll();
        return true;
    }
    Browser* browser = engine().service<Browser>();
    // A missing file, an absent browser service and a refused open all lead to the same error
    // card.
    opened_ = there && browser && browser->openFile(file);
    if (opened_) {
        // In a browser page whose frame could not be made, the file opens in a new tab.
        if (currentDevice().preset.platformName == "Web") {
            showMessage(
                "Opened in a new tab",
                "The page is showing in a new tab of this browser. Come back to this tab when you are done.");
        } else {
            showMessage("Opened in your web browser",
                        "The page is showing in your default web browser. Come back here when you are done.");
        }
    } else {
        log("ERROR - web view cannot open " + requested_);
        showMessage("The page could not be opened", file.filename().string());
    }
    return opened_;
}

}  // namespace platform
