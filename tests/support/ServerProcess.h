#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ludo::testing {

// A ludo-server child process on loopback with ephemeral ports for the rooms and the
// backend, both read from the "listening" lines it logs. Its output is collected.
class ServerProcess {
public:
    // Without a data folder the server gets a fresh one of its own, removed afterwards.
    // The backend's port is a free one unless extraArgs name --backend-port.
    // Throws if the server does not report both ports within a few seconds.
    explicit ServerProcess(std::vector<std::string> extraArgs = {}, std::string dataDir = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    std::uint16_t port() const { return roomsPort_; }
    std::uint16_t backendPort() const { return backendPort_; }
    pid_t pid() const { return pid_; }
    const std::string& dataDir() const { return dataDir_; }

    // Sends the signal (a frozen server is thawed first) and waits; the wait status.
    int stop(int signal = SIGTERM);
    // Waits for the server to end by itself; after `seconds` it is killed and -1 returned.
    int waitForExit(double seconds);
    // A frozen server answers nothing, as behind a dead network.
    void freeze();
    void thaw();

    // Every line the process printed so far.
    std::vector<std::string> output() const;
    bool logContains(const std::string& text) const;
    // Waits until one printed line holds every given text.
    bool waitForLog(const std::vector<std::string>& texts, double seconds = 3) const;

    // Runs ludo-server to completion with the arguments; its exit code and output.
    static int run(const std::vector<std::string>& args, std::string& output);

private:
    void readOutput(int fd);

    pid_t pid_ = -1;
    int status_ = -1;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    std::thread reader_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> lines_;
    std::uint16_t roomsPort_ = 0;
    std::uint16_t backendPort_ = 0;
    bool ended_ = false;
};

// A fresh empty folder under the system's temporary folder, removed on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace ludo::testing
