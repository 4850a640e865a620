/*
 * Builds the frame of a screen out of images, fitted texts and buttons, placed by the constants in
 * layout. The two header classes keep their group, texts and options in a State behind a shared
 * pointer, so copies of a header all act on the same objects. A title is a new text object each
 * time it is set, whereas the subtitle is one object whose text and size change. The setters need
 * a header that was built into a view, because a default one has no group. The buttons are first
 * described as specs and then built from them, so a screen can also take the specs alone.
 */
#include "utils/chrome/globals.h"

#include <algorithm>

#include "data/settings.h"
#include "modules/wtf_02/wtf_02.h"
#include "modules/wtf_02/wtf_02_basic.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/Text.h"

namespace {

constexpr double SUBTITLE_SIZE = 18;
constexpr double HEADER_LINE_LIFT = 15;  // design units above the image's middle and bottom
constexpr double SUBTITLE_HEADER_X = 0.525;
constexpr double SUBTITLE_MAX_WIDTH = 0.6;  // of W: the room between the header's buttons

std::string scriptFont(const char* role) {
    return wtf_02::resolveFont(role, wtf_02::normalFont());
}

// The parent field puts the image into the group, which is why the header constructors can ignore
// the returned pointer.
std::shared_ptr<wtf_02::ImageWidget> headerImage(platform::Group& group, const std::string& asset, double x) {
    return wtf_02::image({.type = "image",
                          .id = "headerImage",
                          .x = x,
                          .y = layout::TOP,
                          .parent = &group,
                          .asset = asset,
                          .anchorY = 0});
}

}  // namespace

// The parameters are doubles so that the divisions keep their fractions: BUTTONX(1, 5) is W * (0 +
// 0.1), a tenth of the width, and BUTTONX(5, 5) is W * (0.8 + 0.1), nine tenths. Columns count
// from 1.
double BUTTONX(double i, double n) {
    return layout::W * ((i - 1) / n + 1 / (2 * n));
}

double DSCALE(double v) {
    return v * layout::DISPLAY_SCALE;
}

// The lower bound is tested first. Should low lie above high, a v below low gives low and any
// other number gives high, where std::clamp would be undefined.
double limit(double v, double low, double high) {
    if (v < low) return low;
    if (v > high) return high;
    return v;
}

platform::Color convHexColor(std::string_view text) {
    return wtf_02::hexColor(text);
}

std::shared_ptr<platform::Text> makeMaxWidthText(const std::string& text, double size,
                                                 std::optional<double> maxWidth) {
    const double widest = maxWidth.value_or(0.45 * layout::W);
    auto object = std::make_shared<platform::Text>(text, scriptFont("script"), size);
    // The width is measured anew after each step. The max ends a fractional size exactly on 1 (1.5
    // goes to 1, not 0.5), and at size 1 the text is returned even if it is still too wide.
    while (object->width() > widest && object->fontSize() > 1) {
        object->setFontSize(std::max(1.0, object->fontSize() - 1));
    }
    return object;
}

// ---------------------------------------------------------------- header with box

HeaderWithBox::HeaderWithBox(platform::Group& view, const HeaderOptions& options) {
    State& state = *state_;
    state.options = options;
    state.group = view.make<platform::Group>();
    state.group->setId("header");
    headerImage(*state.group, options.asset, layout::CX);
    // setTitle reads the options and the group from the state, so both must be stored before this
    // call. There is no old title to remove yet.
    setTitle(options.text);
}

HeaderWithBox addHeaderWithBox(platform::Group& view, const HeaderOptions& options) {
    return {view, options};
}

void HeaderWithBox::setTitle(const std::string& text) {
    State& state = *state_;
    if (state.title) state.title->removeSelf();
    state.title = makeMaxWidthText(text, state.options.size, state.options.maxWidth);
    state.title->setId("headerTitle");
    state.title->setFillColor(HEADER_TEXT_COLOR);
    // The place is worked out from the stored options and not copied from the old title, so moving
    // a title object has no effect on the next one.
    state.title->setPosition(state.options.xFraction * layout::W + state.options.xOffset,
                             layout::HEADER_CY + state.options.yOffset + layout::TOP);
    state.group->insert(state.title);
}

