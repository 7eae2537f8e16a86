#pragma once

#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ludo::testing {

// A ludo-server child process on loopback with ephemeral ports; its backend port is read
// from the "listening" line it logs.
class ServerProcess {
public:
    // Starts ludo-server with --data-dir and the extra arguments; throws if it does not
    // report its backend port within a few seconds.
    ServerProcess(const std::string& dataDir, const std::vector<std::string>& extraArgs = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    std::uint16_t backendPort() const { return backendPort_; }
    pid_t pid() const { return pid_; }

    // Sends the signal and waits for the process; returns its wait status.
    int stop(int signal);
    // Every line the process printed so far.
    std::vector<std::string> output() const;

    // Runs ludo-server to completion with the arguments; returns its exit code and output.
    static int run(const std::vector<std::string>& args, std::string& output);

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    std::uint16_t backendPort_ = 0;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// A fresh empty folder under the system's temporary folder, removed on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace ludo::testing
