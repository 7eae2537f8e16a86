#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/LDEnums.h"
#include "match/LDRunProfile.h"

namespace TARN::LUDO {

// One headless device of an online match: its own profile, a real connection to a rooms
// server, the menu's room flow (random room or friend code), the board opened by the
// master's synchronised load, the person's seat played by the computer, and faults
// injected at chosen turns. For tools and benchmarks; it reports what the device saw.
class LDOnlineMatchRun {
public:
    enum class Fault { Drop, Pause, Rejoin, MasterLeave, Silent, Slow };

    struct Options {
        std::string host = "127.0.0.1";
        int port = 5055;
        LDOnlineMode mode = LDOnlineMode::NORMAL;
        std::string friendCode;  // JOIN_FRIEND
        LDRuleEnum rule = LDRuleEnum::INDIA;
        int seats = 2;
        int chessCountIndex = 2;
        std::int64_t bet = 50;
        std::uint64_t seed = 1;
        double framesPerSecond = 30;
        // Virtual seconds stepped per real second at most, so that waits on other devices
        // cost little real time.
        double speed = 40;
        double maxRealSeconds = 600;
        Fault fault = Fault::Drop;
        // The own turn at which the fault strikes; 0: none.
        int faultTurn = 0;
        // Real seconds a pause or a rejoin keeps the device away.
        double awaySeconds = 3;
        // Game seconds a slow network adds to everything the device hears, from the fault on
        // (real seconds: this divided by the speed).
        double slowSeconds = 0.2;
        // The game version the device connects as; devices meet only others of theirs.
        std::string gameVersion = "1";
        // Told once the device is in its room, with its user identifier (the friend code of
        // a friend room it created).
        std::function<void(const std::string&)> onJoined;
    };

    // One step of the match as this device applied it.
    struct Step {
        int step = 0;
        std::string board;  // every token's record, in token order
        double networkTime = 0;
        bool sent = false;  // this device threw or moved
    };

    struct Seat {
        LDTurnEnum colour = LDTurnEnum::PLAYER_0;
        int rank = 0;
        std::int64_t chipsWon = 0;
        bool lost = false;
    };

    struct View {
        bool joined = false;
        bool finished = false;
        // This device left the match (on purpose or removed) before its end.
        bool left = false;
        int actor = 0;
        LDTurnEnum seat = LDTurnEnum::PLAYER_0;
        std::vector<Seat> seats;
        std::string board;
        std::vector<Step> steps;
        std::string error;
    };

    explicit LDOnlineMatchRun(std::filesystem::path folder);
    ~LDOnlineMatchRun();
    LDOnlineMatchRun(const LDOnlineMatchRun&) = delete;
    LDOnlineMatchRun& operator=(const LDOnlineMatchRun&) = delete;

    View Play(const Options& options);

private:
    LDRunProfile profile_;
};

}  // namespace TARN::LUDO
