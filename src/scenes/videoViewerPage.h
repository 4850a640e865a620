#pragma once

// The viewer's HTML page for one video: heading, artists, the video site's embedded player in the
// markup of the platform, the title, date and notes, and the script that sizes the click-blocking
// layers. Every text of the record is HTML-escaped, since the list comes from a server.

#include <string>
#include <string_view>

#include "classes/catalogue/VideoLibrary.h"

enum class VideoPlayerKind {
    Amazon,   // the Amazon-store build
    Android,  // the privacy-enhanced player, no blocking layers
    Apple,    // Apple devices and the desktop simulator: blocking layers over the player
};

struct VideoPageOptions {
    VideoPlayerKind player = VideoPlayerKind::Apple;
    int pixelWidth = 640;     // the device's width in pixels
    double contentScale = 1;  // content units per device pixel (below 0.5 counts as 0.5)
    std::string embedHost = "https://www.youtube.com";
    std::string privacyEmbedHost = "https://www.youtube-nocookie.com";
};

// Letters, digits, "-" and "_", 1 to 64 of them: an identifier that is safe in an address.
bool isValidVideoId(std::string_view id);

// &, <, >, " and ' as character references.
std::string escapeHtml(std::string_view text);

// "8th Dec 2018" from "Sat Dec 08 2018 ..."; "" when the text has fewer than four words.
std::string formatVideoDate(std::string_view dt);

// A1; A1 & A2; A1, A2 & A3 (A3 only with A2).
std::string artistLine(const VideoRecord& record);

// The player's width and height in CSS pixels.
struct PlayerSize {
    int width = 0;
    int height = 0;
};
PlayerSize playerSize(const VideoPageOptions& options);

// The page. A record without a valid identifier gets no player block.
std::string videoPageHtml(const VideoRecord& record, const VideoPageOptions& options);
