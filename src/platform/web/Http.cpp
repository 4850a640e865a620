// Web requests in a browser page, on Emscripten's Fetch API (an XMLHttpRequest per request).
//
// What the browser decides and this class cannot: a request to another origin than the page's only
// succeeds when that server answers with CORS headers (Access-Control-Allow-Origin); without them
// it arrives here as a network error. Redirects are followed by the browser (up to its own limit,
// not maxRedirects); certificates are checked by the browser; headers the browser keeps for itself
// (User-Agent, Accept-Encoding, ...) are left to it. There is no separate connect time-out: a request
// that receives nothing for the stall time-out, from its start on, ends as stalled. The deadline,
// the stall time-out and the size cap are checked on every poll(); a body whose announced or received
// length passes the cap ends the request at the next poll.
#include "platform/Http.h"
#include "platform/HttpCompletions.h"
#include "platform/Log.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <map>

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

bool startsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Why an address cannot be fetched, or "" when it can. The browser would throw on an address it
// cannot parse, so anything doubtful is refused here.
std::string addressProblem(const std::string& url) {
    if (url.empty()) return "No address given";
    std::size_t rest = 0;
    if (startsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (startsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        if (url.find("://") == std::string::npos) return "Invalid address: " + addressWithoutUserInfo(url);
        return "Only http and https addresses are fetched: " + addressWithoutUserInfo(url);
    }
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return "Invalid address: " + addressWithoutUserInfo(url);
    }
    const std::size_t end = url.find_first_of("/?#", rest);
    std::string authority = url.substr(rest, end == std::string::npos ? std::string::npos : end - rest);
    if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host = authority;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string::npos) return "Invalid address: " + addressWithoutUserInfo(url);
        host = authority.substr(0, close + 1);
        authority.erase(0, close + 1);
        if (!authority.empty() && authority.front() != ':')
            return "Invalid address: " + addressWithoutUserInfo(url);
    } else if (const auto colon = authority.find(':'); colon != std::string::npos) {
        host = authority.substr(0, colon);
        authority.erase(0, colon);
    } else {
        authority.clear();
    }
    if (!authority.empty()) {  // ":port"
        const std::string port = authority.substr(1);
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }) ||
            std::stoi(port) > 65535)
            return "Invalid address: " + addressWithoutUserInfo(url);
    }
    if (host.empty()) return "No host in address: " + addressWithoutUserInfo(url);
    return {};
}

bool hasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// Ends the browser's request without a callback, so the fetch can be freed while in flight
// (freeing alone would leave the request running and calling back into freed memory).
void abortAndClose(emscripten_fetch_t* fetch) {
    EM_ASM(
        {
            var xhr = Fetch.xhrs[$0 - 1];
            if (xhr) xhr.abort();
        },
        fetch->id);
    emscripten_fetch_close(fetch);
}

// The bytes of the finished request's reply, straight from the browser's buffer into the body: the
// fetch is not asked to load them into memory itself, which would hold a second copy until it is
// closed.
std::size_t replyLength(emscripten_fetch_t* fetch) {
    return static_cast<std::size_t>(EM_ASM_INT(
        {
            var xhr = Fetch.xhrs[$0 - 1];
            return xhr && xhr.response ? xhr.response.byteLength : 0;
        },
        fetch->id));
}

void takeReply(emscripten_fetch_t* fetch, std::string& body) {
    body.resize(replyLength(fetch));
    if (body.empty()) return;
    EM_ASM({ HEAPU8.set(new Uint8Array(Fetch.xhrs[$0 - 1].response), $1); }, fetch->id, body.data());
}

}  // namespace

struct Http::Impl {
    struct Transfer {
        RequestId id = 0;
        emscripten_fetch_t* fetch = nullptr;
        Completion onComplete;
        std::size_t maxBodyBytes = 0;
        bool done = false;
        bool closing = false;
        bool tooLarge = false;
        HttpResponse response;
        SteadyClock::time_point lastActivity;
        std::chrono::milliseconds stallTimeout{0};
        SteadyClock::time_point deadline;
        int deadlineMs = 0;

        ~Transfer() {
            if (fetch != nullptr) {
                closing = true;
                abortAndClose(fetch);
            }
        }
    };

    HttpSettings settings;
    std::map<RequestId, std::unique_ptr<Transfer>> active;
    HttpCompletions completions;
    RequestId nextId = 1;

    static void onSuccess(emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        if (t == nullptr || t->closing) return;
        t->response.status = fetch->status;
        if (replyLength(fetch) > t->maxBodyBytes) {
            t->tooLarge = true;
        } else {
            takeReply(fetch, t->response.body);
        }
        finish(t, fetch);
    }

