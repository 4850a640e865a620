#pragma once

// The short messages of the app-data file: which of them may show in this run (dates, app version,
// platform, type) and which one to show at a title-screen visit (delay, repeat count, chance).

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/SystemInfo.h"

struct ExternalMessage {
    std::string id;    // the ID as a key of LocalAppData::messageIDs (messageIdKey)
    std::string type;  // "yesno" or "ok"
    std::string text;
    std::string link;
    double delay = 0;   // shows only once the title screen was shown more often than this
    double repeat = 0;  // most showings to one user
    double chance = 0;  // percent
};

// What the conditions are matched against.
struct MessageContext {
    platform::LocalDate today;
    int internalVersion = 0;
    bool isIOS = false;
    bool isAndroid = false;
    bool amazonBuild = false;
};

// The key under which a message's show count is stored. A text ID is its own key and a number is
// written as the shortest decimal that reads back as the same number ("7", "2.5"), so a count is
// found again after a store and a reload; a number and the text of its digits name the same
// message. Other JSON types are no ID.
std::optional<std::string> messageIdKey(const nlohmann::json& id);

// Year from characters 1 to 4, month from 6 and 7, day from 9 and 10 (any separators); nothing for
// a text that is too short or has no digits there.
std::optional<platform::LocalDate> parseMessageDate(std::string_view text);

// A number matches when equal; "" always; ">n", "<n", "=n", "!n" compare; anything else never.
bool versionMatches(const nlohmann::json& version, int internalVersion);

bool platformMatches(std::string_view platform, const MessageContext& context);

// The records that pass the date, version, platform and type conditions, in file order. A record
// that is not an object, or lacks a field the selection needs, is dropped.
std::vector<ExternalMessage> selectCandidateMessages(const nlohmann::json& messages,
                                                     const MessageContext& context);

// The first candidate that is due (titleViews above its delay, shown fewer than repeat times) and
// wins its draw (percent() below its chance); one draw per due candidate. Null when none does.
const ExternalMessage* pickMessage(const std::vector<ExternalMessage>& candidates, int titleViews,
                                   const std::map<std::string, int>& showCounts,
                                   const std::function<int()>& percent);

// The context of this build, platform and today's date.
MessageContext currentMessageContext();

// Builds EXTERNAL_MESSAGE_CANDIDATES from the app-data file's "Messages" list.
void EXTRACT_EXTERNAL_MESSAGE_ALERTS(const nlohmann::json& messages);

// Shows at most one candidate: counts and stores the showing, logs the analytics event and opens
// the alert ("Yes" of a "yesno" message opens its link in the browser).
void DISPLAY_EXTERNAL_MESSAGE_ALERT();
