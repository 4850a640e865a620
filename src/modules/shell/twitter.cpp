/*
 * Fetches an account's recent posts for the news screen and prepares their text for display.
 * DOWNLOAD_TWITTER_FEED builds a request from the deployment settings, sends it, and leaves the
 * outcome in the globals TWITTER_STATE and TWITTER_FEED. The state goes from waiting to either
 * complete or error, and the chain record is continued on each of these paths, so whatever follows
 * in the chain runs even when there is no news. The decoding and text helpers touch no globals.
 */
#include "modules/shell/twitter.h"

#include "modules/shell/appGlobals.h"
#include "modules/shell/deploymentSettings.h"
#include "modules/shell/initialisation.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace twitter {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

// Works byte by byte, so a blank becomes "%20" and a UTF-8 "é" (bytes C3 A9) becomes "%C3%A9". The
// loop variable is unsigned because the shift below would give a negative index for bytes from
// 0x80 up.
std::string percentEncode(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

// An encoded bearer token: letters, digits, percent escapes and the other characters a token may
// hold. Blanks and line breaks above all are refused.
bool isTokenText(std::string_view token) {
    // Empty text passes this loop, so the caller tests for an empty token first.
    for (unsigned char c : token) {
        if (!isUnreserved(c) && c != '%' && c != '+' && c != '/' && c != '=') return false;
    }
    return true;
}

std::string hostBase(std::string_view host) {
    while (!host.empty() && (host.front() == ' ' || host.front() == '\t')) host.remove_prefix(1);
    // Trailing slashes go because the path is appended directly to the base. A setting of only
    // blanks or slashes ends up empty, which the caller reports as no host set.
    while (!host.empty() && (host.back() == ' ' || host.back() == '\t' || host.back() == '/'))
        host.remove_suffix(1);
    if (host.empty()) return {};
    std::string base(host);
    // A scheme in the setting is kept as given; a bare host name gets https.
    if (base.find("://") == std::string::npos) base = "https://" + base;
    return base;
}

// A member that is missing or not a string reads as "", so one odd field does not cost the whole
// post.
std::string stringMember(const platform::Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string firstLink(const platform::Json& post) {
    auto entities = post.find("entities");
    if (entities == post.end() || !entities->is_object()) return {};
    auto urls = entities->find("urls");
    if (urls == entities->end() || !urls->is_array() || urls->empty()) return {};
    const platform::Json& first = urls->front();
    return first.is_object() ? stringMember(first, "url") : std::string();
}

// A network error is tested first, as there is then no reply whose status could be judged. Any 2xx
// status counts as success, and decodeTwitterFeed gives an empty list for a body it cannot use.
void finish(const ChainRecordPtr& record, const platform::HttpResponse& response) {
    if (response.networkError) {
        platform::log("Download of the news feed failed: " + response.errorText);
        TWITTER_STATE = TWITTER_STATE_ERROR;
    } else if (response.status < 200 || response.status > 299) {
        platform::log("Download of the news feed failed: status " + std::to_string(response.status));
        TWITTER_STATE = TWITTER_STATE_ERROR;
    } else {
        TWITTER_STATE = TWITTER_STATE_COMPLETE;
        TWITTER_FEED = decodeTwitterFeed(response.body);
        platform::log("News feed: " + std::to_string(TWITTER_FEED.size()) + " posts");
    }
    // Comes last, so that the next step in the chain finds the state and the feed already set.
    CHAIN(record);
}

}  // namespace

// Returns either a url with headers or a problem, not both: each early return leaves url empty,
// and that is what the caller tests.
TwitterRequest twitterFeedRequest(const DeploymentSettings& settings) {
    TwitterRequest request;
    const std::string base = hostBase(settings.twitterApiHost);
    if (base.empty()) {
        request.problem = "no API host is set";
        return request;
    }
    if (settings.twitterBearerToken.empty()) {
        request.problem = "no bearer token is set";
        return request;
    }
    // The token goes into a header line as it is, so a line break in it would split the header.
    if (!isTokenText(settings.twitterBearerToken)) {
        request.problem = "the bearer token setting holds characters a token cannot have";
        return request;
    }
    request.url = base + std::string(TIMELINE_PATH) +
                  "?screen_name=" + percentEncode(settings.twitterAccount) +
                  "&count=" + std::to_string(POST_COUNT) + "&include_rts=1";
    request.headers = {{"Authorization", "Bearer " + settings.twitterBearerToken}};
    return request;
}

std::vector<TwitterPost> decodeTwitterFeed(std::string_view body) {
    std::vector<TwitterPost> posts;
    platform::JsonResult decoded = platform::decodeJson(body);
    if (!decoded.ok) {
        platform::log("News feed: the reply does not decode");
        return posts;
    }
    if (!decoded.value.is_array()) {
        platform::log("News feed: the reply is not a list of posts");
        return posts;
    }
    for (const platform::Json& post : decoded.value) {
        // Entries that are not objects are skipped, so the result can be shorter than the list
        // received.
        if (!post.is_object()) continue;
        posts.push_back({.text = stringMember(post, "text"),
                         .createdAt = stringMember(post, "created_at"),
                         .link = firstLink(post)});
    }
    return posts;
}

// Picks words 1, 2, 3 and 6: "Wed Aug 27 13:08:45 +0000 2008" becomes "Wed Aug 27 2008". A shorter
// text gives the words it has, and empty text gives an empty date.
std::string newsDate(std::string_view createdAt) {
    std::vector<std::string_view> words;
    for (std::size_t start = 0;;) {
        const std::size_t space = createdAt.find(' ', start);
        // Two blanks in a row make an empty word that still counts in the numbering; the loop
        // below leaves it out of the date.
        words.push_back(createdAt.substr(start, space == std::string_view::npos ? space : space - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    std::string date;
    for (std::size_t word : {1u, 2u, 3u, 6u}) {
        if (word > words.size() || words[word - 1].empty()) continue;
        if (!date.empty()) date += ' ';
        date += words[word - 1];
    }
    return date;
}

std::string replaceAmpersands(std::string_view text) {
    static constexpr std::string_view ENTITY = "&amp;";
    std::string out;
    out.reserve(text.size());
    // A single pass that does not look at its own output, so "&amp;lt;" becomes "&lt;" and is not
    // decoded further.
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i, ENTITY.size()) == ENTITY) {
            out += '&';
            i += ENTITY.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace twitter

void DOWNLOAD_TWITTER_FEED(const ChainRecordPtr& record) {
    using namespace twitter;
    platform::log("### DOWNLOAD_TWITTER_FEED");
    // The old posts are dropped before the request is made, so after a failure the feed is empty
    // rather than out of date.
    TWITTER_FEED.clear();
    TWITTER_STATE = TWITTER_STATE_WAITING;

    const TwitterRequest request = twitterFeedRequest(DEPLOYMENT_SETTINGS());
    platform::Http* http = platform::engine().service<platform::Http>();
    if (request.url.empty() || http == nullptr) {
        platform::log("News feed not fetched: " +
                      (http == nullptr ? std::string("no web requests") : request.problem));
        TWITTER_STATE = TWITTER_STATE_ERROR;
        CHAIN(record);
        return;
    }
    // The record is captured by value because the parameter is a reference, which may no longer be
    // valid when the reply arrives.
    http->get(request.url, request.headers,
              [record](const platform::HttpResponse& response) { finish(record, response); });
}
