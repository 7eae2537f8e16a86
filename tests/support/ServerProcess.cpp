#include "tests/support/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace ludo::testing {

namespace {

pid_t spawn(const std::vector<std::string>& args, int& readEnd) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        std::string program = LUDO_SERVER_PATH;
        argv.push_back(program.data());
        std::vector<std::string> copy = args;
        for (auto& arg : copy) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(fds[1]);
    readEnd = fds[0];
    return pid;
}

// Reads one line, waiting at most until the deadline; false at end of output or time-out.
bool readLine(int fd, std::string& pending, std::string& line,
              std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        auto newline = pending.find('\n');
        if (newline != std::string::npos) {
            line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd poller{fd, POLLIN, 0};
        if (poll(&poller, 1, static_cast<int>(left.count())) <= 0) return false;
        char buffer[4096];
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) return false;
        pending.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

ServerProcess::ServerProcess(const std::string& dataDir,
                             const std::vector<std::string>& extraArgs) {
    std::vector<std::string> args{"--port", "0", "--backend-port", "0", "--data-dir", dataDir};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    pid_ = spawn(args, stdout_);
    std::string pending;
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (readLine(stdout_, pending, line, deadline)) {
        lines_.push_back(line);
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_object() && json.value("event", "") == "listening" &&
            json.value("service", "") == "backend") {
            backendPort_ = json.value("port", std::uint16_t{0});
            break;
        }
    }
    if (!backendPort_) {
        stop(SIGKILL);
        throw std::runtime_error("ludo-server did not report its backend port");
    }
    // Keep draining the output so the server never blocks on a full pipe.
    reader_ = std::thread([this, pending]() mutable {
        std::string line;
        auto forever = std::chrono::steady_clock::now() + std::chrono::hours(24);
        while (readLine(stdout_, pending, line, forever)) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        }
    });
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) stop(SIGKILL);
}

int ServerProcess::stop(int signal) {
    int status = 0;
    if (pid_ > 0) {
        kill(pid_, signal);
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    if (reader_.joinable()) reader_.join();
    if (stdout_ >= 0) {
        close(stdout_);
        stdout_ = -1;
    }
    return status;
}

std::vector<std::string> ServerProcess::output() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

int ServerProcess::run(const std::vector<std::string>& args, std::string& output) {
    int fd = -1;
    pid_t pid = spawn(args, fd);
    std::string pending;
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (readLine(fd, pending, line, deadline)) output += line + "\n";
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ludo-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace ludo::testing
