#pragma once

#include <sys/types.h>

#include <string>

namespace ludo::testing {

// A throw-away redis-server child on a Unix socket in a folder of its own (no TCP port, so
// parallel test runs never collide), keeping nothing on disk. When redis-server is missing
// or does not start, available() is false and why() says why; the tests then skip.
class RedisProcess {
public:
    RedisProcess();
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    bool available() const { return pid_ > 0; }
    const std::string& why() const { return why_; }
    // "unix:/path", as ludo-server's --redis takes it.
    std::string address() const { return "unix:" + socket_; }

    // Kills it (an outage) and starts it again, empty, on the same socket.
    void stop();
    bool start();

private:
    std::string dir_;
    std::string socket_;
    std::string why_;
    pid_t pid_ = -1;
};

}  // namespace ludo::testing
