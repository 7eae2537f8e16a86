/*
 * Whole offline matches are played by LDOfflineMatchRun and judged by the result it returns. One
 * test walks through the offered setups, the other plays the same options twice and compares
 * turns, moves and ranks. Each test gives its run a directory of its own, with the process id in
 * the name so that parallel test processes do not share it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board/LDBoardLayout.h"
#include "core/EnumNames.h"
#include "match/LDOfflineMatchRun.h"

namespace {

using namespace TARN::LUDO;

// Every rule set with every seat count and token count it offers plays to the end, all
// seats played by the computer, and passes the checks of the run.
TEST(WholeMatches, EveryOfferedSetupPlaysToTheEnd) {
    LDOfflineMatchRun run(std::filesystem::temp_directory_path() /
                          ("whole_matches_" + std::to_string(::getpid())));
    std::uint64_t seed = 100;
    for (const LDRuleEnum rule : {LDRuleEnum::INDIA, LDRuleEnum::CHINA, LDRuleEnum::GERMANY})
        for (int seats = 2; seats <= 6; ++seats) {
            // A seat count that is not offered is skipped before a seed is taken, so the seeds run
            // from 100 without gaps over the setups played.
            if (!LDBoardLayout::IsOffered(rule, seats)) continue;
            for (int countIndex = 0; countIndex < 3; ++countIndex) {
                LDOfflineMatchRun::Options options;
                options.rule = rule;
                options.seats = seats;
                options.chessCountIndex = countIndex;
                options.seed = seed++;
                const auto result = run.Play(options);
                const std::string setup = std::string(EnumName(rule)) + " " +
                                          std::to_string(seats) + " seats, index " +
                                          std::to_string(countIndex);
                EXPECT_TRUE(result.ended) << setup;
                // The message is built only when the check fails, so front() is not called on an
                // empty list.
                EXPECT_TRUE(result.failures.empty()) << setup << ": " << result.failures.front();
                EXPECT_GT(result.moves, 0) << setup;
                EXPECT_EQ(static_cast<int>(result.seats.size()), seats) << setup;
            }
        }
}

TEST(WholeMatches, ASeedReplaysItsMatch) {
    LDOfflineMatchRun run(std::filesystem::temp_directory_path() /
                          ("replay_" + std::to_string(::getpid())));
    LDOfflineMatchRun::Options options;
    options.seed = 7;
    const auto first = run.Play(options);
    // The same run object and options are used again, so anything the first match leaves behind
    // must not affect the second.
    const auto second = run.Play(options);
    EXPECT_EQ(first.turns, second.turns);
    EXPECT_EQ(first.moves, second.moves);
    for (std::size_t i = 0; i < first.seats.size(); ++i)
        EXPECT_EQ(first.seats[i].rank, second.seats[i].rank);
}

}  // namespace
