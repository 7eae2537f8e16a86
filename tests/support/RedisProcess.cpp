/*
 * Runs redis-server as a forked child and treats the appearance of its Unix socket file as the
 * sign that it is up. The folder is made once and outlives each stop, so a later start reuses the
 * same socket path. A positive pid_ means a child that has not been reaped yet, and both start and
 * stop decide by it whether there is anything to do.
 */
#include "tests/support/RedisProcess.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ludo::testing {

RedisProcess::RedisProcess() {
    // mkdtemp replaces the X characters in place, so the string itself holds the real folder name
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "ludo-redis-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    socket_ = dir_ + "/redis.sock";
    start();
}

RedisProcess::~RedisProcess() {
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

bool RedisProcess::start() {
    if (pid_ > 0) return true;
    std::error_code ignored;
    // A killed server leaves its socket file behind, and the wait below would take that old file
    // for a ready server.
    std::filesystem::remove(socket_, ignored);
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Has the kernel kill the child when the thread that forked it ends, even if no destructor
        // runs.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        std::string log = dir_ + "/redis.log";
        std::vector<std::string> args{"redis-server",
                                      "--port",
                                      "0",
                                      "--unixsocket",
                                      socket_,
                                      "--save",
                                      "",
                                      "--appendonly",
                                      "no",
                                      "--dir",
                                      dir_,
                                      "--logfile",
                                      log,
                                      "--daemonize",
                                      "no"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Returns only on failure. _exit then skips the exit handlers and buffers copied from the
        // parent, and 127 tells the parent below that the program could not be run.
        execvp("redis-server", argv.data());
        _exit(127);
    }
    pid_ = pid;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::filesystem::exists(socket_)) return true;
        int status = 0;
        // Non-zero here means the child has ended and is now reaped, so pid_ must be cleared
        // before stop could signal a number the system may reuse.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            why_ = WIFEXITED(status) && WEXITSTATUS(status) == 127
                       ? "redis-server is not installed (scripts/setup installs it)"
                       : "redis-server did not start (see " + dir_ + "/redis.log)";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stop();
    why_ = "redis-server did not open its socket within 5 s";
    return false;
}

// The blocking waitpid guarantees the old process is gone before a following start removes the
// socket file.
void RedisProcess::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace ludo::testing
