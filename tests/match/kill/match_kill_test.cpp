/*
 * Kills a playing match process with SIGKILL and checks that a second process resumes the match
 * from what the first one stored. The two share nothing but the profile folder, and each reports
 * to the test through a pipe on its standard output. A round empties the folder, plays and kills,
 * then resumes and compares the stored match with the running one. The first process must be
 * reaped before the second starts, so that only one uses the folder at a time.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/LDGameLogicData.h"

namespace {

using TARN::LUDO::LDGameLogicData;
using TARN::LUDO::PlaySaveInfo;

// A started process and the read end of its output. The receiver must wait for pid and close out.
struct Child {
    pid_t pid = -1;
    int out = -1;
};

// The parent closes its write end so that reads reach end of file once the child is gone;
// otherwise a wait for a marker that never comes would block. If execl fails, the child leaves
// with 127, which the resume check rejects as a non-zero exit.
Child start(const std::filesystem::path& folder, const char* rule, const char* mode) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) ADD_FAILURE() << "pipe";
    Child child;
    child.pid = ::fork();
    if (child.pid == 0) {
        ::dup2(pipeEnds[1], 1);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execl(MATCH_KILL_PLAYER, MATCH_KILL_PLAYER, folder.c_str(), rule, mode, nullptr);
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    child.out = pipeEnds[0];
    return child;
}

// Returns all text so far, including anything read past the marker, so a caller can pass it back
// in and continue. Searching the whole text also finds a marker split between two reads. End of
// file or a read error ends the wait without the marker.
std::string readUntil(int fd, std::string received, const std::string& marker) {
    char buffer[65536];
    while (received.find(marker) == std::string::npos) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    return received;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Lets a match play to a random match second past its first save, kills it a random moment
// later, and returns the last match second it reported (-1 when the match ended on its own).
// Waiting for match seconds rather than for wall time keeps the kills inside the match on a
// machine of any speed.
int playAndKill(const std::filesystem::path& folder, const char* rule, std::mt19937& random) {
    Child child = start(folder, rule, "play");
    const int target = std::uniform_int_distribution<int>(2, 150)(random);
    // The newline in the marker makes the number match whole: "p 2" alone would also match "p 20".
    std::string received = readUntil(child.out, {}, "p " + std::to_string(target) + "\n");
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    // The pipe still holds lines written between the target and the kill. The marker is a byte not
    // expected in the output, so this reads to end of file: with target 40 and a final "p 41", the
    // result is 41.
    received = readUntil(child.out, received, "\x01");
    ::close(child.out);
    int last = -1;
    for (const std::string& line : lines(received)) {
        if (line == "end") return -1;
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        if (line.rfind("p ", 0) == 0) last = std::stoi(line.substr(2));
    }
    // A process that exited by itself was not killed inside a match, so its round does not count.
    return WIFSIGNALED(status) ? last : -1;
}

TEST(MatchKill, AKilledMatchResumesFromItsLastSaveInEveryRuleSet) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("match_kill_" + std::to_string(::getpid()));
    // A fixed seed repeats the same targets and delays, though the exact moment of a kill still
    // depends on scheduling.
    std::mt19937 random(20261222);
    int resumed = 0;
    for (const char* rule : {"INDIA", "CHINA", "GERMANY"})
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(std::string(rule) + " round " + std::to_string(round));
            // With a save left over, the player would keep the old chips and bet instead of
            // setting up its starting values.
            std::filesystem::remove_all(folder);
            const int played = playAndKill(folder, rule, random);
            if (played < 0) continue;

            Child child = start(folder, rule, "resume");
            const std::string text = readUntil(child.out, {}, "\x01");
            int status = 0;
            ::waitpid(child.pid, &status, 0);
            ::close(child.out);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
            std::string storedText, runningText;
            bool isResumed = false;
            long long chips = -1;
            for (const std::string& line : lines(text)) {
                if (line.rfind("s ", 0) == 0) storedText = line.substr(2);
                if (line.rfind("r ", 0) == 0) {
                    isResumed = line[2] == '1';
                    // In "r 1 {...}" the flag is at index 2 and the JSON starts at index 4.
                    runningText = line.substr(4);
                }
                if (line.rfind("c ", 0) == 0) chips = std::stoll(line.substr(2));
                EXPECT_NE(line.rfind("w ", 0), 0u)
                    << "the profile or the save was damaged: " << line;
            }
            const auto stored = LDGameLogicData::Parse(storedText);
            const auto running = LDGameLogicData::Parse(runningText);
            ASSERT_TRUE(stored) << "the store holds no complete save: " << storedText;
            ASSERT_TRUE(running);
            ASSERT_TRUE(isResumed);
            ++resumed;
            // At most one second of play is lost.
            EXPECT_LE(std::abs(std::stoi(stored->TimePlay) - played), 1) << played;
            EXPECT_EQ(running->TimePlay, stored->TimePlay);
            EXPECT_EQ(running->TurnIndex, stored->TurnIndex);
            EXPECT_EQ(running->Bettery, stored->Bettery);
            EXPECT_EQ(running->ChessInfo, stored->ChessInfo);
            // Seats are compared by position, so their order must survive the resume too.
            const std::vector<PlaySaveInfo> before = stored->getPlayerInfo();
            const std::vector<PlaySaveInfo> after = running->getPlayerInfo();
            ASSERT_EQ(after.size(), 4u);
            ASSERT_EQ(before.size(), 4u);
            for (std::size_t i = 0; i < after.size(); ++i) {
                EXPECT_EQ(after[i].PlayerColorEnum, before[i].PlayerColorEnum);
                EXPECT_EQ(after[i].WinIndex, before[i].WinIndex);
                EXPECT_EQ(after[i].ChipInGame, before[i].ChipInGame);
                EXPECT_EQ(after[i].isUser, before[i].isUser);
                // The user's seat must show the chips of the stored profile, while the other seats
                // keep the amount from the save.
                EXPECT_EQ(after[i].PlayerChip, after[i].isUser ? chips : before[i].PlayerChip);
                if (!after[i].isUser) {
                    EXPECT_EQ(after[i].PlayerName, before[i].PlayerName);
                }
            }
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                EXPECT_EQ(entry.path().filename().string().find(".bad"), std::string::npos);
        }
    std::filesystem::remove_all(folder);
    // Three rule sets of four rounds give 12 kills, so up to three may miss a running match.
    EXPECT_GE(resumed, 9) << "too few kills landed inside a match";
}

}  // namespace
