/*
 * Builds the HTML page for one video as a single string, without touching files or widgets.
 * videoPageHtml writes the head, the titles, the player and the details in page order, then a
 * small script. Text from the record passes through escapeHtml before it enters the page, and the
 * player is added only if isValidVideoId accepts the identifier. The player's markup depends on
 * the platform, and its height comes from playerSize, which the script uses too.
 */
#include "scenes/videoViewerPage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "utils/helpers/utils.h"

namespace {

constexpr std::size_t MAX_ID_LENGTH = 64;
// Lower bound for the scale in playerSize, so the player is at least half the pixel width.
constexpr double MIN_CONTENT_SCALE = 0.5;
constexpr double AMAZON_ASPECT = 1.7777777777777777;
// The ampersands are already written as entities because this constant goes into the src attribute
// without passing through escapeHtml.
constexpr const char* STANDARD_QUERY = "?modestbranding=1&amp;rel=0&amp;showinfo=1";

// 11, 12 and 13 fall to the default and get "th", as English requires; only 1, 2, 3 and their
// forms in the twenties and thirties differ.
std::string daySuffix(int day) {
    switch (day) {
        case 1:
        case 21:
        case 31:
            return "st";
        case 2:
        case 22:
            return "nd";
        case 3:
        case 23:
            return "rd";
        default:
            return "th";
    }
}

// A transparent layer placed absolutely, so it takes no room in the page, with a z-index that puts
// it over the player to catch touches. The 100px height is a starting value that the page's script
// replaces.
std::string blockingLayer(const char* id, const char* left, const char* width) {
    return std::string("<div id=\"") + id + "\" style=\"position:absolute; top:0; left:" + left +
           "; width:" + width +
           "; height:100px; z-index:1; visibility:visible; background:transparent;\"></div>\n";
}

std::string playerBlock(std::string_view id, const VideoPageOptions& options) {
    const PlayerSize size = playerSize(options);
    const std::string safeId = escapeHtml(id);
    switch (options.player) {
        case VideoPlayerKind::Amazon: {
            // This player uses the raw pixel width, not playerSize: 600 pixels wide gives 600 /
            // 1.777... = 337.5, cut to 337.
            const int width = options.pixelWidth;
            const int height = static_cast<int>(std::floor(width / AMAZON_ASPECT));
            return "<div style=\"padding:0px; margin-left:-7px;\">\n<iframe id=\"vid\" width=\"" +
                   std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" src=\"" +
                   escapeHtml(options.embedHost) + "/embed/" + safeId + STANDARD_QUERY +
                   "\" frameborder=\"0\"></iframe>\n</div>\n";
        }
        case VideoPlayerKind::Android:
            // Differs from the other two in using the privacy host and leaving out the query.
            return "<iframe id=\"vid\" width=\"100%\" height=\"" + std::to_string(size.height) + "\" src=\"" +
                   escapeHtml(options.privacyEmbedHost) + "/embed/" + safeId +
                   "\" frameborder=\"0\" allow=\"autoplay; encrypted-media\" allowfullscreen></iframe>\n";
        case VideoPlayerKind::Apple:
            break;
    }
    // The side layers cover 0 to 37% and 60 to 100% of the width, leaving a gap in the middle
    // where touches reach the player below the top layer. The ids must match those in the page's
    // script.
    return blockingLayer("lb", "0", "37%") + blockingLayer("rb", "60%", "40%") +
           blockingLayer("tb", "0", "100%") + "<iframe id=\"vid\" width=\"100%\" height=\"" +
           std::to_string(size.height) + "\" src=\"" + escapeHtml(options.embedHost) + "/embed/" + safeId +
           STANDARD_QUERY + "\" frameborder=\"0\" allowfullscreen></iframe>\n";
}

}  // namespace

