#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// What a finished request reports. An HTTP error status is not a network error: it arrives with
// networkError false and its status, and the caller decides what it means.
struct HttpResponse {
    bool networkError = false;  // no usable answer: bad address, refused, timed out, TLS, too large
    long status = 0;            // status of the last answer (0 when none arrived)
    std::string body;           // empty on a network error
    std::string errorText;      // why, when networkError is true
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpSettings {
    int connectTimeoutMs = 10'000;
    int stallTimeoutMs = 30'000;  // no byte received for this long
    // From the start of a request to its last byte: a server that trickles bytes slowly enough to
    // keep resetting the stall time-out still ends here.
    int deadlineMs = 60'000;
    std::size_t maxBodyBytes = 16 * 1024 * 1024;  // a longer body is a network error
    int maxRedirects = 5;
};

// GET requests driven by the main loop: poll() advances every transfer without blocking and runs
// the completions of finished ones, so completions arrive on the loop like every other event.
// Only http and https addresses are fetched, with TLS certificates verified. A request that cannot
// start (empty or unparsable address, no host, another scheme) fails at the next poll, never inside
// get() itself.
class Http {
public:
    using RequestId = std::uint64_t;
    // The response is handed over: a completion may move its body out (a large download is then
    // never copied); a completion that takes a const reference works as well.
    using Completion = std::function<void(HttpResponse&&)>;

    explicit Http(HttpSettings settings = {});
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // Settings apply to requests started afterwards.
    void setSettings(const HttpSettings& settings);
    const HttpSettings& settings() const;

    // deadlineMs, when above 0, replaces the settings' deadline for this request (and caps its
    // connect time-out).
    RequestId get(const std::string& url, const HttpHeaders& headers, Completion onComplete,
                  int deadlineMs = 0);
    // The request ends without a completion; unknown or finished ids are ignored.
    void cancel(RequestId id);

    // Never blocks. Completions may start or cancel requests; one started by a completion is
    // delivered by a later poll at the earliest.
    void poll();
    // Sleeps until a transfer has news or maxWaitMs has passed (for loops that idle, and tests).
    void wait(int maxWaitMs);

    // Requests started and not yet delivered.
    std::size_t pendingRequests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
