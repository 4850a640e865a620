// The community pages of one kind (Facebook groups, websites, podcasts, channels, shops or events)
// as a list of names; Facebook groups and shops show their address under the name. A tap opens the
// page in the browser.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/communityData.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/nativeControls.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/widgets/TableView.h"
#include "scenes/buttonActions.h"
#include "scenes/community.h"
#include "scenes/scenes.h"
#include "utils/chrome/globals.h"

namespace {

constexpr double TABLE_TOP = 100;        // design units below the top inset
constexpr double ROW_WITH_ADDRESS = 64;  // units
constexpr double ROW_NAME_ONLY = 46;     // units
constexpr double ROW_INSET = 20;         // units from the left edge to the texts
constexpr double NAME_SIZE = 25;
constexpr double ADDRESS_SIZE = 20;
constexpr double SHADOW_OFFSET = 2;
// Shrinking stops here, so a very long text may still be wider than its row.
constexpr double MIN_TEXT_SIZE = 12;

// Travels with each table row as its parameters. It holds copies of the strings, so drawing or
// tapping a row needs no further look into the database.
struct FeedRow {
    std::string name;
    std::string address;
    bool showAddress = false;
};

// Decides the row height as well as the second line, so the two cannot disagree.
bool showsAddress(std::string_view kind) {
    return kind == "facebook" || kind == "shops";
}

// Matches the kind exactly, including case. A kind that is not in the table is shown as it is, and
// an empty one gives "FEED".
std::string titleOf(std::string_view kind) {
    struct Title {
        std::string_view kind, title;
    };
    constexpr Title TITLES[] = {{"facebook", "Facebook"}, {"websites", "Websites"}, {"podcasts", "Podcasts"},
                                {"youtube", "YouTube"},   {"shops", "Shops"},       {"events", "Events"}};
    for (const Title& t : TITLES) {
        if (t.kind == kind) return std::string(t.title);
    }
    return kind.empty() ? "FEED" : std::string(kind);
}

// The address as shown: without its scheme, which every entry shares, and without any user name or
// password in it.
std::string shownAddress(const std::string& given) {
    const std::string address = platform::addressWithoutUserInfo(given);
    for (std::string_view scheme : {"https://", "http://"}) {
        if (address.starts_with(scheme)) return address.substr(scheme.size());
    }
    return address;
}

// One line of text, made smaller until it fits the width, with a dark copy behind it when shadowed.
void addLine(platform::Group& row, const std::string& text, double y, double size, double width,
             bool shadow) {
    // One offset moves the text both right and down, so the shadow falls diagonally. Each call
    // adds a new text to the row.
    const auto line = [&](double dx, const wtf_02::ColorSpec& fill) {
        return wtf_02::text({.type = "text",
                             .x = ROW_INSET + dx,
                             .y = y + dx,
                             .parent = &row,
                             .interactive = false,
                             .anchorX = 0,
                             .anchorY = 0,
                             .label = text,
                             .font = "tableRow",
                             .size = size,
                             .fill = fill});
    };
    // The width is known only once the text exists, so a real line is drawn to measure it.
    auto measure = line(0, data::CREAM);
    while (measure->width() > width && size > MIN_TEXT_SIZE) {
        // Each trial that is too wide is taken out before the next is drawn, or the larger ones
        // would stay visible behind it. A name starting at 25 can shrink by at most 13 steps, down
        // to 12.
        measure->removeSelf();
        size -= 1;
        measure = line(0, data::CREAM);
    }
    // The measured line is already in place, so a shadow added now would lie over it. It is
    // removed and both are drawn again, dark copy first. Without a shadow the measured line is the
    // final one.
    if (shadow) {
        measure->removeSelf();
        line(SHADOW_OFFSET, {0.1});
        line(0, data::CREAM);
    }
}

// Builds an empty table once and refills it on each showing from the kind asked for. Rows carry
// their own data, so the render and touch handlers need no index into a list.
class CommunityFeedScene : public platform::Scene {
public:
    void create(const platform::SceneEvent&) override {
        returnTo = COMMUNITY_SCENE;
        addBackdrop(view(), "about_back");
        // "FEED" stands in the header until show sets the title for the kind.
        header_ = addHeaderWithBox(view(), {.text = "FEED", .asset = "red_blank_swoosh"});

        const double top = TABLE_TOP * layout::DISPLAY_SCALE + layout::TOP;
        platform::TableViewOptions options;
        options.id = "communityFeedTable";
        options.top = top;
        options.width = layout::W;
        options.height = layout::REAL_HEIGHT - top;
        options.lineColor = platform::Color{250 / 256.0, 235 / 256.0, 215 / 256.0, 0.25};
        // Captures nothing from the scene: whatever a row needs comes from its parameters. A row
        // without a FeedRow is left blank.
        options.onRowRender = [](const platform::RowRenderEvent& event) {
            const FeedRow* row = event.paramsAs<FeedRow>();
            if (row == nullptr) return;
            // Leaves the same inset at both edges, so a row 320 wide gives its texts 280.
            const double width = event.width - 2 * ROW_INSET;
            addLine(event.row, row->name, 8, NAME_SIZE, width, true);
            if (row->showAddress)
                addLine(event.row, shownAddress(row->address), 38, ADDRESS_SIZE, width, false);
        };
        options.onRowTouch = [this](const platform::RowTouchEvent& event) {
            // Other touch phases are ignored, so a page is opened by a finished tap alone.
            if (event.phase != platform::RowTouchPhase::Tap) return;
            if (const FeedRow* row = event.paramsAs<FeedRow>()) open(*row);
        };
        // The options are moved into the table and must not be used after this.
        table_ = view().insert(platform::TableView::create(std::move(options)));

        // Created hidden; show decides at each visit whether it or the rows are seen.
        empty_ = wtf_02::text({.type = "text",
                               .id = "feedEmpty",
                               .x = layout::CX,
                               .y = layout::CY,
                               .parent = &view(),
                               .hidden = true,
                               .w = 0.8 * layout::W,
                               .label = "Nothing is listed here yet.\n\nCheck back soon!",
                               .font = "tableRow",
                               .size = 20,
                               .fill = data::CREAM});
        empty_->setAlign(platform::TextAlign::Center);

        // Back to the community screen, which then keeps its help closed.
        addHeaderButtons(
            view(), {.back = COMMUNITY_SCENE},
            ButtonActions({}, {.backParams = [] { return std::any(NavigationParams{.ignoreHelp = true}); }}));
    }

