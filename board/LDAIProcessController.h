#pragma once

#include <functional>
#include <vector>

#include "core/LDEnums.h"

namespace TARN::LUDO {

class LDChessboardController;
class LDChessManager;

// The computer opponent: once the rules have prepared a seat's moves for the throw, it scores
// every token that can run and starts the best one. Ties go to the earlier house slot; the
// only randomness is the style a seat was given.
class LDAIProcessController {
public:
    // Chooses and starts the move of `playerManager`; then runs `action` when given.
    void AIProcess(LDTurnEnum playerManager, LDChessboardController* ChessboardController,
                   int AIStyle, const std::function<void()>& action = {});

    void AIProcess_01(LDTurnEnum playerManager, LDChessboardController* ChessboardController);
    void AIProcess_02(LDTurnEnum playerManager, LDChessboardController* ChessboardController);
    void AIProcess_03(LDTurnEnum playerManager, LDChessboardController* ChessboardController);
    void AIProcess_04(LDTurnEnum playerManager, LDChessboardController* ChessboardController);
    void AIProcess_China(LDTurnEnum playerManager, LDChessboardController* ChessboardController);
    void AIProcess_Germany(LDTurnEnum playerManager, LDChessboardController* ChessboardController);

    // True when `enemy` is listed; otherwise lists it and answers false.
    static bool CheckEnemyList(std::vector<LDTurnEnum>& enemyList, LDTurnEnum enemy);

    // The scorers' families; one scorer is a family with its tracker start and style flags.
    enum class Scorer { Ludo01, Ludo02, Ludo03, Ludo04, China, Germany };
    // The token the scorer picks, nullptr when none can run. Nothing is moved.
    static LDChessManager* Choose(Scorer scorer, LDTurnEnum playerManager,
                                  const LDChessboardController& board);
    // The scores of the candidates in house-slot order (tokens with an empty path are left
    // out), as Choose computes them.
    static std::vector<std::pair<LDChessManager*, int>> Scores(Scorer scorer,
                                                               LDTurnEnum playerManager,
                                                               const LDChessboardController& board);

private:
    void runChoice(Scorer scorer, LDTurnEnum playerManager, LDChessboardController* board);
};

}  // namespace TARN::LUDO
