#pragma once

// The news feed: our latest posts on the social network, fetched once per start-up as a
// step of the start-up chain and kept in memory for the news screen. Only the members the screen
// shows are kept of each post; everything else the network sends (the author's profile among it) is
// dropped as soon as the reply is decoded.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Http.h"

struct DeploymentSettings;

namespace twitter {

inline constexpr int TWITTER_STATE_ERROR = -1;
inline constexpr int TWITTER_STATE_WAITING = 0;
inline constexpr int TWITTER_STATE_COMPLETE = 1;

inline constexpr std::string_view TIMELINE_PATH = "/1.1/statuses/user_timeline.json";
inline constexpr int POST_COUNT = 20;

struct TwitterPost {
    std::string text;       // as sent, entities and all
    std::string createdAt;  // "Wed Aug 27 13:08:45 +0000 2008"
    std::string link;       // the first of the post's links; "" = none
};

struct TwitterRequest {
    std::string url;                // "" = no request can be made
    platform::HttpHeaders headers;  // holds the bearer token: never log it
    std::string problem;            // why there is no request (never a setting's value)
};

// The timeline request: the API host's timeline path with screen_name (percent-encoded), count and
// include_rts in that order, and the Authorization header. No request without a host, without a
// token, or with a token that holds anything but the characters of an encoded token (so a setting
// can never add a line to the request).
TwitterRequest twitterFeedRequest(const DeploymentSettings& settings);

// The posts of a reply body: a JSON array of post objects. Anything else (an error object, a body
// that does not decode) gives no posts; elements that are not objects are skipped, and a member of
// another type than expected reads as empty.
std::vector<TwitterPost> decodeTwitterFeed(std::string_view body);

// Words 1, 2, 3 and 6 of a created_at time split at single spaces (weekday, month, day and year),
// joined by single spaces; words that are missing are left out.
std::string newsDate(std::string_view createdAt);

// Every "&amp;" replaced by "&" in one pass from left to right, so "&amp;amp;" becomes "&amp;";
// no other entity is touched.
std::string replaceAmpersands(std::string_view text);

}  // namespace twitter
