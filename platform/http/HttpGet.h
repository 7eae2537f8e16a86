#pragma once

#include <functional>
#include <string>

namespace ludo::http {

// The answer to one GET: status 0 when no answer came (network failure, time-out).
struct HttpReply {
    int status = 0;
    std::string body;
};

// A plain HTTP GET as the game's services use it; the answer arrives later on the main
// thread, never inside the call.
class HttpGet {
public:
    virtual ~HttpGet() = default;
    virtual void get(const std::string& url, double timeoutSeconds,
                     std::function<void(const HttpReply&)> done) = 0;
};

}  // namespace ludo::http
