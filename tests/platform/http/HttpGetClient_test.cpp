// The plain HTTP GET client against a peer of the test's that answers whatever it is told,
// including answers cut short.
#include "platform/http/HttpGetClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

using ludo::http::HttpGetClient;
using ludo::http::HttpReply;

// Accepts one connection, reads the request's head and sends the canned bytes, then closes.
class CannedPeer {
public:
    // The zeroed address leaves the port at 0, so the system assigns one and getsockname reads it
    // back. Listening starts before the constructor returns, so a client may connect at once, even
    // if the thread has not reached accept yet.
    explicit CannedPeer(std::string answer) : answer_(std::move(answer)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // The shutdown wakes an accept that is still waiting, so the join returns even when no client
    // ever connected.
    ~CannedPeer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    std::uint16_t port() const { return port_; }
    // Holds the whole head once the client has its answer, since serve stops appending before it
    // writes.
    const std::string& request() const { return request_; }

private:
    void serve() {
        const int peer = ::accept(listener_, nullptr, nullptr);
        if (peer < 0) return;
        char buffer[4096];
        // The head may arrive in pieces, so the search covers everything gathered so far and finds
        // a blank line split between two reads. If the client closes early, the loop ends and the
        // answer is still sent.
        while (request_.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = ::read(peer, buffer, sizeof buffer);
            if (got <= 0) break;
            request_.append(buffer, static_cast<std::size_t>(got));
        }
        ::write(peer, answer_.data(), answer_.size());
        ::close(peer);
    }

    std::string answer_;
    std::string request_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

// Turns the callback into a return value by draining the queue on this thread until the reply
// arrives or five seconds pass. The fallback status is -1 because 0 is what the client reports for
// no answer, and a callback that never ran must not pass for that.
HttpReply fetch(HttpGetClient& client, eng::MainThreadQueue& queue, const std::string& url) {
    std::optional<HttpReply> reply;
    client.get(url, 2, [&](const HttpReply& r) { reply = r; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!reply && std::chrono::steady_clock::now() < deadline)
        if (!queue.drain()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(reply.has_value()) << url;
    return reply.value_or(HttpReply{-1, ""});
}

TEST(HttpGetClient, AnswersWholeOrNotAtAll) {
    struct Case {
        const char* what;
        std::string answer;
        int status;
        std::string body;
    };
    // Status 0 with an empty body stands for no answer. In the case cut short, the peer announces
    // 10 bytes, sends the 4 of "half" and closes, and the partial body must not be handed over. A
    // 404 is still a complete answer, so it keeps its status and body.
    const Case cases[] = {
        {"a whole answer", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", 200, "hello"},
        {"an error status keeps its body",
         "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone", 404, "gone"},
        {"a body cut short is no answer", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf", 0,
         ""},
        {"a body larger than the bound is no answer",
         "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(HttpGetClient::kMaxBodyBytes + 1) +
             "\r\n\r\nxx",
         0, ""},
        {"no HTTP at all", "garbage\r\n\r\n", 0, ""},
    };
    eng::MainThreadQueue queue;
    HttpGetClient client(queue);
    // Each case needs a new peer, as one serves a single connection, but the client and queue are
    // shared, so a failed exchange must not spoil the next.
    for (const Case& c : cases) {
        CannedPeer peer(c.answer);
        HttpReply reply =
            fetch(client, queue,
                  "http://127.0.0.1:" + std::to_string(peer.port()) + "/a%20b?x=1&y=2#top");
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_EQ(reply.body, c.body) << c.what;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The escaped space must arrive unchanged and "#top" must not arrive at all.
        EXPECT_EQ(peer.request().rfind("GET /a%20b?x=1&y=2 HTTP/1.1\r\n", 0), 0u)
            << c.what << ": the target as given, without its fragment";
    }
}

TEST(HttpGetClient, NoPeerOrAnAddressItCannotFetchIsNoAnswer) {
    eng::MainThreadQueue queue;
    HttpGetClient client(queue);
    std::uint16_t closedPort = 0;
    {
        // Leaving this scope closes the listener, which leaves a port number that was just in use
        // and now has nobody listening.
        CannedPeer gone("");
        closedPort = gone.port();
    }
    // A refused connection, another scheme and text that is no address all end in the callback
    // with status 0, so the caller has one failure path.
    for (const std::string& url : {"http://127.0.0.1:" + std::to_string(closedPort) + "/",
                                   std::string("https://127.0.0.1/"), std::string("not a link")})
        EXPECT_EQ(fetch(client, queue, url).status, 0) << url;
}

TEST(HttpGetClient, ReadsOnlyPlainHttpAddresses) {
    struct Case {
        const char* url;
        std::optional<HttpGetClient::Url> parts;
    };
    // A missing port becomes "80" and a missing path becomes "/", placed before a query if there
    // is one, so "?q=1" turns into "/?q=1". Ports outside 1 to 65535, an empty host or port, and
    // user details are refused. So are spaces and line breaks, which would end the target early
    // inside the request line.
    const Case cases[] = {
        {"http://host:8080/a?b=c#frag", HttpGetClient::Url{"host", "8080", "/a?b=c"}},
        {"http://host", HttpGetClient::Url{"host", "80", "/"}},
        {"http://host?q=1", HttpGetClient::Url{"host", "80", "/?q=1"}},
        {"http://user@host/", std::nullopt},
        {"http://host:0/", std::nullopt},
        {"http://host:70000/", std::nullopt},
        {"http://host:/", std::nullopt},
        {"http:///path", std::nullopt},
        {"https://host/", std::nullopt},
        {"http://host/a b", std::nullopt},
        {"http://host/\r\nX-Injected: 1", std::nullopt},
    };
    for (const Case& c : cases) {
        auto parts = HttpGetClient::ParseUrl(c.url);
        // This has to stop the test on a mismatch, because the lines below dereference both
        // optionals.
        ASSERT_EQ(parts.has_value(), c.parts.has_value()) << c.url;
        if (!parts) continue;
        EXPECT_EQ(parts->host, c.parts->host) << c.url;
        EXPECT_EQ(parts->port, c.parts->port) << c.url;
        EXPECT_EQ(parts->target, c.parts->target) << c.url;
    }
}

}  // namespace