    static void onError(emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        if (t == nullptr || t->closing) return;
        if (fetch->status == 0) {
            // No answer at all: refused, unreachable, a CORS refusal or the browser's time-out.
            t->response.networkError = true;
            t->response.errorText =
                "Request failed: " + addressWithoutUserInfo(fetch->url != nullptr ? fetch->url : "");
        } else if (replyLength(fetch) > t->maxBodyBytes) {
            t->tooLarge = true;
        } else {
            // An HTTP error status with its page: the caller decides what it means.
            t->response.status = fetch->status;
            takeReply(fetch, t->response.body);
        }
        finish(t, fetch);
    }

    static void onProgress(emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        if (t == nullptr || t->closing) return;
        t->lastActivity = SteadyClock::now();
        if (fetch->totalBytes > t->maxBodyBytes || fetch->dataOffset > t->maxBodyBytes) t->tooLarge = true;
    }

    static void finish(Transfer* t, emscripten_fetch_t* fetch) {
        t->done = true;
        t->fetch = nullptr;
        t->closing = true;
        emscripten_fetch_close(fetch);
    }

    void fail(RequestId id, Completion onComplete, std::string why) {
        completions.fail(id, std::move(onComplete), std::move(why));
    }

    // Moves finished transfers to the delivery queue and ends those too large, overdue or stalled.
    void collect() {
        const auto now = SteadyClock::now();
        std::vector<RequestId> ended;
        for (auto& [id, t] : active) {
            if (t->tooLarge) {
                fail(id, std::move(t->onComplete),
                     "Response body larger than " + std::to_string(t->maxBodyBytes) + " bytes");
            } else if (t->done) {
                completions.add(id, std::move(t->response), std::move(t->onComplete));
            } else if (now >= t->deadline) {
                fail(id, std::move(t->onComplete),
                     "No complete answer within " + std::to_string(t->deadlineMs) + " ms");
            } else if (now - t->lastActivity >= t->stallTimeout) {
                fail(id, std::move(t->onComplete),
                     "No data received for " + std::to_string(t->stallTimeout.count()) + " ms");
            } else {
                continue;
            }
            ended.push_back(id);
        }
        for (RequestId id : ended) active.erase(id);
    }
};

Http::Http(HttpSettings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = settings;
}

Http::~Http() = default;

void Http::setSettings(const HttpSettings& settings) {
    impl_->settings = settings;
}

const HttpSettings& Http::settings() const {
    return impl_->settings;
}

Http::RequestId Http::get(const std::string& url, const HttpHeaders& headers, Completion onComplete,
                          int deadlineMs) {
    Impl& d = *impl_;
    const RequestId id = d.nextId++;
    if (std::string problem = addressProblem(url); !problem.empty()) {
        d.fail(id, std::move(onComplete), std::move(problem));
        return id;
    }
    std::vector<std::string> headerTexts;
    for (const auto& [name, value] : headers) {
        // A line break would let a value smuggle further headers into the request.
        if (name.empty() || hasLineBreak(name) || hasLineBreak(value) ||
            name.find(':') != std::string::npos) {
            d.fail(id, std::move(onComplete), "Invalid request header: " + name);
            return id;
        }
        headerTexts.push_back(name);
        headerTexts.push_back(value);
    }
    std::vector<const char*> headerPointers;
    for (const std::string& text : headerTexts) headerPointers.push_back(text.c_str());
    headerPointers.push_back(nullptr);

    auto t = std::make_unique<Impl::Transfer>();
    t->id = id;
    t->onComplete = std::move(onComplete);
    t->maxBodyBytes = d.settings.maxBodyBytes;
    t->stallTimeout = std::chrono::milliseconds(std::max(d.settings.stallTimeoutMs, 1));
    t->deadlineMs = std::max(deadlineMs > 0 ? deadlineMs : d.settings.deadlineMs, 1);
    t->lastActivity = SteadyClock::now();
    t->deadline = t->lastActivity + std::chrono::milliseconds(t->deadlineMs);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = 0;  // the reply stays in the browser until onSuccess takes it (takeReply)
    attr.requestHeaders = headerPointers.size() > 1 ? headerPointers.data() : nullptr;
    attr.onsuccess = &Impl::onSuccess;
    attr.onerror = &Impl::onError;
    attr.onprogress = &Impl::onProgress;
    attr.userData = t.get();
    // The browser's own time-out backs up the deadline checked on each poll.
    attr.timeoutMSecs = static_cast<unsigned long>(t->deadlineMs) + 1000;
    Impl::Transfer* raw = t.get();
    d.active.emplace(id, std::move(t));
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    // A fetch that failed at once has already called back and been closed.
    if (!raw->done) raw->fetch = fetch;
    return id;
}

void Http::cancel(RequestId id) {
    Impl& d = *impl_;
    d.active.erase(id);
    d.completions.cancel(id);
}

void Http::poll() {
    Impl& d = *impl_;
    if (d.completions.delivering()) return;
    d.collect();
    d.completions.deliver();
}

void Http::wait(int) {
    // A page cannot block: replies arrive from the browser's event loop between frames.
}

std::size_t Http::pendingRequests() const {
    return impl_->active.size() + impl_->completions.size();
}

}  // namespace platform
