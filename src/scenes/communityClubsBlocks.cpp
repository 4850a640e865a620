/*
 * Builds the blocks as groups of rich text and buttons, laid out from the top down. The text is
 * made first, because how far it reaches decides both where the next part goes and how high the
 * block is. That height is then fixed by a clear box, which lets the scroll view stack blocks
 * without knowing what is in them. The club list carries one running y through cities and clubs
 * and creates its group last, when the height is known. Taps leave through callbacks given by the
 * caller, so no browser is opened here.
 */
#include "scenes/communityClubsBlocks.h"

#include <utility>
#include <vector>

#include "data/settings.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Browser.h"
#include "platform/Group.h"
#include "platform/Shapes.h"

namespace community_blocks {

namespace {

constexpr const char* CREAM = "FAEBD7";
constexpr const char* WHITE = "FFFFFF";
constexpr double TEXT_SIZE = 20;
constexpr double LINE_HEIGHT = 22;
constexpr double MARGIN = 40;
constexpr double CONTACT_BUTTON_BELOW = 80;  // design units from the contact text to its button

// Makes a group with a clear box from 0 to height at its top, so that its height is the laid-out
// height even where the layout ends in spacing or blank lines.
std::shared_ptr<platform::Group> blockOf(const std::string& id, double height) {
    auto block = std::make_shared<platform::Group>();
    block->setId(id);
    // The lower bound of 1 keeps a real box in the block even when the layout is empty.
    auto box = block->make<platform::Rect>(layout::W, std::max(height, 1.0));
    box->setAnchor(0, 0);
    box->setPosition(0, 0);
    // An alpha of 0 makes the box invisible while it still takes up its space in the group.
    box->setFillColor({0, 0, 0, 0});
    return block;
}

// Gives all texts here the same font, size, margin and colour. A line record can set its own
// values on top, as the city names do with their margin and colour. The text starts at y, and its
// cursor is in the same coordinates, so a caller can carry on from there.
std::shared_ptr<wtf_02::RichText> page(std::vector<wtf_02::LineRecord> lines, double y = 0,
                                       std::string color = CREAM) {
    return wtf_02::richText({.type = "richText",
                             .y = y,
                             .interactive = false,
                             .font = "normal",
                             .fontSize = TEXT_SIZE,
                             .data = std::move(lines),
                             .margin = MARGIN,
                             .lineHeight = LINE_HEIGHT,
                             .color = std::move(color)});
}

// The text starts at 0, so its cursor after the last line is also the height of the block, closing
// spacing included.
std::shared_ptr<platform::Group> textBlock(const std::string& id, std::vector<wtf_02::LineRecord> lines) {
    auto text = page(std::move(lines));
    auto block = blockOf(id, text->cursor());
    block->insert(text);
    return block;
}

// Shared by the two steps so that they have the same layout, and swapping one for the other moves
// nothing else on the screen.
std::vector<wtf_02::LineRecord> stepLines(const char* heading, const char* instruction) {
    return {
        {.spacing = 30},
        {.text = heading, .font = "script", .size = 24, .xOffs = layout::CX, .anchor = 0.5, .shadow = true},
        {.spacing = 6},
        {.text = instruction},
        {.spacing = 30},
        {.text = ""},
    };
}

}  // namespace

std::shared_ptr<platform::Group> intro() {
    return textBlock("intro",
                     {
                         {.spacing = 20},
                         {.text = "Welcome to the first part of our community project: a directory of "
                                  "every ukulele club in the world, so that wherever you are you can "
                                  "find people to play with."},
                         {.text = ""},
                     });
}

std::shared_ptr<platform::Group> stepOne() {
    return textBlock("step1",
                     stepLines("Step 1 - Select Country",
                               "Press the 'Select Country' button to bring up a list of all countries "
                               "that contain Ukulele clubs."));
}

std::shared_ptr<platform::Group> stepTwo() {
    return textBlock("step2", stepLines("Step 2 - Select State / Region",
                                        "Press the 'Select State / Region' button to narrow down your club "
                                        "search to a particular area."));
}

// Lays out the text, then the button below it, then a block high enough for both. onContact is
// moved into the button's callback, which keeps it for as long as the button lives.
std::shared_ptr<platform::Group> contact(std::function<void()> onContact) {
    const auto centred = [](const char* text) {
        return wtf_02::LineRecord{
            .text = text, .font = "bold", .size = 20, .xOffs = layout::CX, .anchor = 0.5};
    };
    auto text = page({
        {.spacing = 40},
        centred("Something not right,"),
        centred("or your club not listed?"),
        {.spacing = 15},
        {.text = "Press the 'Contact Us' button to open a form where you can tell us about a club or a "
                 "correction. We add every change once we have checked it."},
        {.spacing = 15},
        {.text = ""},
    });
    // This is the button's centre, not its upper edge. With a page height of 200 and a scale of 1
    // it lies at 280.
    const double buttonY = text->pageHeight() + CONTACT_BUTTON_BELOW * layout::DISPLAY_SCALE;
    auto button =
        wtf_02::textButton({.type = "textButton",
                            .id = "contactUs",
                            .style = "submitClubDetails",
                            .x = layout::CX,
                            .y = buttonY,
                            .label = "Contact Us"},
                           {.callback = [onContact = std::move(onContact)](const platform::TouchEvent&) {
                               // Returning true after the call reports the touch as handled.
                               onContact();
                               return true;
                           }});
    // Half the button's height reaches its lower edge, and one line height is left below it. A
    // centre at 280 and a button 40 high give 280 + 20 + 22 = 322.
    auto block = blockOf("contact", buttonY + button->height() / 2 + LINE_HEIGHT);
    block->insert(text);
    block->insert(button);
    return block;
}

std::optional<std::string> visitAddress(std::string_view address) {
    while (!address.empty() && (address.front() == ' ' || address.front() == '\t')) address.remove_prefix(1);
    while (!address.empty() && (address.back() == ' ' || address.back() == '\t')) address.remove_suffix(1);
    // Copied after trimming, because the view belongs to the caller and the scheme may have to be
    // put in front.
    std::string url(address);
    // A bare host ("www.example.org/club") is a web page; anything with a scheme keeps it.
    if (!url.empty() && url.find(':') == std::string::npos) url = "http://" + url;
    // Tests the completed address and not the given text, as a bare host has no scheme to test.
    // Text that was empty or all blanks arrives here empty.
    if (!platform::Browser::isOpenableUrl(url)) return std::nullopt;
    return url;
}

// Runs y down the page and adds to it after every part. With no cities the result is an empty
// block 10 units high.
std::shared_ptr<platform::Group> clubList(std::span<const CommunityCity> cities,
                                          const std::function<void(const std::string&)>& onVisit) {
    // Parts wait here because the group needs its final height when it is made.
    std::vector<std::shared_ptr<platform::DisplayObject>> parts;
    double y = 10;
    // Counts across all cities, and only clubs that get a button, so the ids have no gaps.
    int visits = 0;
    for (std::size_t c = 0; c < cities.size(); ++c) {
        const CommunityCity& city = cities[c];
        // Spacing goes between cities, so the first one stays close to the top.
        if (c > 0) y += 40;
        auto name = page({{.text = city.city,
                           .margin = 15,
                           .font = "bold",
                           .size = 24,
                           .shadow = true,
                           .color = WHITE,
                           .leading = 8}},
                         y);
        name->setId("city");
        // A name may wrap onto more lines, so the next position is taken from the cursor and not
        // from a fixed height.
        y = name->cursor();
        parts.push_back(name);

        for (std::size_t k = 0; k < city.clubs.size(); ++k) {
            const CommunityClub& club = city.clubs[k];
            if (k > 0) y += 20;
            std::vector<wtf_02::LineRecord> lines = {
                {.spacing = 4},
                {.text = club.name, .margin = 45, .font = "bold", .size = 20, .shadow = true},
            };
            // A missing note and an empty one are treated alike: neither adds its spacing.
            if (club.note && !club.note->empty()) {
                lines.push_back({.spacing = 5});
                lines.push_back({.text = *club.note, .font = "normal", .size = 19});
            }
            auto entry = page(std::move(lines), y);
            entry->setId("club");
            y = entry->cursor() + 10;
            parts.push_back(entry);

            // A club without an address, or with one that cannot be opened, gets no button and
            // takes up no room for one.
            if (const std::optional<std::string> address =
                    club.www ? visitAddress(*club.www) : std::nullopt) {
                // The centre lies 25 below y and y then grows by 50, so the button sits in the
                // middle of its band. The callback holds copies of onVisit and the address, since
                // a tap comes long after this function has returned.
                auto visit = wtf_02::textButton(
                    {.type = "textButton",
                     .id = "visit" + std::to_string(++visits),
                     .style = "visitClub",
                     .x = layout::W - 55 * layout::DISPLAY_SCALE,
                     .y = y + 25,
                     .label = "visit"},
                    {.callback = [onVisit, address = *address](const platform::TouchEvent&) {
                        onVisit(address);
                        return true;
                    }});
                parts.push_back(visit);
                y += 50;
            }
            // The last club of a city gets no divider. After a club ending at y = 200 the divider
            // is at 230 and y becomes 240; the next club adds 20 and starts at 260, so the line is
            // 30 from both.
            if (k + 1 < city.clubs.size()) {
                auto divider = std::make_shared<platform::Rect>(0.7 * layout::W, 2 * layout::DISPLAY_SCALE);
                divider->setId("divider");
                divider->setPosition(layout::CX, y + 30);
                divider->setFillColor(wtf_02::hexColor(CREAM));
                parts.push_back(divider);
                y += 40;
            }
        }
    }
    auto block = blockOf("clubList", y);
    // Inserted in layout order, which is from top to bottom.
    for (const auto& part : parts) block->insert(part);
    return block;
}

}  // namespace community_blocks