// ---------------------------------------------------------------- header with box and subtitle

HeaderWithSubtitle addHeaderWithBoxAndSubtitle(platform::Group& view, const SubtitleHeaderOptions& options) {
    return {view, options};
}

HeaderWithSubtitle::HeaderWithSubtitle(platform::Group& view, const SubtitleHeaderOptions& options) {
    State& state = *state_;
    state.options = options;
    state.group = view.make<platform::Group>();
    state.group->setId("header");
    headerImage(*state.group, "blue_swoosh", SUBTITLE_HEADER_X * layout::W);

    const data::Asset* asset = data::findAsset("blue_swoosh");
    // Without the asset the height counts as 0 and both lines land 15 scaled units above TOP. With
    // a height of 100 and a scale of 1, the title line is TOP + 35 and the subtitle line TOP + 85.
    const double h = asset != nullptr ? asset->size.height : 0;
    const double ds = layout::DISPLAY_SCALE;
    state.titleY = (h / 2) * ds - HEADER_LINE_LIFT * ds + layout::TOP;
    state.subtitleY = h * ds - HEADER_LINE_LIFT * ds + layout::TOP;

    state.title = makeMaxWidthText(options.text, options.size, options.maxWidth);
    state.title->setId("headerTitle");
    state.title->setFillColor(HEADER_TEXT_COLOR);
    state.title->setPosition(options.xFraction * layout::W, state.titleY);
    state.group->insert(state.title);

    state.subtitle = std::make_shared<platform::Text>("1 / 1", scriptFont("scriptBold"), SUBTITLE_SIZE);
    state.subtitle->setId("headerSubtitle");
    state.subtitle->setFillColor(HEADER_TEXT_COLOR);
    // The anchor is the bottom edge, so a subtitle that setSubtitle makes smaller still stands on
    // the same line.
    state.subtitle->setAnchor(0.5, 1);
    state.subtitle->setPosition(options.xFraction * layout::W, state.subtitleY);
    state.group->insert(state.subtitle);
}

void HeaderWithSubtitle::setTitle(const std::string& text) {
    State& state = *state_;
    auto title = makeMaxWidthText(text, state.options.size, state.options.maxWidth);
    title->setId("headerTitle");
    title->setFillColor(HEADER_TEXT_COLOR);
    title->setPosition(state.options.xFraction * layout::W, state.titleY);
    // The new title takes the old one's place in the drawing order.
    const auto index = state.group->indexOf(*state.title);
    // The index must be read before this removal, since afterwards the old title has no place in
    // the group. If it had none to begin with, the new title goes in at the end.
    state.title->removeSelf();
    state.group->insert(index.value_or(state.group->numChildren()), title);
    state.title = title;
    state.titleText = text;
    // The subtitle object can be moved by whoever got it from getState, so its line is restored
    // here along with the title's.
    state.subtitle->setY(state.subtitleY);
}

void HeaderWithSubtitle::setSubtitle(const std::string& text) {
    State& state = *state_;
    // A long subtitle (the twelve notes of a chromatic scale) is made smaller until it fits.
    double size = SUBTITLE_SIZE;
    // Each call starts again from the full size, so a short subtitle after a long one grows back.
    // The width is measured without touching the shown text, and the loop stops at size 1 even
    // when the text is still too wide.
    while (size > 1 && platform::measureTextWidth(text, scriptFont("scriptBold"), size) >
                           SUBTITLE_MAX_WIDTH * layout::W) {
        size -= 1;
    }
    // The exact comparison of doubles works because the sizes are whole numbers, 18, 17 and so on
    // down to 1.
    if (state.subtitle->fontSize() != size) state.subtitle->setFontSize(size);
    state.subtitle->setText(text);
    state.subtitleText = text;
    state.subtitle->setY(state.subtitleY);
    state.title->setY(state.titleY);
}

// The text objects are the live ones, not copies. A titleObject kept across a setTitle call is the
// removed title, so ask again after each change.
HeaderState HeaderWithSubtitle::getState() const {
    return {state_->titleText, state_->subtitleText, state_->title, state_->subtitle};
}

