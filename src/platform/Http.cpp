/*
 * Runs HTTP GET requests side by side on one curl multi handle, driven by the caller's own loop.
 * get() checks a request, hands it to curl and returns an id. poll() then moves data, turns
 * finished or overdue transfers into responses and delivers them; wait() only sleeps until there
 * may be something for poll() to do. A request lives first in active and then in completions,
 * where those refused by get() go directly, so callers learn of a failure the same way as of an
 * answer.
 */
#include "platform/Http.h"
#include "platform/HttpCompletions.h"
#include "platform/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr const char* USER_AGENT = "Strumora/1.0";

void initialiseCurlOnce() {
    // One flag for the whole process: the global set-up must come before other curl calls and is
    // shared by every Http object.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Why an address cannot be fetched, or "" when it can.
std::string addressProblem(const std::string& url) {
    if (url.empty()) return "No address given";
    // curl reads "http:///path" as the host "path"; here it is what an address with an empty host
    // setting looks like, so it is refused.
    if (const auto slashes = url.find("://"); slashes != std::string::npos) {
        if (slashes + 3 >= url.size() || url[slashes + 3] == '/')
            return "No host in address: " + addressWithoutUserInfo(url);
    }
    CURLU* parsed = curl_url();
    if (parsed == nullptr) return "Out of memory";
    std::string problem;
    // No flag asks curl to assume a scheme, so an address without one fails here.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        problem = "Invalid address: " + addressWithoutUserInfo(url);
    } else {
        char* scheme = nullptr;
        char* host = nullptr;
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(parsed, CURLUPART_HOST, &host, 0);
        const std::string schemeText = scheme != nullptr ? scheme : "";
        if (schemeText != "http" && schemeText != "https") {
            problem = "Only http and https addresses are fetched: " + addressWithoutUserInfo(url);
        } else if (host == nullptr || host[0] == '\0') {
            problem = "No host in address: " + addressWithoutUserInfo(url);
        }
        // These strings were allocated by curl and need its own free function; either may still be
        // null, which it accepts.
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(parsed);
    return problem;
}

bool hasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

struct Http::Impl {
    // The state of one request. curl keeps raw pointers to it for its callbacks, error text and
    // private data, so it is held by unique_ptr and must not move or die while its handle is in
    // use.
    struct Transfer {
        RequestId id = 0;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        Completion onComplete;
        std::string body;
        std::size_t maxBodyBytes = 0;
        bool tooLarge = false;
        // Renewed by every piece of header or body, unlike deadline, which is fixed when the
        // request starts.
        SteadyClock::time_point lastActivity;
        std::chrono::milliseconds stallTimeout{0};
        SteadyClock::time_point deadline;
        int deadlineMs = 0;
        int connectTimeoutMs = 0;
        char errorBuffer[CURL_ERROR_SIZE] = {};

        ~Transfer() {
            // The handle goes first because curl does not copy the header list it was given. The
            // handle must already be out of the multi handle by now.
            if (easy != nullptr) curl_easy_cleanup(easy);
            curl_slist_free_all(headers);
        }
    };

    HttpSettings settings;
    CURLM* multi = nullptr;
    std::map<RequestId, std::unique_ptr<Transfer>> active;
    HttpCompletions completions;
    RequestId nextId = 1;

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        transfer->lastActivity = SteadyClock::now();
        // Checked before appending, so body never exceeds the limit: with 900 bytes held and a
        // limit of 1000, a piece of 200 is refused. The flag lets complete() give the real reason,
        // since curl itself reports just a write error.
        if (transfer->body.size() + bytes > transfer->maxBodyBytes) {
            transfer->tooLarge = true;
            return 0;  // makes curl abort the transfer
        }
        if (transfer->body.empty()) {
            // The announced length (of the bytes on the wire: a compressed body grows past it) is
            // taken at once, so a long body is not copied again and again as it grows.
            curl_off_t announced = -1;
            if (curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) ==
                    CURLE_OK &&
                announced > 0 && static_cast<std::size_t>(announced) <= transfer->maxBodyBytes)
                transfer->body.reserve(static_cast<std::size_t>(announced));
        }
        transfer->body.append(data, bytes);
        return bytes;
    }

    static std::size_t onHeader(char*, std::size_t size, std::size_t count, void* user) {
        static_cast<Transfer*>(user)->lastActivity = SteadyClock::now();
        // curl aborts the transfer if the returned count differs from what it passed in.
        return size * count;
    }

    void fail(RequestId id, Completion onComplete, std::string why) {
        completions.fail(id, std::move(onComplete), std::move(why));
    }

    // Takes a transfer away from both active and curl and gives its ownership to the caller, who
    // can then destroy it. An unknown id yields null, which cancel() relies on.
    std::unique_ptr<Transfer> detach(RequestId id) {
        auto it = active.find(id);
        if (it == active.end()) return nullptr;
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        active.erase(it);
        curl_multi_remove_handle(multi, transfer->easy);
        return transfer;
    }

    void complete(Transfer& transfer, CURLcode result) {
        HttpResponse response;
        // Read before the outcome is judged, so a transfer that breaks off after its headers still
        // carries the status.
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
        // Tested first, as a body refused by onBody also arrives with an error result. The curl
        // code covers a body whose announced length was already over the limit.
        if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            response.networkError = true;
            response.errorText =
                "Response body larger than " + std::to_string(transfer.maxBodyBytes) + " bytes";
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            // No total time-out is set in curl (deadlines and stalls are caught by
            // endOverdueTransfers), so curl's time-out can only be the connect time-out.
            response.networkError = true;
            response.errorText =
                "Could not connect within " + std::to_string(transfer.connectTimeoutMs) + " ms";
        } else if (result != CURLE_OK) {
            response.networkError = true;
            response.errorText =
                transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(result);
        } else {
            // Any HTTP status ends up here, 404 included: only a failed transfer counts as a
            // network error.
            response.body = std::move(transfer.body);
        }
        completions.add(transfer.id, std::move(response), std::move(transfer.onComplete));
    }

    void collectFinishedTransfers() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
            // Copied before detach(), because removing the handle from the multi handle
            // invalidates the message.
            const CURLcode result = message->data.result;
            if (raw == nullptr) continue;
            if (std::unique_ptr<Transfer> transfer = detach(raw->id)) complete(*transfer, result);
        }
    }

    // Ends transfers past their deadline or stalled for their stall time-out.
    void endOverdueTransfers() {
        const auto now = SteadyClock::now();
        // Collected first and ended afterwards: detach() erases from active, which would break the
        // loop over it. poll() calls this after collecting finished transfers, so an answer that
        // is already complete is not reported as late.
        std::vector<std::pair<RequestId, std::string>> overdue;
        for (const auto& [id, transfer] : active) {
            if (now >= transfer->deadline) {
                overdue.emplace_back(
                    id, "No complete answer within " + std::to_string(transfer->deadlineMs) + " ms");
            } else if (now - transfer->lastActivity >= transfer->stallTimeout) {
                overdue.emplace_back(
                    id, "No data received for " + std::to_string(transfer->stallTimeout.count()) + " ms");
            }
        }
        for (auto& [id, why] : overdue) {
            std::unique_ptr<Transfer> transfer = detach(id);
            fail(id, std::move(transfer->onComplete), std::move(why));
        }
    }

    // Time until the earliest stall or deadline, so that wait() wakes up for it.
    long msUntilNextTimeOut() const {
        // Stays -1 when nothing is active, which wait() reads as no limit of its own. A time
        // already past counts as 0.
        long soonest = -1;
        const auto now = SteadyClock::now();
        for (const auto& [id, transfer] : active) {
            const auto due = std::min(transfer->lastActivity + transfer->stallTimeout, transfer->deadline);
            const long left =
                std::max<long>(std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count(), 0);
            if (soonest < 0 || left < soonest) soonest = left;
        }
        return soonest;
    }
};

