/*
 * Builds one JSON entry per screen view or event, appends it to a local file and, when an endpoint
 * is set, sends the same fields as a GET query. ANALYTIC and ANALYTIC_EVENT only fill in what
 * differs; record() adds the product and time, then writes before it sends. The names and the
 * endpoint are copied by ANALYTIC_INIT, so a later change to the deployment settings has no effect
 * here until it is called again.
 */
#include "modules/shell/analytics.h"

#include <chrono>

#include "data/appState.h"
#include "data/settings.h"
#include "modules/shell/deploymentSettings.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace {

struct Service {
    bool started = false;
    std::string productName;
    std::string account;
    std::string endpoint;
    bool fileFailureLogged = false;
};

Service& service() {
    return appPart<Service>();
}

std::string percentEncode(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned so that c >> 4 stays within 0 to 15 for bytes above 0x7F. Encoding goes
    // byte by byte: a blank (0x20) becomes %20, and the two UTF-8 bytes of "é" become %C3%A9.
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

// Strings are sent bare, since their JSON form would add quotation marks to the query; a number is
// sent as its JSON text.
std::string queryValue(const platform::Json& value) {
    return value.is_string() ? value.get<std::string>() : platform::encodeJson(value);
}

// Moves a full file aside (replacing the previous one), so the record never grows past twice the
// limit.
void rotateWhenFull(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // A missing file sets ec, so the first write skips the move. The size is tested before the
    // append, so a file can pass the limit by its last entry.
    if (ec || size < ANALYTICS_FILE_LIMIT_BYTES) return;
    std::filesystem::rename(file, analyticsPreviousFilePath(), ec);
    if (ec) platform::log("Analytics: cannot move " + file.string() + " aside: " + ec.message());
}

void record(platform::Json entry) {
    Service& s = service();
    entry["product"] = s.productName;
    entry["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();

    // The local record stays on the device, so it needs no account; only the sender does.
    const std::filesystem::path file = analyticsFilePath();
    rotateWhenFull(file);
    // The append comes first in the condition so that it is tried for every entry; the flag only
    // keeps a lasting failure from filling the log.
    if (!platform::appendToFile(file, platform::encodeJson(entry) + "\n", platform::FileAccess::OwnerOnly) &&
        !s.fileFailureLogged) {
        platform::log("Analytics: cannot write " + file.string());
        s.fileFailureLogged = true;
    }

    if (s.endpoint.empty()) return;
    // Added after the line was written, which keeps the account out of the local file.
    entry["account"] = s.account;
    platform::Engine* engine = platform::Engine::current();
    platform::Http* http = engine ? engine->service<platform::Http>() : nullptr;
    if (http == nullptr) return;
    // An endpoint that already has a query is continued: "stats?v=1" gets "&", plain "stats" gets
    // "?".
    std::string url = s.endpoint + (s.endpoint.find('?') == std::string::npos ? "?" : "&");
    bool first = true;
    for (const auto& [key, value] : entry.items()) {
        if (!first) url += '&';
        first = false;
        url += percentEncode(key) + "=" + percentEncode(queryValue(value));
    }
    // The reply is ignored, so a failed request is not tried again here.
    http->get(url, {}, [](const platform::HttpResponse&) {});
}

}  // namespace

void ANALYTIC_INIT() {
    if (build::AMAZON_BUILD) return;
    const DeploymentSettings& settings = DEPLOYMENT_SETTINGS();
    // Replacing the whole struct also clears fileFailureLogged, so a write failure is logged once
    // more after each start.
    service() = {.started = true,
                 .productName = settings.analyticsProductName,
                 .account = settings.analyticsAccount,
                 .endpoint = settings.analyticsEndpoint};
}

void ANALYTIC(std::string_view screenName) {
    if (build::AMAZON_BUILD || !service().started) return;
    record({{"kind", "screen"}, {"label", build::ANALYTIC_VERSION + " " + std::string(screenName)}});
}

void ANALYTIC_EVENT(std::string_view category, std::string_view action, std::optional<std::string> label,
                    std::optional<double> value) {
    if (build::AMAZON_BUILD || !service().started) return;
    platform::Json entry = {{"kind", "event"},
                            {"category", build::ANALYTIC_VERSION + " " + std::string(category)},
                            {"action", std::string(action)}};
    // A label may be an address the user opened; no user name or password in it is recorded or sent.
    if (label) entry["label"] = platform::textWithoutUserInfo(*label);
    if (value) entry["value"] = *value;
    record(std::move(entry));
}

bool analyticsStarted() {
    return service().started;
}

std::filesystem::path analyticsFilePath() {
    return platform::pathFor(ANALYTICS_FILE_NAME, platform::Folder::Caches);
}

std::filesystem::path analyticsPreviousFilePath() {
    return platform::pathFor(std::string(ANALYTICS_FILE_NAME) + ".1", platform::Folder::Caches);
}
