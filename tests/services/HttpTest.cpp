#include "platform/Http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "platform/Files.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Polls as the main loop would until the request completes; a test that would hang fails instead.
HttpResponse fetch(Http& http, const std::string& url, const HttpHeaders& headers = {}) {
    std::optional<HttpResponse> response;
    http.get(url, headers, [&](const HttpResponse& r) { response = r; });
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!response && std::chrono::steady_clock::now() < deadline) {
        http.poll();
        if (!response) http.wait(20);
    }
    EXPECT_TRUE(response.has_value()) << "no completion for " << url;
    return response.value_or(HttpResponse{});
}

// A listening socket on 127.0.0.1 that the test controls directly.
class RawSocket {
public:
    explicit RawSocket(int backlog) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (backlog >= 0) ::listen(fd_, backlog);
    }
    ~RawSocket() {
        for (int client : clients_) ::close(client);
        if (fd_ >= 0) ::close(fd_);
    }
    int port() const { return port_; }

    // Connects without ever being accepted until the accept queue is full; the kernel then drops
    // further connection attempts, so they hang in the connect phase.
    void fillAcceptQueue() {
        for (int i = 0; i < 3; ++i) {
            const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<std::uint16_t>(port_));
            ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
            clients_.push_back(client);
        }
        std::this_thread::sleep_for(100ms);
    }

private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> clients_;
};

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Get("/hello", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("token=" + request.get_header_value("X-Token") +
                                     " accept=" + request.get_header_value("Accept"),
                                 "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("<html>not here</html>", "text/html");
        });
        server.Get(R"(/hops/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            const int left = std::stoi(request.matches[1]);
            if (left == 0) {
                response.set_content("arrived", "text/plain");
            } else {
                response.set_redirect("/hops/" + std::to_string(left - 1));
            }
        });
        server.Get(R"(/sized/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::string(std::stoul(request.matches[1]), 'a'),
                                 "application/octet-stream");
        });
        server.Get(R"(/streamed/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            const std::size_t total = std::stoul(request.matches[1]);
            response.set_chunked_content_provider(
                "application/octet-stream", [total](std::size_t offset, httplib::DataSink& sink) {
                    if (offset >= total) {
                        sink.done();
                        return true;
                    }
                    const std::string piece(std::min<std::size_t>(total - offset, 4096), 'b');
                    return sink.write(piece.data(), piece.size());
                });
        });
        // One byte every 100 ms for ever: never a stall, never an end (not a type the server
        // compresses, which would hold the bytes back).
        server.Get("/trickle", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/octet-stream",
                                                  [](std::size_t, httplib::DataSink& sink) {
                                                      std::this_thread::sleep_for(100ms);
                                                      return sink.write("x", 1);
                                                  });
        });
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }
    void TearDown() override {
        server.stop();
        thread.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
};

}  // namespace

TEST_F(HttpTest, GetSendsTheHeadersAndCompletesWithTheBody) {
    Http http;
    HttpResponse response =
        fetch(http, url("/hello"), {{"X-Token", "abc 123"}, {"Accept", "application/json"}});
    EXPECT_FALSE(response.networkError) << response.errorText;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "token=abc 123 accept=application/json");
    EXPECT_EQ(http.pendingRequests(), 0u);
}

TEST_F(HttpTest, ErrorStatusIsAnAnswerNotANetworkError) {
    Http http;
    HttpResponse response = fetch(http, url("/missing"));
    EXPECT_FALSE(response.networkError);
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body, "<html>not here</html>");
}

TEST_F(HttpTest, FollowsAtMostFiveRedirects) {
    Http http;
    HttpResponse five = fetch(http, url("/hops/5"));
    EXPECT_FALSE(five.networkError) << five.errorText;
    EXPECT_EQ(five.body, "arrived");

    HttpResponse six = fetch(http, url("/hops/6"));
    EXPECT_TRUE(six.networkError);
    EXPECT_TRUE(six.body.empty());
}

