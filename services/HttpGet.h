#pragma once

#include <functional>
#include <string>

namespace TARN::CORE {

// The answer to one GET: status 0 when no answer came (network failure, time-out).
struct HttpReply {
    int status = 0;
    std::string body;
};

// The platform's HTTP client as the web service uses it; the answer arrives later on the
// main thread, never inside the call.
class HttpGet {
public:
    virtual ~HttpGet() = default;
    virtual void get(const std::string& url, double timeoutSeconds,
                     std::function<void(const HttpReply&)> done) = 0;
};

}  // namespace TARN::CORE
