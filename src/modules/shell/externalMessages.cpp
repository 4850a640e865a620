#include "modules/shell/externalMessages.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include <nlohmann/json.hpp>

#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/nativeControls.h"
#include "modules/shell/preferences.h"
#include "platform/Log.h"
#include "utils/helpers/utils.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<int> digits(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (!isDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

auto asTuple(const platform::LocalDate& d) {
    return std::tie(d.year, d.month, d.day);
}

// The whole text as a number (blanks around it allowed), or nothing.
std::optional<double> parseNumber(std::string_view text) {
    const std::string trimmed = utils::trim(text);
    if (trimmed.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(trimmed.c_str(), &end);
    if (end != trimmed.c_str() + trimmed.size() || errno == ERANGE || !std::isfinite(value))
        return std::nullopt;
    return value;
}

const nlohmann::json* field(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
}

std::optional<std::string> textField(const nlohmann::json& record, const char* key) {
    const nlohmann::json* value = field(record, key);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<double> numberField(const nlohmann::json& record, const char* key) {
    const nlohmann::json* value = field(record, key);
    if (value == nullptr || !value->is_number()) return std::nullopt;
    return value->get<double>();
}

// Longer message texts are cut to this many characters: a message is a short notice, and a very
// long one would only be scrolled past.
constexpr std::size_t MAX_MESSAGE_CHARACTERS = 2000;

// The text cut after maxChars UTF-8 characters (a character's continuation bytes stay with it).
std::string cutToCharacters(const std::string& text, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool leads = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (leads && chars++ == maxChars) return text.substr(0, i);
    }
    return text;
}

void dropped(const std::string& id, const char* why) {
    platform::log("Message " + (id.empty() ? std::string("without ID") : id) + " dropped: " + why);
}

}  // namespace

std::optional<std::string> messageIdKey(const nlohmann::json& id) {
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number_unsigned()) return std::to_string(id.get<std::uint64_t>());
    if (id.is_number_integer()) return std::to_string(id.get<std::int64_t>());
    if (id.is_number_float()) {
        const double value = id.get<double>();
        char text[40];
        for (int precision = 1; precision <= 17; ++precision) {
            std::snprintf(text, sizeof text, "%.*g", precision, value);
            if (std::strtod(text, nullptr) == value) break;
        }
        return std::string(text);
    }
    return std::nullopt;
}

std::optional<platform::LocalDate> parseMessageDate(std::string_view text) {
    if (text.size() < 10) return std::nullopt;
    auto year = digits(text, 0, 4);
    auto month = digits(text, 5, 2);
    auto day = digits(text, 8, 2);
    if (!year || !month || !day) return std::nullopt;
    return platform::LocalDate{*year, *month, *day};
}

bool versionMatches(const nlohmann::json& version, int internalVersion) {
    const double internal = internalVersion;
    if (version.is_number()) return version.get<double>() == internal;
    if (!version.is_string()) return false;
    const std::string text = version.get<std::string>();
    if (text.empty()) return true;
    const std::optional<double> n = parseNumber(std::string_view(text).substr(1));
    if (!n) return false;
    switch (text.front()) {
        case '>':
            return *n < internal;
        case '<':
            return internal < *n;
        case '=':
            return internal == *n;
        case '!':
            return internal != *n;
        default:
            return false;
    }
}

bool platformMatches(std::string_view platform, const MessageContext& context) {
    if (platform == "all" || platform == "paid") return true;
    if (platform == "ios" || platform == "iospaid") return context.isIOS && !context.amazonBuild;
    if (platform == "android" || platform == "androidpaid") return context.isAndroid && !context.amazonBuild;
    if (platform == "kindle" || platform == "kindlepaid") return context.amazonBuild;
    return false;  // the free builds and unknown values
}

