/*
 * Starts ludo-server as a child whose standard output flows through a pipe to a reader thread.
 * That thread splits the output into lines, picks the two ports out of the JSON log and wakes the
 * waiters. The lines, ports and end flag are written under mutex_, with changed_ signalling each
 * change. The constructor returns only once both ports are known, and the reader finishes when the
 * pipe reaches its end, so it is joined only after the child has gone.
 */
#include "tests/support/ServerProcess.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace ludo::testing {

namespace {

// Starts ludo-server with the arguments, its standard output on the returned pipe end.
pid_t spawn(const std::vector<std::string>& args, int& readEnd) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the server and out of other children that exec
    // meanwhile. The copy dup2 makes on standard output lacks the flag and survives.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // A test that crashes must not leave its server behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(fds[1], STDOUT_FILENO);
        std::string program = LUDO_SERVER_PATH;
        // execv wants writable char pointers, so they point into a copy that lives until the exec.
        std::vector<std::string> copy = args;
        std::vector<char*> argv{program.data()};
        for (auto& arg : copy) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // While the parent held a write end, reading would never reach end of file.
    close(fds[1]);
    readEnd = fds[0];
    return pid;
}

}  // namespace

ServerProcess::ServerProcess(std::vector<std::string> extraArgs, std::string dataDir)
    : dataDir_(std::move(dataDir)) {
    if (dataDir_.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ludo-server-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dataDir_ = pattern;
        ownsDataDir_ = true;
    }
    std::vector<std::string> args{"--port", "0", "--data-dir", dataDir_};
    // A caller may name the backend's port (a restart on the port clients know).
    if (std::find(extraArgs.begin(), extraArgs.end(), "--backend-port") == extraArgs.end())
        args.insert(args.end(), {"--backend-port", "0"});
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    int fd = -1;
    pid_ = spawn(args, fd);
    reader_ = std::thread([this, fd] { readOutput(fd); });
    std::unique_lock lock(mutex_);
    // ended_ also wakes this wait, so a server that exits early fails at once instead of after 15
    // s. The ports are therefore checked again below.
    const bool started = changed_.wait_for(lock, std::chrono::seconds(15), [&] {
        return (roomsPort_ != 0 && backendPort_ != 0) || ended_;
    });
    if (!started || roomsPort_ == 0 || backendPort_ == 0) {
        // stop joins the reader, which needs mutex_ to finish, so holding the lock would deadlock.
        // The join is needed because the destructor does not run when a constructor throws.
        lock.unlock();
        stop(SIGKILL);
        throw std::runtime_error("ludo-server did not report its ports");
    }
}

ServerProcess::~ServerProcess() {
    stop();
    if (ownsDataDir_) {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
}

// Can be called again: with the child already reaped, it sends nothing and returns the stored
// status.
int ServerProcess::stop(int signal) {
    if (pid_ > 0) {
        // A stopped process acts on SIGTERM only after it is continued, so without this the
        // waitpid below could block forever.
        thaw();
        kill(pid_, signal);
        waitpid(pid_, &status_, 0);
        pid_ = -1;
    }
    if (reader_.joinable()) reader_.join();
    return status_;
}

int ServerProcess::waitForExit(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // waitpid gives 0 while the child still runs. Polling every 10 ms allows a time limit, which a
    // blocking wait would not.
    while (pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            stop(SIGKILL);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    if (reader_.joinable()) reader_.join();
    return status_;
}

void ServerProcess::freeze() {
    if (pid_ > 0) kill(pid_, SIGSTOP);
}

void ServerProcess::thaw() {
    if (pid_ > 0) kill(pid_, SIGCONT);
}

std::vector<std::string> ServerProcess::output() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

// Searches a copy of the lines, so the reader is not held up meanwhile.
bool ServerProcess::logContains(const std::string& text) const {
    for (const auto& line : output())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Lines already printed count too, as the condition is tested before waiting. The texts may stand
// in any order but must share a line: "a" in one line and "b" in the next do not match {"a", "b"}.
bool ServerProcess::waitForLog(const std::vector<std::string>& texts, double seconds) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
        for (const auto& line : lines_) {
            bool all = true;
            for (const auto& text : texts) all = all && line.find(text) != std::string::npos;
            if (all) return true;
        }
        return false;
    });
}

void ServerProcess::readOutput(int fd) {
    std::string pending;
    char buffer[4096];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t end;
        // A read can end in the middle of a line. After "ab\ncd", "ab" is handled and "cd" waits
        // in pending for the rest.
        while ((end = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            auto json = nlohmann::json::parse(line, nullptr, false);
            std::lock_guard lock(mutex_);
            // Lines that are not JSON parse to a discarded value instead of throwing; the object
            // check keeps value() from throwing on them.
            if (json.is_object() && json.value("event", "") == "listening") {
                const auto port = json.value("port", std::uint16_t{0});
                const std::string service = json.value("service", "");
                if (service == "rooms") roomsPort_ = port;
                if (service == "backend") backendPort_ = port;
            }
            lines_.push_back(std::move(line));
            changed_.notify_all();
        }
    }
    close(fd);
    std::lock_guard lock(mutex_);
    // Set under the lock so that a waiter cannot miss it between its test and its sleep.
    ended_ = true;
    changed_.notify_all();
}

// Reads to the end of the output before reaping, since a child blocked on a full pipe would never
// exit. Text is appended to output, and a child ended by a signal gives -1.
int ServerProcess::run(const std::vector<std::string>& args, std::string& output) {
    int fd = -1;
    pid_t pid = spawn(args, fd);
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(got));
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Throws when the folder cannot be made, so an existing object always has a path.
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