// Accepts 1 to 64 ASCII letters, digits, hyphens or underscores: "aB3_-x" passes, "a/b" and an
// empty id do not. The viewer uses the same test to decide whether a video can be bookmarked, so
// the player and the heart button appear together.
bool isValidVideoId(std::string_view id) {
    if (id.empty() || id.size() > MAX_ID_LENGTH) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Each input character is handled once, so the ampersand of an entity just written is not
    // escaped again. Bytes of multi-byte UTF-8 characters match no case and are copied as they
    // are.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Expects words in the order weekday, month, day, year: "Tue Mar 05 2013" becomes "5th Mar 2013",
// the number conversion dropping the leading zero. Fewer than four words, or a third word that is
// not all digits, gives an empty string, and the page then has no date line.
std::string formatVideoDate(std::string_view dt) {
    const std::vector<std::string> words = utils::explode(" ", dt).value_or(std::vector<std::string>{});
    if (words.size() < 4) return {};
    int day = 0;
    bool digits = !words[2].empty();
    for (char c : words[2]) {
        if (c < '0' || c > '9') {
            digits = false;
            break;
        }
        // The cap keeps a long run of digits from overflowing the int; the next step can reach
        // 10009 at most before it is cut back.
        day = std::min(day * 10 + (c - '0'), 1000);
    }
    if (!digits) return {};
    return std::to_string(day) + daySuffix(day) + " " + words[1] + " " + words[3];
}

// One name stands alone, two read "X & Y" and three read "X, Y & Z". A3 is looked at only when A2
// is present.
std::string artistLine(const VideoRecord& r) {
    std::string line(r.A1());
    if (!r.A2().empty()) {
        if (!r.A3().empty()) {
            line += ", " + std::string(r.A2()) + " & " + std::string(r.A3());
        } else {
            line += " & " + std::string(r.A2());
        }
    }
    return line;
}

// Gives a 16:9 size, each side rounded down. With 1080 pixels and a scale of 0.4, the scale is
// raised to 0.5, the width is 540 and the height 303.75, cut to 303.
PlayerSize playerSize(const VideoPageOptions& options) {
    const double scale = std::max(options.contentScale, MIN_CONTENT_SCALE);
    const double width = options.pixelWidth * scale;
    return {.width = static_cast<int>(std::floor(width)),
            .height = static_cast<int>(std::floor(width / 16 * 9))};
}

std::string videoPageHtml(const VideoRecord& r, const VideoPageOptions& options) {
    // Needed for the script, which must use the same height as the player's frame. With the player
    // 120px down the page and 303 high, the side layers become 120 + 303 - 40 = 383px high and the
    // top one 165px.
    const PlayerSize size = playerSize(options);
    std::string page =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\">\n"
        "<meta name=\"viewport\" content=\"initial-scale=1.0, maximum-scale=1.0, user-scalable=0\">\n"
        "<style type=\"text/css\">\n"
        "html { -webkit-text-size-adjust: none; text-size-adjust: none; }\n"
        "body { font-family: HelveticaNeue-Light, Helvetica, Droid-Sans, Arial, san-serif; font-size: 1.0em; "
        "background-color: #496c73; color: #FAEBD7; }\n"
        "h1 { font-size: 1.25em; font-weight: bold; }\n"
        "h2 { font-size: 1.0em; font-weight: bold; }\n"
        "p { font-size: 0.9em; }\n"
        "</style>\n</head>\n<body>\n";
    if (!r.ST().empty()) page += "<h1>" + escapeHtml(r.ST()) + "</h1>\n";
    page += "<h2>" + escapeHtml(artistLine(r)) + "</h2>\n";
    // Without a usable identifier the page has neither player nor blocking layers, and the script
    // returns at its first test.
    if (isValidVideoId(r.ID())) page += playerBlock(r.ID(), options) + "<p></p>\n<hr width=\"80%\">\n";

    page += "<div style=\"padding:10px;\">\n";
    if (!r.VT().empty()) page += escapeHtml(r.VT()) + "<br>\n";
    if (const std::string date = formatVideoDate(r.DT()); !date.empty())
        page += "Published : " + escapeHtml(date) + "<br>\n";
    if (!r.NT().empty()) page += "<br>\n" + escapeHtml(r.NT()) + "\n";
    page += "</div>\n";

    // Sizes the blocking layers once the player's place on the page is known; without them it does
    // nothing.
    page +=
        "<script>\n(function () {\n"
        "  var lb = document.getElementById(\"lb\");\n"
        "  if (!lb) return;\n"
        "  var y = document.getElementById(\"vid\").offsetTop;\n"
        "  var h = " +
        std::to_string(size.height) +
        ";\n"
        "  lb.style.height = (y + h - 40) + \"px\";\n"
        "  document.getElementById(\"rb\").style.height = (y + h - 40) + \"px\";\n"
        "  document.getElementById(\"tb\").style.height = (y + 45) + \"px\";\n"
        "})();\n</script>\n</body>\n</html>\n";
    return page;
}