std::vector<ExternalMessage> selectCandidateMessages(const nlohmann::json& messages,
                                                     const MessageContext& context) {
    std::vector<ExternalMessage> candidates;
    if (!messages.is_array()) return candidates;
    const auto today = asTuple(context.today);
    for (const nlohmann::json& record : messages) {
        if (!record.is_object()) {
            dropped("", "not a record");
            continue;
        }
        const nlohmann::json* idValue = field(record, "ID");
        const std::optional<std::string> id = idValue ? messageIdKey(*idValue) : std::nullopt;
        if (!id) {
            dropped("", "its ID is neither a text nor a number");
            continue;
        }
        const auto start = parseMessageDate(textField(record, "START").value_or(""));
        const auto end = parseMessageDate(textField(record, "END").value_or(""));
        const nlohmann::json* version = field(record, "VERSION");
        const auto platform = textField(record, "PLATFORM");
        const auto type = textField(record, "TYPE");
        const auto text = textField(record, "TXT");
        const auto delay = numberField(record, "DELAY");
        const auto repeat = numberField(record, "REPEAT");
        const auto chance = numberField(record, "CHANCE");
        if (!start || !end || version == nullptr || !platform || !type || !text || !delay || !repeat ||
            !chance) {
            dropped(*id, "a field is missing or of the wrong type");
            continue;
        }
        if (!(asTuple(*end) > today) || asTuple(*start) > today) continue;
        if (!versionMatches(*version, context.internalVersion)) continue;
        if (!platformMatches(*platform, context)) continue;
        if (*type != "yesno" && *type != "ok") continue;
        std::string shown = cutToCharacters(*text, MAX_MESSAGE_CHARACTERS);
        if (shown.size() < text->size()) {
            platform::log("Message " + *id + " text cut to " + std::to_string(MAX_MESSAGE_CHARACTERS) +
                          " characters");
        }
        candidates.push_back({
            .id = *id,
            .type = *type,
            .text = std::move(shown),
            .link = textField(record, "LINK").value_or(""),
            .delay = *delay,
            .repeat = *repeat,
            .chance = *chance,
        });
    }
    return candidates;
}

const ExternalMessage* pickMessage(const std::vector<ExternalMessage>& candidates, int titleViews,
                                   const std::map<std::string, int>& showCounts,
                                   const std::function<int()>& percent) {
    for (const ExternalMessage& message : candidates) {
        if (!(titleViews > message.delay)) continue;
        auto it = showCounts.find(message.id);
        const int shown = it == showCounts.end() ? 0 : it->second;
        if (!(shown < message.repeat)) continue;
        if (percent() < message.chance) return &message;
    }
    return nullptr;
}

MessageContext currentMessageContext() {
    return {
        .today = platform::localDate(),
        .internalVersion = build::INTERNAL_VERSION,
        .isIOS = platform_flags::IS_IOS,
        .isAndroid = platform_flags::IS_ANDROID,
        .amazonBuild = build::AMAZON_BUILD,
    };
}

void EXTRACT_EXTERNAL_MESSAGE_ALERTS(const nlohmann::json& messages) {
    EXTERNAL_MESSAGE_CANDIDATES = selectCandidateMessages(messages, currentMessageContext());
}

void DISPLAY_EXTERNAL_MESSAGE_ALERT() {
    const ExternalMessage* message = pickMessage(EXTERNAL_MESSAGE_CANDIDATES, APP_LOCAL_DATA.titleViews,
                                                 APP_LOCAL_DATA.messageIDs, [] { return utils::percent(); });
    if (message == nullptr) return;
    int& shown = APP_LOCAL_DATA.messageIDs[message->id];
    shown = countUp(shown);
    STORE_LOCAL_APP_DATA();
    ANALYTIC_EVENT("MESSAGES", "SHOW", "MSG " + message->id);

    if (message->type == "yesno") {
        showNativeAlert(build::TITLE, message->text, {"Yes", "No"}, [link = message->link](int button) {
            if (button == 1) openInBrowser(link);
        });
    } else {
        showNativeAlert(build::TITLE, message->text, {"Ok"});
    }
}
