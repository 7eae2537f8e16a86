#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/LDEnums.h"
#include "match/LDRunProfile.h"

namespace TARN::LUDO {

// Plays whole offline matches headless, in virtual time, with every seat played by the
// computer (the person's seat through the automatic play), and checks each one: it ended,
// every seat got exactly one rank, the prizes add up to the stakes, and no token ever
// stood in two places. For tools, benchmarks and tests; it keeps its own profile.
class LDOfflineMatchRun {
public:
    struct Options {
        LDRuleEnum rule = LDRuleEnum::INDIA;
        int seats = 4;
        int chessCountIndex = 2;
        std::int64_t bet = 50;
        std::uint64_t seed = 1;
        double framesPerSecond = 30;
        double timeScale = 10;
        // Game seconds after which a match counts as stuck.
        double maxGameSeconds = 72 * 3600;
        // Checks the board after every move (and not only at the end).
        bool checkEveryMove = true;
        // Saves the match every real second, as the game does; a run that never resumes
        // skips the store writes.
        bool periodicSave = false;
        // Told of every move and turn start, as a line of text.
        std::function<void(const std::string&)> verbose;
    };

    struct Seat {
        LDTurnEnum colour = LDTurnEnum::PLAYER_0;
        std::string name;
        int style = 0;
        bool person = false;
        int rank = 0;
        std::int64_t chips = 0;
        std::int64_t won = 0;
    };

    struct Result {
        bool ended = false;
        int turns = 0;
        int moves = 0;
        double gameSeconds = 0;
        std::vector<Seat> seats;
        std::int64_t stakes = 0;
        std::int64_t prizes = 0;
        // What failed, one line each; empty when every check passed.
        std::vector<std::string> failures;
    };

    // A profile in `folder` (created, and removed again when the run ends).
    explicit LDOfflineMatchRun(std::filesystem::path folder);
    ~LDOfflineMatchRun();
    LDOfflineMatchRun(const LDOfflineMatchRun&) = delete;
    LDOfflineMatchRun& operator=(const LDOfflineMatchRun&) = delete;

    Result Play(const Options& options);

    // The combinations a match can be played with, and a reason when not.
    static std::string Refusal(LDRuleEnum rule, int seats, int tokens);

private:
    Result playPinned(const Options& options);

    LDRunProfile profile_;
    // Name, avatar, colour and seat stay as the first match set them.
    bool pinned_ = false;
};

}  // namespace TARN::LUDO