TEST_F(HttpTest, BodyOverTheLimitIsANetworkError) {
    struct Case {
        const char* path;
        bool tooLarge;
    };
    // With and without a Content-Length, at the limit and one byte over it.
    const Case cases[] = {
        {"/sized/1000", false},
        {"/sized/1001", true},
        {"/streamed/1000", false},
        {"/streamed/1001", true},
    };
    Http http({.maxBodyBytes = 1000});
    for (const Case& c : cases) {
        HttpResponse response = fetch(http, url(c.path));
        EXPECT_EQ(response.networkError, c.tooLarge) << c.path << ": " << response.errorText;
        EXPECT_EQ(response.body.size(), c.tooLarge ? 0u : 1000u) << c.path;
    }

    Http defaults;
    HttpResponse huge = fetch(defaults, url("/streamed/" + std::to_string(16 * 1024 * 1024 + 1)));
    EXPECT_TRUE(huge.networkError);
    EXPECT_NE(huge.errorText.find("larger than 16777216 bytes"), std::string::npos) << huge.errorText;
}

TEST_F(HttpTest, RefusedConnectionIsANetworkError) {
    RawSocket unused(-1);  // bound but not listening: connecting is refused
    Http http;
    HttpResponse response = fetch(http, "http://127.0.0.1:" + std::to_string(unused.port()) + "/x");
    EXPECT_TRUE(response.networkError);
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.errorText.empty());
}

