// Cost of the periodic save of an offline match: building and serialising the snapshot of
// a six-seat, four-token match well under way, and the same with the durable store write,
// on a profile that also holds a full history.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/IOManager.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "data/LDGameHistoryData.h"
#include "data/LDGameLogicData.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "match/LDGameController.h"
#include "match/LDGameLogicController.h"
#include "match/LDGameSceneBuilder.h"
#include "match/LDMatchSnapshot.h"
#include "match/LDTimePlayManager.h"
#include "match/LDTurnManager.h"
#include "services/WebConfig.h"

namespace {

using namespace TARN::LUDO;

class Match {
public:
    Match()
        : folder_(std::filesystem::temp_directory_path() /
                  ("save_bench_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        store_ = std::make_unique<eng::SettingsStore>(folder_);
        eng::SettingsStore::install(store_.get());
        TARN::CORE::WebConfig::Instance().InitPhoneInfos();
        runner_ = std::make_unique<eng::HeadlessRunner>(30);
        // The same match, and so the same snapshot size, on every run.
        eng::Random::shared().reseed(1);
        LDBetteryManager::setModeOnline(false);
        LDBetteryManager::setCurrentRule(LDRuleEnum::INDIA);
        LDBetteryManager::setCurrentChessCount(2);
        LDBetteryManager::setCurrentBettery(640);
        LDBetteryManager::setCurrentTableIndex(4);
        LDDataManager::setPlayerChip(100000);
        LDTurnManager::getInstance()->setIsAuto(true);
        runner_->runtime().registerScene("game", [this](eng::Runtime& rt) {
            game_ = LDGameSceneBuilder::Build(rt)->GetGameLogicController();
        });
        runner_->runtime().loadScene("game");
        runner_->runtime().time().setTimeScale(10);
        // Far enough into the match that tokens stand all over the board.
        runner_->runFor(60);
        game_->PeriodicSave = false;
        std::vector<LDPlayerController*> seats;
        for (LDPlayerController* seat : eng::live(game_->ListPlayer)) seats.push_back(seat);
        for (int i = 0; i < 20; ++i)
            LDDataManager::SaveHistory(LDMatchSnapshot::HistoryOf(*game_, seats));
    }
    ~Match() {
        LDTurnManager::getInstance()->setIsAuto(false);
        runner_.reset();
        TARN::CORE::IOManager::Reset();
        eng::SettingsStore::install(nullptr);
        store_.reset();
        std::filesystem::remove_all(folder_);
    }
    const LDGameLogicController& game() const { return *game_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<eng::SettingsStore> store_;
    std::unique_ptr<eng::HeadlessRunner> runner_;
    LDGameLogicController* game_ = nullptr;
};

void BM_BuildSnapshot(benchmark::State& state) {
    Match match;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string json = LDMatchSnapshot::Of(match.game()).ToJson();
        bytes = json.size();
        benchmark::DoNotOptimize(json.data());
    }
    state.counters["snapshot_bytes"] = static_cast<double>(bytes);
    state.counters["tokens"] =
        static_cast<double>(LDMatchSnapshot::Of(match.game()).ChessInfo.size());
}
BENCHMARK(BM_BuildSnapshot)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SaveGame(benchmark::State& state) {
    Match match;
    // As in a running match, the clock moves between two saves, so every save writes.
    std::int32_t second = 0;
    for (auto _ : state) {
        LDTimePlayManager::getInstance()->SetTimePlay(++second);
        LDDataManager::SaveGame(LDMatchSnapshot::Of(match.game()));
    }
}
BENCHMARK(BM_SaveGame)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
