#pragma once

// The screen chrome every screen frames itself with: the backdrop, the header's back and help
// buttons and their columns, the title headers, the footer bar, and the small numeric and colour operations
// the screens share. The picker footer and the help overlays are in globals_pickerFooter.h and
// globals_helpOverlay.h.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/wtf_02/wtf_02_imageButton.h"
#include "modules/wtf_02/wtf_02_spec.h"
#include "modules/wtf_02/wtf_02_widget.h"
#include "platform/Geometry.h"
#include "platform/widgets/ScrollView.h"

namespace platform {
class Group;
class Text;
}  // namespace platform

// Header text: cream, (251, 243, 233) / 255.
inline constexpr platform::Color HEADER_TEXT_COLOR{251.0 / 255, 243.0 / 255, 233.0 / 255, 1};

// The x of the centre of column i of n equal columns across the screen: W * ((i - 1) / n + 1 / (2n)).
// BUTTONX(1, 5) is the back button's place, BUTTONX(5, 5) the help button's.
double BUTTONX(double i, double n);

// v * DISPLAY_SCALE.
double DSCALE(double v);

// low when v is below low, high when v is above high, else v.
double limit(double v, double low, double high);

// Red, green, blue and alpha from six or eight hexadecimal digits, two per channel, each divided by
// 256 (so "FF" gives 255/256); without the alpha pair the alpha is 1.
platform::Color convHexColor(std::string_view text);

// A text in the FONT role "script" at size (default 36); while it is wider than maxWidth (default
// 0.45 * W) it is made a point smaller, down to size 1. Not inserted anywhere.
std::shared_ptr<platform::Text> makeMaxWidthText(const std::string& text, double size = 36,
                                                 std::optional<double> maxWidth = {});

struct HeaderOptions {
    std::string text{};
    double xFraction = 0.5;  // of W, the title's centre
    double size = 36;
    std::optional<double> maxWidth{};  // default 0.45 * W
    double xOffset = 0;
    double yOffset = 0;
    std::string asset = "blue_swoosh";
};

// The title header: its image and the fitted title, in a group inserted into the view.
class HeaderWithBox {
public:
    // Empty until assigned a built header.
    HeaderWithBox() = default;
    // Builds the header into view (what addHeaderWithBox does).
    HeaderWithBox(platform::Group& view, const HeaderOptions& options);

    // Replaces the title with a new fitted text at the same place.
    void setTitle(const std::string& text);

    const std::shared_ptr<platform::Group>& group() const { return state_->group; }
    std::shared_ptr<platform::Text> title() const { return state_->title; }

private:
    struct State {
        HeaderOptions options;
        std::shared_ptr<platform::Group> group;
        std::shared_ptr<platform::Text> title;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The header image (options.asset) anchored at its top at y = TOP and centred across, with the title
// (fitted with makeMaxWidthText, cream) centred at (xFraction * W + xOffset, HEADER_CY + yOffset + TOP).
HeaderWithBox addHeaderWithBox(platform::Group& view, const HeaderOptions& options = {});

struct SubtitleHeaderOptions {
    std::string text{};
    double xFraction = 0.5;
    double size = 36;
    std::optional<double> maxWidth{};
};

// What a header with subtitle last showed.
struct HeaderState {
    std::string title{};     // "" until set through setTitle
    std::string subtitle{};  // "" until set through setSubtitle
    std::shared_ptr<platform::Text> titleObject{};
    std::shared_ptr<platform::Text> subtitleObject{};
};

// The title header with a subtitle line (the practice screens' counter).
class HeaderWithSubtitle {
public:
    // Empty until assigned a built header.
    HeaderWithSubtitle() = default;
    // Builds the header into view (what addHeaderWithBoxAndSubtitle does).
    HeaderWithSubtitle(platform::Group& view, const SubtitleHeaderOptions& options);

    // Replaces the title with a new fitted text and puts title and subtitle back on their lines.
    void setTitle(const std::string& text);
    // Replaces the subtitle and puts the title back on its line.
    void setSubtitle(const std::string& text);
    HeaderState getState() const;

