// Cost of preparing the moves of one seat for one throw, on positions the game meets all
// the time. Each iteration prepares the seat's moves and resets them again, as every throw
// of a match does; BM_ClearSuggestChess gives the cost of the reset alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "board/LDBoardLayout.h"
#include "board/LDChessController.h"
#include "board/LDChessboardController.h"
#include "board/LDDiceController.h"
#include "data/LDBetteryManager.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "match/LDGameLogicController.h"
#include "match/LDPlayerController.h"

namespace {

using namespace TARN::LUDO;
using S = LDChessStateEnum;

struct Placed {
    int seat, slot, index, countWalk;
};

class BenchTable {
public:
    BenchTable(LDRuleEnum rule, int dice, const std::vector<Placed>& tokens) {
        LDBetteryManager::setCurrentRule(rule);
        LDBetteryManager::setCurrentTableIndex(2);
        LDBetteryManager::setCurrentChessCount(2);
        eng::Runtime& rt = runner.runtime();
        eng::GameObject* object = rt.createObject("Board");
        game = object->add<LDGameLogicController>();
        diceController = object->add<LDDiceController>();
        board = object->add<LDChessboardController>();
        for (int i = 0; i < 4; ++i) {
            auto* seat = rt.createObject("Player" + std::to_string(i))->add<LDPlayerController>();
            seat->PlayerManager.PlayerColorEnum = static_cast<LDTurnEnum>(i);
            game->ListPlayer.push_back(seat);
        }
        game->ListPlayer[0]->isUser = true;
        // The first-finish reaction has fired long ago in a mid-game position.
        game->isFirstHorse = true;
        board->Dice = diceController;
        board->GameLogicController = game;
        board->LoadLayout(LDBoardLayout::Build(rule, 4));
        board->LoadChessBoard();
        for (const Placed& p : tokens)
            board->PlaceChess(
                board->ReturnCurrentListChess(static_cast<LDTurnEnum>(p.seat))[p.slot], S::RUN,
                p.index, p.countWalk);
        diceController->Result = dice;
    }

    eng::HeadlessRunner runner;
    LDGameLogicController* game = nullptr;
    LDDiceController* diceController = nullptr;
    LDChessboardController* board = nullptr;
};

// Ludo, four seats: all four tokens of seat 0 on the track among opponents; with a 4 two of
// them kick, one ends on a star and one on a plain cell.
BenchTable ludoMidGame() {
    return BenchTable(LDRuleEnum::INDIA, 4,
                      {{0, 0, 6, 5},
                       {0, 1, 16, 15},
                       {0, 2, 30, 29},
                       {0, 3, 44, 43},
                       {1, 0, 20, 6},
                       {1, 1, 38, 24},
                       {2, 0, 34, 7},
                       {3, 0, 47, 7},
                       {3, 1, 2, 14}});
}

// Aeroplane, four seats: with a 3 seat 0's first token lands on an own colour, jumps onto
// its flying cell and flies; the others kick, one of them after a jump.
BenchTable aeroplaneJumpAndFlight() {
    return BenchTable(LDRuleEnum::CHINA, 3,
                      {{0, 0, 12, 11},
                       {0, 1, 22, 21},
                       {0, 2, 36, 35},
                       {0, 3, 40, 39},
                       {1, 0, 25, 11},
                       {2, 0, 43, 16},
                       {3, 0, 46, 6}});
}

void BM_SuggestAWay(benchmark::State& state, BenchTable (*position)()) {
    BenchTable table = position();
    for (auto _ : state) {
        table.board->SuggestAWay(LDTurnEnum::PLAYER_0);
        benchmark::DoNotOptimize(table.board->NumberHorseCanRun(LDTurnEnum::PLAYER_0));
        table.board->ClearSuggestChess(LDTurnEnum::PLAYER_0);
    }
}
BENCHMARK_CAPTURE(BM_SuggestAWay, LudoMidGame, &ludoMidGame);
BENCHMARK_CAPTURE(BM_SuggestAWay, AeroplaneJumpAndFlight, &aeroplaneJumpAndFlight);

void BM_ClearSuggestChess(benchmark::State& state) {
    BenchTable table = ludoMidGame();
    for (auto _ : state) table.board->ClearSuggestChess(LDTurnEnum::PLAYER_0);
}
BENCHMARK(BM_ClearSuggestChess);

}  // namespace

BENCHMARK_MAIN();
