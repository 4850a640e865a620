#pragma once

#include <deque>
#include <set>
#include <string>
#include <utility>

#include "platform/Http.h"

namespace platform {

// The replies of finished requests, waiting for Http::poll to hand them to their completions; the
// desktop's and the browser's Http share it. A cancelled request's reply is never delivered, also
// when a completion cancels it while the batch that holds it is being delivered.
class HttpCompletions {
public:
    using RequestId = Http::RequestId;
    using Completion = Http::Completion;

    void add(RequestId id, HttpResponse response, Completion onComplete) {
        finished_.push_back({id, std::move(response), std::move(onComplete)});
    }
    void fail(RequestId id, Completion onComplete, std::string why) {
        HttpResponse response;
        response.networkError = true;
        response.errorText = std::move(why);
        add(id, std::move(response), std::move(onComplete));
    }
    void cancel(RequestId id) {
        std::erase_if(finished_, [id](const Finished& f) { return f.id == id; });
        if (delivering_) cancelledWhileDelivering_.insert(id);
    }

    bool delivering() const { return delivering_; }
    bool empty() const { return finished_.empty(); }
    std::size_t size() const { return finished_.size(); }

    // Delivers what had finished before the call began: a completion that starts a failing request
    // again and again cannot keep this from returning. Does nothing when called from a completion.
    void deliver() {
        if (delivering_) return;
        std::deque<Finished> batch = std::move(finished_);
        finished_.clear();
        delivering_ = true;
        struct DeliveryEnd {
            HttpCompletions& c;
            ~DeliveryEnd() {
                c.delivering_ = false;
                c.cancelledWhileDelivering_.clear();
            }
        } end{*this};
        for (Finished& f : batch) {
            if (cancelledWhileDelivering_.contains(f.id)) continue;
            if (f.onComplete) f.onComplete(std::move(f.response));
            f.response = {};  // what the completion left of the body goes now, not after the batch
        }
    }

private:
    struct Finished {
        RequestId id = 0;
        HttpResponse response;
        Completion onComplete;
    };
    std::deque<Finished> finished_;
    bool delivering_ = false;
    std::set<RequestId> cancelledWhileDelivering_;
};

}  // namespace platform