    const std::shared_ptr<platform::Group>& group() const { return state_->group; }
    // The lines the title is centred on and the subtitle's bottom sits on.
    double titleLine() const { return state_->titleY; }
    double subtitleLine() const { return state_->subtitleY; }

private:
    struct State {
        SubtitleHeaderOptions options;
        std::shared_ptr<platform::Group> group;
        std::shared_ptr<platform::Text> title, subtitle;
        std::string titleText, subtitleText;
        double titleY = 0, subtitleY = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The header image "blue_swoosh" anchored at its top at y = TOP with its centre at x = 0.525 * W; the
// title (fitted, cream) centred on the line (h / 2 - 15) * DISPLAY_SCALE + TOP and the subtitle
// "1 / 1" (FONT role "scriptBold", size 18, cream) with its bottom on (h - 15) * DISPLAY_SCALE + TOP,
// where h is the image's unscaled height; both centred across at xFraction * W.
HeaderWithSubtitle addHeaderWithBoxAndSubtitle(platform::Group& view,
                                               const SubtitleHeaderOptions& options = {});

// The footer image "bottom_red", anchored at its bottom at (CX, REAL_HEIGHT), inserted into group.
std::shared_ptr<wtf_02::ImageWidget> addFooter(platform::Group& group);

// How far the real right edge of the screen lies beyond the content area's (W), in content units:
// what is parked beside the screen on the right goes this much further.
double BESIDE_CONTENT();

// How far the real bottom edge of the screen lies below the content area's (REAL_HEIGHT), in content
// units: the letterbox bar under the content in a window or page of another shape (0 without one).
// Something hidden below the screen goes this much further down, or it shows in that bar.
double BELOW_CONTENT();

// ---------------------------------------------------------------- header buttons

struct HeaderButtonOptions {
    std::string back{};  // the scene (without "scenes.") the back button goes to; "" = no back button
    bool help = false;   // a help button, for a screen with a help page
};

struct HeaderButtons {
    std::shared_ptr<wtf_02::ImageButton> back;  // null without a back button
    std::shared_ptr<wtf_02::ImageButton> help;  // null without a help button
};

// The header's buttons as widget specs, in drawing order: the back button (id "back", style
// "backButton", at (BUTTONX(1, 5), HEADER_BUTTON_Y), going to options.back) and the help button (id
// "help", style "helpButton", at (BUTTONX(5, 5), HEADER_BUTTON_Y + 10), where the help overlay puts
// its own). For a screen that lists them among its other widgets.
std::vector<wtf_02::WidgetSpec> headerButtonSpecs(const HeaderButtonOptions& options);

// Inserts the header's buttons on top of view, their touches going to onTouch, and returns them.
HeaderButtons addHeaderButtons(platform::Group& view, const HeaderButtonOptions& options,
                               const wtf_02::TouchCallback& onTouch);

// ---------------------------------------------------------------- pages

// Whether a page shows its scroll bar while it moves.
enum class PageScrollBar { Shown, Hidden };

// A page that scrolls up and down under a screen's title bar, from pageTop design units below the
// top inset to the screen's bottom edge, across the whole width (the about, news, options,
// community and progress screens).
std::shared_ptr<platform::ScrollView> addScrollingPage(platform::Group& view, std::string id, double pageTop,
                                                       PageScrollBar scrollBar = PageScrollBar::Shown);

// ---------------------------------------------------------------- backdrops

enum class BackdropPlacement {
    Top,     // the image's top edge at TOP, below the status bar (page and menu screens)
    Centre,  // the image centred on the screen (the practice screens' fretboard backdrop)
};

// The screen's backdrop image (id "backdrop"), centred across, inserted under everything in view.
std::shared_ptr<wtf_02::ImageWidget> addBackdrop(platform::Group& view, const std::string& asset,
                                                 BackdropPlacement placement = BackdropPlacement::Top);