Http::Http(HttpSettings settings) : impl_(std::make_unique<Impl>()) {
    // Must precede curl_multi_init() below.
    initialiseCurlOnce();
    impl_->settings = settings;
    impl_->multi = curl_multi_init();
}

Http::~Http() {
    // Each easy handle leaves the multi handle before its Transfer cleans it up, and the multi
    // handle goes last. The completions of these transfers are not called.
    for (auto& [id, transfer] : impl_->active) curl_multi_remove_handle(impl_->multi, transfer->easy);
    impl_->active.clear();
    curl_multi_cleanup(impl_->multi);
}

void Http::setSettings(const HttpSettings& settings) {
    // Affects later requests only: get() copies the limits it needs into each transfer or its curl
    // handle.
    impl_->settings = settings;
}

const HttpSettings& Http::settings() const {
    return impl_->settings;
}

Http::RequestId Http::get(const std::string& url, const HttpHeaders& headers, Completion onComplete,
                          int deadlineMs) {
    Impl& d = *impl_;
    // Taken before any check, so a refused request has an id too, under which its failure is
    // reported.
    const RequestId id = d.nextId++;
    if (std::string problem = addressProblem(url); !problem.empty()) {
        d.fail(id, std::move(onComplete), std::move(problem));
        return id;
    }
    auto transfer = std::make_unique<Impl::Transfer>();
    transfer->id = id;
    transfer->onComplete = std::move(onComplete);
    transfer->maxBodyBytes = d.settings.maxBodyBytes;
    transfer->stallTimeout = std::chrono::milliseconds(std::max(d.settings.stallTimeoutMs, 1));
    // A positive argument overrides the setting; the floor of 1 keeps the deadline after the
    // start. The connect time-out is then cut to fit: 10000 ms with a deadline of 3000 becomes
    // 3000.
    transfer->deadlineMs = std::max(deadlineMs > 0 ? deadlineMs : d.settings.deadlineMs, 1);
    transfer->connectTimeoutMs = std::min(d.settings.connectTimeoutMs, transfer->deadlineMs);
    transfer->lastActivity = SteadyClock::now();
    transfer->deadline = transfer->lastActivity + std::chrono::milliseconds(transfer->deadlineMs);
    for (const auto& [name, value] : headers) {
        // A line break would let a value smuggle further headers into the request.
        if (name.empty() || hasLineBreak(name) || hasLineBreak(value) ||
            name.find(':') != std::string::npos) {
            d.fail(id, std::move(transfer->onComplete), "Invalid request header: " + name);
            return id;
        }
        // curl sends "Name;" as a header with an empty value, whereas "Name:" with nothing after
        // it would suppress the header.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    transfer->easy = curl_easy_init();
    if (transfer->easy == nullptr) {
        d.fail(id, std::move(transfer->onComplete), "Out of memory");
        return id;
    }
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // addressProblem() sees just the first address, so redirects need their own limit to these two
    // schemes.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(d.settings.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for time-outs, which would disturb other threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(transfer->connectTimeoutMs));
    // Lets curl refuse a body by its announced length before it is received; onBody enforces the
    // limit on what really arrives.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(d.settings.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, USER_AGENT);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    // On failure the transfer is still owned here, so returning frees its handle and headers.
    if (curl_multi_add_handle(d.multi, easy) != CURLM_OK) {
        d.fail(id, std::move(transfer->onComplete), "Cannot start request");
        return id;
    }
    // Moving the unique_ptr leaves the Transfer at its address, so the pointers given to curl
    // above stay valid. The next poll() drives the transfer, but its deadline is already running.
    d.active.emplace(id, std::move(transfer));
    return id;
}

void Http::cancel(RequestId id) {
    Impl& d = *impl_;
    // The request may be in flight or finished but undelivered, so both places are cleared. The
    // returned transfer is destroyed at once, without its completion being called.
    d.detach(id);
    d.completions.cancel(id);
}

void Http::poll() {
    Impl& d = *impl_;
    // A completion may itself call poll(); returning here keeps delivery from being entered again.
    if (d.completions.delivering()) return;
    if (!d.active.empty()) {
        int running = 0;
        curl_multi_perform(d.multi, &running);
        d.collectFinishedTransfers();
        d.endOverdueTransfers();
    }
    // Outside the check for active transfers, since requests refused by get() can be waiting with
    // none running.
    d.completions.deliver();
}

void Http::wait(int maxWaitMs) {
    Impl& d = *impl_;
    // An undelivered result needs poll() now, so there is no reason to sleep.
    if (!d.completions.empty() || maxWaitMs <= 0) return;
    long timeout = maxWaitMs;
    // The time left was rounded down to whole milliseconds: 12.7 ms gives 12, and sleeping 13
    // wakes after the time-out rather than just before it, when poll() would find nothing overdue.
    if (const long due = d.msUntilNextTimeOut(); due >= 0) timeout = std::min(timeout, due + 1);
    // Unlike curl_multi_wait(), this sleeps for the given time even when curl has no sockets to
    // watch, so a loop around it does not spin.
    curl_multi_poll(d.multi, nullptr, 0, static_cast<int>(timeout), nullptr);
}

std::size_t Http::pendingRequests() const {
    // Finished requests count until their completions are delivered.
    return impl_->active.size() + impl_->completions.size();
}

}  // namespace platform
