// Whole offline matches in virtual time (30 frames a second, time scale 10, every seat a
// computer) and one decision of the computer opponent on a mid-game position.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "board/LDAIProcessController.h"
#include "board/LDBoardLayout.h"
#include "board/LDChessManager.h"
#include "board/LDChessboardController.h"
#include "board/LDDiceController.h"
#include "data/LDBetteryManager.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "match/LDOfflineMatchRun.h"
#include "match/LDTurnManager.h"

namespace {

using namespace TARN::LUDO;

void BM_FullMatch(benchmark::State& state, LDRuleEnum rule) {
    LDOfflineMatchRun run(std::filesystem::temp_directory_path() /
                          ("match_bench_" + std::to_string(::getpid())));
    LDOfflineMatchRun::Options options;
    options.rule = rule;
    options.seats = static_cast<int>(state.range(0));
    options.chessCountIndex = static_cast<int>(state.range(1)) - 2;
    options.checkEveryMove = false;
    std::uint64_t seed = 1;
    std::int64_t turns = 0, failed = 0;
    for (auto _ : state) {
        options.seed = seed++;
        const LDOfflineMatchRun::Result result = run.Play(options);
        turns += result.turns;
        failed += !result.failures.empty();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["turns/match"] =
        benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kAvgIterations);
    state.counters["failed"] = static_cast<double>(failed);
}

BENCHMARK_CAPTURE(BM_FullMatch, INDIA, LDRuleEnum::INDIA)
    ->Name("BM_FullMatch/INDIA")
    ->Args({4, 4})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullMatch, CHINA, LDRuleEnum::CHINA)
    ->Name("BM_FullMatch/CHINA")
    ->Args({4, 4})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullMatch, GERMANY, LDRuleEnum::GERMANY)
    ->Name("BM_FullMatch/GERMANY")
    ->Args({4, 4})
    ->Unit(benchmark::kMillisecond);

// A four-seat Ludo board in mid-game: seat 0 has tokens on the track, in its lane and at
// home, opponents stand ahead and behind; the throw is prepared once, and each iteration
// is one decision (scoring every candidate and choosing, without starting the walk).
void BM_AIProcess(benchmark::State& state) {
    eng::HeadlessRunner runner;
    LDBetteryManager::setCurrentRule(LDRuleEnum::INDIA);
    LDBetteryManager::setCurrentChessCount(2);
    LDBetteryManager::setModeOnline(false);
    LDTurnManager::getInstance()->setListPlayer(4);
    LDBetteryManager::TableCurrent = 2;
    eng::GameObject* object = runner.runtime().createObject("Board");
    auto* dice = object->add<LDDiceController>();
    auto* board = object->add<LDChessboardController>();
    board->Dice = dice;
    board->LoadLayout(LDBoardLayout::Build(LDRuleEnum::INDIA, 4));
    board->LoadChessBoard();
    const auto token = [&](int seat, int slot) {
        return board->ReturnCurrentListChess(static_cast<LDTurnEnum>(seat))[slot];
    };
    using S = LDChessStateEnum;
    board->PlaceChess(token(0, 0), S::RUN, 6, 5);
    board->PlaceChess(token(0, 1), S::RUN, 20, 19);
    board->PlaceChess(token(0, 2), S::IN_STABLE, 1, 52);
    board->PlaceChess(token(1, 0), S::RUN, 12, 50);
    board->PlaceChess(token(1, 1), S::RUN, 22, 8);
    board->PlaceChess(token(2, 0), S::RUN, 17, 42);
    board->PlaceChess(token(3, 0), S::RUN, 3, 15);
    dice->Result = 2;
    board->SuggestAWay(LDTurnEnum::PLAYER_0);
    int candidates = board->NumberHorseCanRun(LDTurnEnum::PLAYER_0);
    for (auto _ : state) {
        LDChessManager* chosen = LDAIProcessController::Choose(
            LDAIProcessController::Scorer::Ludo04, LDTurnEnum::PLAYER_0, *board);
        benchmark::DoNotOptimize(chosen);
    }
    state.counters["candidates"] = candidates;
}
BENCHMARK(BM_AIProcess);

}  // namespace

BENCHMARK_MAIN();