// ---------------------------------------------------------------- footer

std::shared_ptr<wtf_02::ImageWidget> addFooter(platform::Group& group) {
    return wtf_02::image({.type = "image",
                          .id = "footer",
                          .x = layout::CX,
                          .y = layout::REAL_HEIGHT,
                          .parent = &group,
                          .asset = "bottom_red",
                          .anchorY = 1});
}

double BESIDE_CONTENT() {
    const platform::Engine* engine = platform::Engine::current();
    if (engine == nullptr) return 0;
    // The max keeps an edge that lies short of W from giving a negative distance. With the right
    // edge at W + 40 the result is 40.
    return std::max(0.0, engine->screenEdges().right - layout::W);
}

double BELOW_CONTENT() {
    const platform::Engine* engine = platform::Engine::current();
    if (engine == nullptr) return 0;
    return std::max(0.0, engine->screenEdges().bottom - layout::REAL_HEIGHT);
}

// ---------------------------------------------------------------- header buttons

std::vector<wtf_02::WidgetSpec> headerButtonSpecs(const HeaderButtonOptions& options) {
    std::vector<wtf_02::WidgetSpec> specs;
    if (!options.back.empty()) {
        specs.push_back({.type = "imageButton",
                         .id = "back",
                         .style = "backButton",
                         .x = BUTTONX(1, 5),
                         .y = layout::HEADER_BUTTON_Y,
                         .goTo = options.back});
    }
    if (options.help) {
        specs.push_back({.type = "imageButton",
                         .id = "help",
                         .style = "helpButton",
                         .x = BUTTONX(5, 5),
                         .y = layout::HEADER_BUTTON_Y + 10});
    }
    return specs;
}

HeaderButtons addHeaderButtons(platform::Group& view, const HeaderButtonOptions& options,
                               const wtf_02::TouchCallback& onTouch) {
    std::vector<wtf_02::WidgetSpec> specs = headerButtonSpecs(options);
    wtf_02::addWidgetList(view, specs, onTouch, {.keepReferences = true});
    HeaderButtons buttons;
    // Every spec whose id is not "back" is taken for the help button, so a third kind of button in
    // headerButtonSpecs needs a case of its own here. The references are there to read because
    // keepReferences was set.
    for (const wtf_02::WidgetSpec& spec : specs) {
        (spec.id == "back" ? buttons.back : buttons.help) = spec.reference<wtf_02::ImageButton>();
    }
    return buttons;
}

// ---------------------------------------------------------------- backdrops

std::shared_ptr<platform::ScrollView> addScrollingPage(platform::Group& view, std::string id, double pageTop,
                                                       PageScrollBar scrollBar) {
    const double top = pageTop * layout::DISPLAY_SCALE + layout::TOP;
    platform::ScrollViewOptions options;
    options.id = std::move(id);
    options.top = top;
    options.width = layout::W;
    // The top already includes the inset, so subtracting it ends the view exactly at REAL_HEIGHT
    // for every pageTop.
    options.height = layout::REAL_HEIGHT - top;
    options.verticalScroll = true;
    options.horizontalScroll = false;
    options.showScrollBar = scrollBar == PageScrollBar::Shown;
    return view.insert(platform::ScrollView::create(std::move(options)));
}

std::shared_ptr<wtf_02::ImageWidget> addBackdrop(platform::Group& view, const std::string& asset,
                                                 BackdropPlacement placement) {
    const bool top = placement == BackdropPlacement::Top;
    // No parent is given, as the image has to go in at index 0 by the separate insert below. The
    // anchor is set only for Top; Centre leaves it unset, so the widget's own default applies.
    auto backdrop = wtf_02::image({.type = "image",
                                   .id = "backdrop",
                                   .x = layout::CX,
                                   .y = top ? layout::TOP : layout::CY,
                                   .asset = asset,
                                   .anchorY = top ? std::optional<double>(0) : std::nullopt});
    if (backdrop) view.insert(0, backdrop);
    return backdrop;
}
