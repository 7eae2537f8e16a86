#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ludo::test {

// A real ludo-server on a loopback ephemeral port, with its log lines collected.
class ServerProcess {
public:
    // Without a data folder the server gets a fresh one, removed afterwards.
    explicit ServerProcess(std::vector<std::string> extraArgs = {},
                           std::filesystem::path dataDir = {})
        : dataDir_(std::move(dataDir)), ownsDataDir_(dataDir_.empty()) {
        if (ownsDataDir_)
            dataDir_ = std::filesystem::temp_directory_path() /
                       ("ludo-rooms-test-" + std::to_string(::getpid()) + "-" +
                        std::to_string(counter()++));
        std::filesystem::create_directories(dataDir_);
        std::vector<std::string> args{LUDO_SERVER_PATH, "--port", "0",
                                      "--backend-port", "0",      "--data-dir",
                                      dataDir_.string()};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            // A test that crashes must not leave its server behind.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            std::_Exit(127);
        }
        ::close(fds[1]);
        reader_ = std::thread([this, fd = fds[0]] { readLog(fd); });
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::seconds(10),
                               [&] { return port_ != 0 || ended_; }) ||
            port_ == 0)
            throw std::runtime_error("ludo-server did not start");
    }

    ~ServerProcess() {
        stop();
        if (ownsDataDir_) {
            std::error_code ignored;
            std::filesystem::remove_all(dataDir_, ignored);
        }
    }

    // SIGTERM, then the exit status (as from waitpid).
    int stop() {
        if (pid_ > 0) {
            thaw();
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, &status_, 0);
            pid_ = -1;
            reader_.join();
        }
        return status_;
    }

    std::uint16_t port() const { return port_; }
    // A frozen server answers nothing, as behind a dead network.
    void freeze() { ::kill(pid_, SIGSTOP); }
    void thaw() { ::kill(pid_, SIGCONT); }

    std::vector<std::string> logLines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool logContains(const std::string& text) const {
        for (const auto& line : logLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // Waits until a log line has every given text.
    bool waitForLog(const std::vector<std::string>& texts, double seconds = 3) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
            for (const auto& line : lines_) {
                bool all = true;
                for (const auto& t : texts) all = all && line.find(t) != std::string::npos;
                if (all) return true;
            }
            return false;
        });
    }

private:
    static int& counter() {
        static int value = 0;
        return value;
    }

    void readLog(int fd) {
        std::string pending;
        char buffer[4096];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t eol;
            while ((eol = pending.find('\n')) != std::string::npos) {
                std::string line = pending.substr(0, eol);
                pending.erase(0, eol + 1);
                std::lock_guard lock(mutex_);
                auto j = nlohmann::json::parse(line, nullptr, false);
                if (j.is_object() && j.value("event", "") == "listening" &&
                    j.value("service", "") == "rooms")
                    port_ = j.value("port", 0);
                lines_.push_back(std::move(line));
                changed_.notify_all();
            }
        }
        ::close(fd);
        std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }

    pid_t pid_ = -1;
    int status_ = -1;
    std::filesystem::path dataDir_;
    bool ownsDataDir_;
    std::thread reader_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> lines_;
    std::uint16_t port_ = 0;
    bool ended_ = false;
};

}  // namespace ludo::test
