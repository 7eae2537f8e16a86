#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "../../engine/LogCapture.h"
#include "../ProfileFixture.h"

namespace {

using TARN::LUDO::LDDataManager;

// Starts the writer on the fixture's folder, waits for its first completed write, kills it
// after a random pause, and returns the last chip balance it acknowledged.
std::int64_t runAndKill(const std::filesystem::path& folder, std::mt19937& random) {
    int out[2];
    if (::pipe(out) != 0) ADD_FAILURE() << "pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(PROFILE_KILL_WRITER, PROFILE_KILL_WRITER, folder.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    std::string received;
    char buffer[4096];
    while (received.find('\n') == std::string::npos) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 8000)(random));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended early";
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    const auto end = received.rfind('\n');
    if (end == std::string::npos) return -1;
    const auto start = received.rfind('\n', end - 1);
    return std::stoll(received.substr(start == std::string::npos ? 0 : start + 1, end));
}

using ProfileKill = ProfileFixture;

TEST_F(ProfileKill, AKilledWriterAlwaysLeavesACompleteStoreWithTheLastWrite) {
    std::mt19937 random(20261222);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::int64_t acknowledged = runAndKill(folder_, random);
        ASSERT_GT(acknowledged, 0);

        LogCapture capture;
        newRun();
        // The store parsed (nothing moved aside, nothing logged) and holds the last
        // acknowledged balance, or the one after it if the kill came between the write
        // and its acknowledgement.
        const std::int64_t chips = LDDataManager::getPlayerChip();
        EXPECT_TRUE(chips == acknowledged || chips == acknowledged + 1)
            << chips << " after " << acknowledged;
        // The high score is flushed just before the balance it follows.
        const std::int64_t high = LDDataManager::getHighPlayerChip();
        EXPECT_TRUE(high == chips || high == chips + 1) << high << " with " << chips;
        const auto history = LDDataManager::LoadHistoryText();
        if (chips > 1) {
            ASSERT_TRUE(history);
            EXPECT_LE(history->size(), LDDataManager::kHistorySize);
        }
        EXPECT_TRUE(capture.lines.empty()) << capture.lines.front().message;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            EXPECT_EQ(entry.path().filename().string().find(".bad"), std::string::npos);
    }
}

}  // namespace