TEST_F(HttpTest, ServerThatNeverAnswersEndsWithTheStallTimeOut) {
    RawSocket silent(8);  // the kernel accepts connections that nobody ever reads or answers
    Http http({.stallTimeoutMs = 300});
    const auto start = std::chrono::steady_clock::now();
    HttpResponse response = fetch(http, "http://127.0.0.1:" + std::to_string(silent.port()) + "/x");
    EXPECT_TRUE(response.networkError);
    EXPECT_EQ(response.errorText, "No data received for 300 ms");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST_F(HttpTest, ServerThatTricklesBytesEndsAtTheDeadline) {
    struct Case {
        const char* name;
        int settingsDeadlineMs;
        int requestDeadlineMs;  // 0 = the settings' one
        const char* error;
    };
    const Case cases[] = {
        {"deadline of the settings", 900, 0, "No complete answer within 900 ms"},
        {"deadline of the request", 20'000, 600, "No complete answer within 600 ms"},
    };
    for (const Case& c : cases) {
        Http http({.stallTimeoutMs = 300, .deadlineMs = c.settingsDeadlineMs});
        std::optional<HttpResponse> response;
        const auto start = std::chrono::steady_clock::now();
        http.get(
            url("/trickle"), {}, [&](const HttpResponse& r) { response = r; }, c.requestDeadlineMs);
        while (!response && std::chrono::steady_clock::now() - start < 10s) {
            http.poll();
            if (!response) http.wait(20);
        }
        ASSERT_TRUE(response) << c.name;
        EXPECT_TRUE(response->networkError) << c.name;
        EXPECT_EQ(response->errorText, c.error) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << c.name;
    }
}

TEST_F(HttpTest, ConnectionThatNeverCompletesEndsWithTheConnectTimeOut) {
    RawSocket full(0);
    full.fillAcceptQueue();
    Http http({.connectTimeoutMs = 300, .stallTimeoutMs = 20'000});
    HttpResponse response = fetch(http, "http://127.0.0.1:" + std::to_string(full.port()) + "/x");
    EXPECT_TRUE(response.networkError);
    EXPECT_EQ(response.errorText, "Could not connect within 300 ms");
}

TEST_F(HttpTest, UnusableAddressesFailAtTheNextPoll) {
    const char* const addresses[] = {
        "",
        "http:///app/resource/SMR_APP_DATA.json",
        "no address at all",
        "ftp://127.0.0.1/file",
        "file:///etc/passwd",
        "http://user:secret@bad host/app",
        "gopher://user:secret@127.0.0.1/",
    };
    Http http;
    for (const char* address : addresses) {
        std::optional<HttpResponse> response;
        http.get(address, {}, [&](const HttpResponse& r) { response = r; });
        EXPECT_FALSE(response.has_value()) << "completed inside get(): " << address;
        http.poll();
        ASSERT_TRUE(response.has_value()) << address;
        EXPECT_TRUE(response->networkError) << address;
        EXPECT_FALSE(response->errorText.empty()) << address;
        EXPECT_EQ(response->errorText.find("secret"), std::string::npos) << response->errorText;
    }
}

TEST_F(HttpTest, HeaderWithALineBreakIsRefused) {
    Http http;
    HttpResponse response = fetch(http, url("/hello"), {{"X-Token", "abc\r\nX-Injected: 1"}});
    EXPECT_TRUE(response.networkError);
    EXPECT_EQ(response.errorText, "Invalid request header: X-Token");
}

TEST_F(HttpTest, CompletionsCanChainRequestsAndCancelledOnesNeverComplete) {
    Http http;
    std::vector<std::string> events;
    // The start-up pattern: each completion starts the next request.
    http.get(url("/hello"), {}, [&](const HttpResponse& first) {
        events.push_back("first " + std::to_string(first.status));
        http.get(url("/missing"), {}, [&](const HttpResponse& second) {
            events.push_back("second " + std::to_string(second.status));
        });
    });
    const Http::RequestId cancelled =
        http.get(url("/hops/1"), {}, [&](const HttpResponse&) { events.push_back("cancelled one"); });
    http.cancel(cancelled);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (http.pendingRequests() > 0 && std::chrono::steady_clock::now() < deadline) {
        http.poll();
        http.wait(20);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"first 200", "second 404"}));
}

TEST_F(HttpTest, FailingRequestStartedByItsOwnCompletionWaitsForTheNextPoll) {
    Http http;
    int completions = 0;
    std::function<void(const HttpResponse&)> again = [&](const HttpResponse&) {
        ++completions;
        http.get("", {}, again);
    };
    http.get("", {}, again);
    http.poll();
    EXPECT_EQ(completions, 1);
    http.poll();
    EXPECT_EQ(completions, 2);
}

namespace {

// A self-signed certificate for 127.0.0.1, made for this test alone.
constexpr const char* SELF_SIGNED_CERT = R"(-----BEGIN CERTIFICATE-----
MIIBjzCCATagAwIBAgIUO4kk8VMrW+vE9thsYvYbG2C2ASUwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIyMjIyNTI1MloYDzIxMjYxMTI4
MjI1MjUyWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAT/c/o9Xz4BD0rFAll2LnBehMvhAsEswbje4oSAZdkODNSXi33Hm0Rv
Zhpw9DZWeSbaywTghGqMkzHaABeUkj91o2QwYjAdBgNVHQ4EFgQUHG2Yv55vaZCF
cS7mlSVcGOlPuAYwHwYDVR0jBBgwFoAUHG2Yv55vaZCFcS7mlSVcGOlPuAYwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0cAMEQC
IFjn6Gc6ng+XwARkjnm8ZoVosUyO3OSUNjzeO8ktZCBCAiBHoTk3I5gK8ih6te0r
sSHt6RWZg1UfTxfFefobewd50g==
-----END CERTIFICATE-----
)";
constexpr const char* SELF_SIGNED_KEY = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgZyLop/EGQYa4fp3S
CMoqbYwhXbT+aeY/Hm81i/dGvfihRANCAAT/c/o9Xz4BD0rFAll2LnBehMvhAsEs
wbje4oSAZdkODNSXi33Hm0RvZhpw9DZWeSbaywTghGqMkzHaABeUkj91
-----END PRIVATE KEY-----
)";

}  // namespace

TEST(HttpsTest, UntrustedCertificateIsRefused) {
    TempFolder temp;
    ASSERT_TRUE(writeFileAtomic(temp / "cert.pem", SELF_SIGNED_CERT));
    ASSERT_TRUE(writeFileAtomic(temp / "key.pem", SELF_SIGNED_KEY));
    httplib::SSLServer server((temp / "cert.pem").c_str(), (temp / "key.pem").c_str());
    ASSERT_TRUE(server.is_valid());
    server.Get("/secret", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("should not be read", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);

    Http http;
    HttpResponse response = fetch(http, "https://127.0.0.1:" + std::to_string(port) + "/secret");
    server.stop();
    thread.join();
    EXPECT_TRUE(response.networkError);
    EXPECT_TRUE(response.body.empty());
    EXPECT_NE(response.errorText.find("certificate"), std::string::npos) << response.errorText;
}
