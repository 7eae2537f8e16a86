// Cost of a chip write with its durable flush, and of a cached chip read, on a profile
// the size a long-time player has: a full history of 20 matches and a saved six-seat match.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/IOManager.h"
#include "data/LDDataManager.h"
#include "engine/JsonRecord.h"
#include "engine/SettingsStore.h"
#include "services/WebConfig.h"

namespace {

using TARN::LUDO::LDDataManager;

// The shapes of the stored token, seat, history and snapshot texts.
struct Token {
    // The order of these members matters: fillSixSeats sets all seven by position.
    int IndexMP = 0, HouseIndex = 0, ColorEnum = 0, ColorTable = 0, StateEnum = 1, Index = 0,
        CountWalk = 0;
};
ENG_JSON_RECORD(Token, IndexMP, HouseIndex, ColorEnum, ColorTable, StateEnum, Index, CountWalk)

struct Seat {
    bool IsLose = false;
    int WinIndex = -1;
    std::string PlayerName = "Player";
    std::int64_t PlayerChip = 123456;
    int PlayerAvatarID = 3;
    std::string ID_FB;
    int PlayerColorEnum = 0, AIStyle = 1;
    bool isUser = false;
    std::int64_t ChipInGame = 0;
    int ColorTableEnum = 0, MissCount = 0, MissCountOffline = 0, CountTurnOffline = 0;
};
ENG_JSON_RECORD(Seat, IsLose, WinIndex, PlayerName, PlayerChip, PlayerAvatarID, ID_FB,
                PlayerColorEnum, AIStyle, isUser, ChipInGame, ColorTableEnum, MissCount,
                MissCountOffline, CountTurnOffline)

struct History {
    // These three values are the same in all twenty entries, since fillSixSeats fills only the
    // lists.
    std::string Bettery = "640", IsUserWin = "False", TimeEnd = "12/22/2026 6:04:55 PM";
    std::vector<std::string> ChessInfo, ChessInfoList, PlayerInfo, PlayerInfoList;
};
ENG_JSON_RECORD(History, Bettery, IsUserWin, TimeEnd, ChessInfo, ChessInfoList, PlayerInfo,
                PlayerInfoList)

struct Snapshot {
    std::string ChessCount = "2", TableIndex = "4", TurnIndex = "PLAYER_3", Bettery = "640",
                TimePlay = "754";
    // Named as in History, which lets one template fill both records.
    std::vector<std::string> ChessInfo, ChessInfoList, PlayerInfo, PlayerInfoList;
};
ENG_JSON_RECORD(Snapshot, ChessCount, TableIndex, TurnIndex, Bettery, TimePlay, ChessInfo,
                ChessInfoList, PlayerInfo, PlayerInfoList)

template <class Record>
void fillSixSeats(Record& record) {
    for (int seat = 0; seat < 6; ++seat) {
        for (int t = 0; t < 4; ++t) {
            // Seat 2, token 3 gets IndexMP 11, Index 13 * 2 + 7 * 3 = 47 and CountWalk 23.
            Token token{seat * 4 + t, t, seat, seat, 1, 13 * seat + 7 * t, 20 + t};
            record.ChessInfo.push_back(eng::JsonRecord::write(token));
        }
        Seat s;
        s.PlayerName = "Seat number " + std::to_string(seat);
        s.PlayerColorEnum = s.ColorTableEnum = seat;
        s.isUser = seat == 0;
        s.ChipInGame = seat == 0 ? 1280 : -640;
        record.PlayerInfo.push_back(eng::JsonRecord::write(s));
    }
    // The copies double the stored text: 24 tokens and 6 seats appear twice in each record.
    record.ChessInfoList = record.ChessInfo;
    record.PlayerInfoList = record.PlayerInfo;
}

// While it lives, the installed settings store is the one in its folder. Only one may exist at a
// time: the folder is named by process id, so a second would delete the first one's files and
// replace its store.
class Profile {
public:
    Profile()
        : folder_(std::filesystem::temp_directory_path() /
                  ("profile_bench_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        store_ = std::make_unique<eng::SettingsStore>(folder_);
        // Must come before the LDDataManager calls below, which fill this store.
        eng::SettingsStore::install(store_.get());
        TARN::CORE::WebConfig::Instance().InitPhoneInfos();
        for (int i = 0; i < 20; ++i) {
            History entry;
            fillSixSeats(entry);
            LDDataManager::SaveHistoryText(eng::JsonRecord::write(entry));
        }
        Snapshot saved;
        fillSixSeats(saved);
        LDDataManager::SaveGameText(eng::JsonRecord::write(saved));
        LDDataManager::getPlayerName();
        LDDataManager::getPlayerAvatarID();
        // Set before the chips and far above them, so the timed writes, counting up from 1001,
        // stay below this mark.
        LDDataManager::setHighPlayerChip(1'000'000'000);
        LDDataManager::setPlayerChip(1000);
    }
    // The order matters: the store is uninstalled before it is freed, so no installed pointer is
    // left dangling, and the folder goes last, once the store is gone.
    ~Profile() {
        TARN::CORE::IOManager::Reset();
        eng::SettingsStore::install(nullptr);
        store_.reset();
        std::filesystem::remove_all(folder_);
    }
    // Throws if the store has no file on disk, as file_size does without an error_code.
    double fileBytes() const {
        return static_cast<double>(std::filesystem::file_size(store_->filePath()));
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<eng::SettingsStore> store_;
};

void BM_SetPlayerChip(benchmark::State& state) {
    Profile profile;
    std::int64_t chips = 1000;
    // Counting up gives each write a value different from the one before, so none repeats what is
    // already stored.
    for (auto _ : state) LDDataManager::setPlayerChip(++chips);
    // Read after the loop, so it is not timed, and while the profile still has its folder.
    state.counters["store_bytes"] = profile.fileBytes();
}
// Waiting for the disk uses hardly any CPU time, so wall time is measured. Each repetition calls
// the function again and builds a new profile.
BENCHMARK(BM_SetPlayerChip)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_GetPlayerChip(benchmark::State& state) {
    Profile profile;
    // DoNotOptimize keeps the compiler from dropping a read whose result is otherwise unused.
    for (auto _ : state) benchmark::DoNotOptimize(LDDataManager::getPlayerChip());
}
BENCHMARK(BM_GetPlayerChip);

}  // namespace

BENCHMARK_MAIN();