    // All the work is done in the Will phase, so the list is filled before the screen has
    // appeared.
    void show(const platform::SceneEvent& event) override {
        if (event.phase != platform::ScenePhase::Will) return;
        // Without a request the last kind is kept, so the same list is built again.
        if (const auto* request = event.paramsAs<CommunityFeedRequest>()) kind_ = request->kind;
        ANALYTIC("communityFeed-" + kind_);
        header_.setTitle(titleOf(kind_));
        // The scene can be shown more than once, and rows from the visit before would otherwise
        // stay above the new ones.
        table_->deleteAllRows();
        // Without a database the span is empty, which leads to the same message as a kind with no
        // entries.
        const std::span<const CommunityLink> links =
            COMMUNITY_DATABASE ? COMMUNITY_DATABASE->getLinks(kind_) : std::span<const CommunityLink>{};
        const bool withAddress = showsAddress(kind_);
        for (const CommunityLink& link : links) {
            // Each row takes copies of the name and address, because the span only refers to
            // strings held elsewhere.
            table_->insertRow({.height = withAddress ? ROW_WITH_ADDRESS : ROW_NAME_ONLY,
                               .params = FeedRow{link.name, link.address, withAddress}});
        }
        // A list scrolled down on an earlier visit starts at the top again.
        table_->scrollToPosition({.y = 0, .time = 0});
        empty_->setHidden(!links.empty());
    }

private:
    // Uses the full stored address and not the shortened one on screen, which may lack its scheme.
    // The event is recorded before the browser can take over from the app.
    void open(const FeedRow& row) const {
        ANALYTIC_EVENT("GUP", kind_, row.address);
        openInBrowser(row.address);
    }

    HeaderWithBox header_;
    std::shared_ptr<platform::TableView> table_;
    std::shared_ptr<wtf_02::TextWidget> empty_;
    // Set by show and read again at a tap, so the recorded event names the kind on screen.
    std::string kind_;
};

}  // namespace

// Gives other code a scene whose class is not visible outside this source file.
std::unique_ptr<platform::Scene> makeCommunityFeedScene() {
    return std::make_unique<CommunityFeedScene>();
}
