/*
 * Picks one of a seat's movable tokens and starts its move. AIProcess turns the current rule, and
 * for the remaining rules the AIStyle, into a scorer; runChoice then lets Choose take the best
 * entry from Scores and runs that token. The scores read the next state and steps already held by
 * each token's controller, so the moves must be prepared beforehand. Nothing is kept between
 * calls, but a tracker passes from token to token within one scoring pass, so list order can
 * change the result.
 */
#include "board/LDAIProcessController.h"

#include <algorithm>

#include "board/LDChessController.h"
#include "board/LDChessManager.h"
#include "board/LDChessboardController.h"
#include "board/LDChessboradIndex.h"
#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"

namespace TARN::LUDO {

namespace {

using Scorer = LDAIProcessController::Scorer;
using N = LDChessNextStateEnum;

struct Style {
    // First value of the tracker m. 0 lets the first lane token with a positive walk count as
    // ahead; 100000 lets the first plain move take the rear bonus.
    int trackerStart;
    // The rearmost token seen so far gets a point on a plain move.
    bool rearBonus;
    // Look-behind on a safe cell counts opposing seats, not opposing tokens.
    bool countSeats;
    // Fixed scores by kind of move. A plain move reaches at most 33 (20 safe, 6 x 2 ahead, 1
    // rear), or 933 with Germany's extra 900, so it can pass a lane move but never a kick.
    int kick, start, end, laneAhead, laneBehind;
};

Style styleOf(Scorer scorer) {
    switch (scorer) {
        case Scorer::Ludo01:
            return {0, false, false, 100, 50, 40, 31, 30};
        case Scorer::Ludo02:
            return {100000, true, false, 100, 50, 40, 31, 30};
        case Scorer::Ludo03:
            return {0, false, true, 100, 50, 40, 31, 30};
        case Scorer::Ludo04:
            return {100000, true, true, 100, 50, 40, 31, 30};
        case Scorer::China:
            return {0, false, false, 100, 80, 70, 61, 60};
        case Scorer::Germany:
            return {100000, true, true, 1000, 800, 40, 31, 30};
    }
    // Reached only by a value not listed above; all its weights are 0.
    return {};
}

// Corrects by a single lap, which is enough for offsets of up to six cells. With max 52, 54
// becomes 2 and -2 becomes 50.
int wrap(int index, int max) {
    if (index >= max) return index - max;
    if (index < 0) return index + max;
    return index;
}

// Scores a plain move by its last step: the cell itself, then six cells ahead and six behind.
// NextStep must not be empty, which Scores checks first. m is read and updated for the tokens that
// follow.
int positionScore(Scorer scorer, const Style& style, const LDChessManager* token,
                  const LDChessboardController& board, int max, int& m) {
    const LDChessController* move = token->Controller();
    const LDChessboradIndex* x = move->NextStep.back();
    const auto& track = board.ListIndex;
    int p = 0;
    if (x->LaneOwner == LDTurnEnum::UNKNOW && x->CellIndex < max) p = x->CellIndex;
    const bool aeroplane = scorer == Scorer::China;
    int score = x->isSafe ? 20 : 0;
    // 900 lifts a token that has not walked yet above the 800 for START, yet keeps it below a
    // kick's 1000.
    if (scorer == Scorer::Germany && token->CountWalk == 0) score += 900;
    const LDTurnEnum own = token->ColorEnum;

    for (int j = 1; j <= 6; ++j) {
        // Cells past the end of the token's own lap earn nothing. With max 52 and NextCountWalk
        // 48, only three cells are looked at.
        if (move->NextCountWalk + j - 1 >= max - 1) break;
        const LDChessboradIndex* cell = track[wrap(p + j, max)];
        // The aeroplane scorer looks ahead at safe cells only and judges each by its front token;
        // the others look at plain cells only.
        if (aeroplane) {
            if (cell->isSafe && !cell->ChessManagers.empty() &&
                cell->ChessManagers.front()->ColorEnum != own)
                score += 2;
        } else if (!cell->isSafe && cell->ChessManager != nullptr &&
                   cell->ChessManager->ColorEnum != own) {
            score += 2;
        }
    }
    for (int j = 1; j <= 6; ++j) {
        const LDChessboradIndex* cell = track[wrap(p - j, max)];
        if (cell->isSafe) {
            // Two tokens of one opposing seat and one of another cost 4 when seats are counted, 6
            // when tokens are.
            if (style.countSeats && !aeroplane) {
                std::vector<LDTurnEnum> enemies;
                for (const LDChessManager* other : cell->ChessManagers)
                    if (other->ColorEnum != own &&
                        !LDAIProcessController::CheckEnemyList(enemies, other->ColorEnum))
                        score -= 2;
            } else {
                for (const LDChessManager* other : cell->ChessManagers)
                    if (other->ColorEnum != own) score -= 2;
            }
        } else if (!aeroplane && cell->ChessManager != nullptr &&
                   cell->ChessManager->ColorEnum != own) {
            score -= 2;
        }
    }
    // Ties also earn the point. From 100000, plain moves with walks 30, 10 and 20 get 1, 1 and 0.
    if (style.rearBonus && token->CountWalk <= m) {
        score += 1;
        m = token->CountWalk;
    }
    return score;
}

}  // namespace

std::vector<std::pair<LDChessManager*, int>> LDAIProcessController::Scores(
    Scorer scorer, LDTurnEnum playerManager, const LDChessboardController& board) {
    const Style style = styleOf(scorer);
    const int table = LDBetteryManager::getCurrentTableIndex();
    const std::vector<int> maxes = LDConfig::GAMEPLAY::KEY_INDEX_MAX();
    // A table index outside the list falls back to a 52-cell track.
    const int max = table >= 0 && table < static_cast<int>(maxes.size()) ? maxes[table] : 52;
    int m = style.trackerStart;
    std::vector<std::pair<LDChessManager*, int>> scores;
    for (LDChessManager* token : board.ReturnCurrentListChessCanRun(playerManager)) {
        const LDChessController* move = token->Controller();
        if (move->NextStep.empty()) continue;
        int score = 0;
        switch (move->ChessNextStateEnum) {
            case N::KICK:
                // Don't Get Angry: clearing the own start cell by a kick is worth most.
                score = scorer == Scorer::Germany && token->CountWalk == 0 ? 1900 : style.kick;
                break;
            case N::START:
                score = style.start;
                break;
            case N::END:
                score = style.end;
                break;
            case N::IN_STABLE:
                // Ahead means further than the tracker left by earlier tokens. From 0, lane walks
                // of 53, 55 and 54 score 31, 31 and 30.
                if (token->CountWalk > m) {
                    score = style.laneAhead;
                    m = token->CountWalk;
                } else {
                    score = style.laneBehind;
                }
                break;
            case N::RUN:
                score = positionScore(scorer, style, token, board, max, m);
                break;
            // Such a token stays in the list, so it can still be chosen when nothing scores
            // higher.
            default:
                score = 0;
                break;
        }
        scores.emplace_back(token, score);
    }
    return scores;
}

// Returns null when no token has a prepared move. The strict comparison gives ties to the earlier
// token: scores 50, 100, 100 pick the second.
LDChessManager* LDAIProcessController::Choose(Scorer scorer, LDTurnEnum playerManager,
                                              const LDChessboardController& board) {
    const auto scores = Scores(scorer, playerManager, board);
    if (scores.empty()) return nullptr;
    int best = -100000;
    LDChessManager* chosen = scores.front().first;
    for (const auto& [token, score] : scores) {
        if (score > best) {
            best = score;
            chosen = token;
        }
    }
    return chosen;
}

void LDAIProcessController::runChoice(Scorer scorer, LDTurnEnum playerManager,
                                      LDChessboardController* board) {
    if (board == nullptr) return;
    if (LDChessManager* chosen = Choose(scorer, playerManager, *board)) chosen->Controller()->Run();
}

// GERMANY and CHINA ignore AIStyle. Elsewhere styles 1 to 3 select scorers 02 to 04, and any other
// value selects 01. The action is called even if no token could run.
void LDAIProcessController::AIProcess(LDTurnEnum playerManager,
                                      LDChessboardController* ChessboardController, int AIStyle,
                                      const std::function<void()>& action) {
    switch (LDBetteryManager::getCurrentRule()) {
        case LDRuleEnum::GERMANY:
            AIProcess_Germany(playerManager, ChessboardController);
            break;
        case LDRuleEnum::CHINA:
            AIProcess_China(playerManager, ChessboardController);
            break;
        default:
            switch (AIStyle) {
                case 1:
                    AIProcess_02(playerManager, ChessboardController);
                    break;
                case 2:
                    AIProcess_03(playerManager, ChessboardController);
                    break;
                case 3:
                    AIProcess_04(playerManager, ChessboardController);
                    break;
                default:
                    AIProcess_01(playerManager, ChessboardController);
                    break;
            }
            break;
    }
    if (action) action();
}

void LDAIProcessController::AIProcess_01(LDTurnEnum p, LDChessboardController* b) {
    runChoice(Scorer::Ludo01, p, b);
}
void LDAIProcessController::AIProcess_02(LDTurnEnum p, LDChessboardController* b) {
    runChoice(Scorer::Ludo02, p, b);
}
void LDAIProcessController::AIProcess_03(LDTurnEnum p, LDChessboardController* b) {
    runChoice(Scorer::Ludo03, p, b);
}
void LDAIProcessController::AIProcess_04(LDTurnEnum p, LDChessboardController* b) {
    runChoice(Scorer::Ludo04, p, b);
}
void LDAIProcessController::AIProcess_China(LDTurnEnum p, LDChessboardController* b) {
    runChoice(Scorer::China, p, b);
}
void LDAIProcessController::AIProcess_Germany(LDTurnEnum p, LDChessboardController* b) {
    runChoice(Scorer::Germany, p, b);
}

// Tests and records in one call: false the first time a seat is seen, true afterwards. The caller
// starts a new list for each cell, so a seat counts once per cell.
bool LDAIProcessController::CheckEnemyList(std::vector<LDTurnEnum>& enemyList, LDTurnEnum enemy) {
    if (std::find(enemyList.begin(), enemyList.end(), enemy) != enemyList.end()) return true;
    enemyList.push_back(enemy);
    return false;
}

}  // namespace TARN::LUDO
