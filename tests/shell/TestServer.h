#pragma once

// An in-process web server on 127.0.0.1 standing in for our server. Each path answers with
// a status, a body and an optional delay (or a body that trickles in for ever); every request is recorded
// with the real time it arrived and was answered, and with how many requests were in flight at once.

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0;
        int trickleMs = 0;  // above 0: the body never ends, one byte arrives every trickleMs
    };
    struct Request {
        std::string path;
        std::string query;
        std::map<std::string, std::string> headers;
        std::string target;  // the path and query as sent, in their order
    };

    TestServer() {
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestServer() {
        server_.stop();
        thread_.join();
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Paths without a reply answer 404.
    void reply(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }

    std::vector<Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const Request& r : requests()) out.push_back(r.path);
        return out;
    }
    int mostAtOnce() const {
        std::lock_guard lock(mutex_);
        return mostAtOnce_;
    }

private:
    void answer(const httplib::Request& req, httplib::Response& res) {
        Reply reply{404, "<html><body>Not Found</body></html>", 0};
        {
            std::lock_guard lock(mutex_);
            Request r{req.path, {}, {}, req.target};
            for (const auto& [key, value] : req.params)
                r.query += (r.query.empty() ? "" : "&") + key + "=" + value;
            for (const auto& [key, value] : req.headers) r.headers[key] = value;
            requests_.push_back(std::move(r));
            mostAtOnce_ = std::max(mostAtOnce_, ++inFlight_);
            if (auto it = replies_.find(req.path); it != replies_.end()) reply = it->second;
        }
        if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
        res.status = reply.status;
        if (reply.trickleMs > 0) {
            // Not a type the server compresses, which would hold the bytes back.
            res.set_chunked_content_provider("application/octet-stream",
                                             [ms = reply.trickleMs](std::size_t, httplib::DataSink& sink) {
                                                 std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                                                 return sink.write("{", 1);
                                             });
        } else {
            res.set_content(reply.body, "application/json");
        }
        std::lock_guard lock(mutex_);
        --inFlight_;
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<Request> requests_;
    int inFlight_ = 0;
    int mostAtOnce_ = 0;
};
