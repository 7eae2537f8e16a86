#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/MainThreadQueue.h"
#include "platform/http/HttpGet.h"

namespace ludo::http {

// GET over plain HTTP/1.1 on a worker thread of the client's own, one connection per
// request; each answer is posted to the main-thread queue. An answer larger than
// kMaxBodyBytes, a redirect's target and https:// links are not followed: they read as no
// answer (status 0) or as the status the server gave. Nothing of the client runs after it
// is destroyed.
class HttpGetClient final : public HttpGet {
public:
    static constexpr std::size_t kMaxBodyBytes = 4 * 1024 * 1024;

    explicit HttpGetClient(eng::MainThreadQueue& queue = eng::MainThreadQueue::main());
    ~HttpGetClient() override;
    HttpGetClient(const HttpGetClient&) = delete;
    HttpGetClient& operator=(const HttpGetClient&) = delete;

    void get(const std::string& url, double timeoutSeconds,
             std::function<void(const HttpReply&)> done) override;

    struct Url {
        std::string host;
        std::string port;
        std::string target;
    };
    // The parts of an http:// address; nothing for another scheme or a broken one.
    static std::optional<Url> ParseUrl(const std::string& url);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace ludo::http
