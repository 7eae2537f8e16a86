#pragma once

#include <vector>

#include "board/LDBoardLayout.h"
#include "board/LDBoardMatch.h"
#include "board/LDChessHouseIndex.h"
#include "board/LDChessManager.h"
#include "board/LDChessboradIndex.h"
#include "board/LDListChess.h"
#include "board/LDListHouse.h"
#include "board/LDListIndex.h"
#include "board/LDWayChessController.h"
#include "core/LDEnums.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace eng {
class Image;
}

namespace TARN::LUDO {

class LDDiceController;

// The board of one match: its cells, lanes and houses, the tokens on them, and the move
// rules of the three rule sets. Every operation reads the current rule set and table from
// the match settings and the throw from the dice.
class LDChessboardController : public eng::Behaviour {
public:
    // Parent of all token objects; like the roots of the cells below, part of the board's
    // own subtree, living and dying with it.
    eng::GameObject* ChessContainer = nullptr;
    eng::Handle<LDDiceController> Dice;
    eng::Handle<LDBoardMatch> GameLogicController;
    // Made on the board's object when the board wakes without one.
    eng::Handle<LDWayChessController> WayChessController;
    // Where the end-of-match effect appears, and its template.
    eng::Handle<eng::GameObject> EndIndex;
    eng::Handle<eng::GameObject> EndEffect;

    // The board's own cells, lanes and houses, which live and die with it.
    std::vector<LDChessboradIndex*> ListIndex;
    std::vector<LDListIndex> ListEnd;
    std::vector<LDListHouse> ListHouse;
    // Indexed by seat identifier.
    std::vector<LDListChess> ListChess;

    void awake() override;

    // Builds the cells, lanes and houses of a layout as child objects of the board,
    // replacing earlier ones and their tokens.
    void LoadLayout(const LDBoardLayout& layout);

    // ---- board model ----
    void LoadChessBoard();
    void LoadIndexHorse();
    std::vector<LDChessManager*> ReturnListChess() const;
    const std::vector<LDChessManager*>& ReturnCurrentListChess(LDTurnEnum turnEnum) const;
    const std::vector<LDChessHouseIndex*>& ReturnCurrentListHouse(LDTurnEnum turnEnum) const;
    const std::vector<LDChessboradIndex*>& ReturnCurrentListEnd(LDTurnEnum turnEnum) const;
    void HideAllChess();
    void ShowAllChess();
    void ListChessFocus(LDTurnEnum turnEnum, bool isFocus);
    void SetBlankAllIndex();
    void ResetMiniChess();
    void AnimationEndIndex();
    static int HouseCompareSort(const LDListHouse& a, const LDListHouse& b);
    static int EndCompareSort(const LDListIndex& a, const LDListIndex& b);

    // ---- preparing moves ----
    void SuggestAWay(LDTurnEnum turnEnum);
    void SuggestAWayIndia(LDTurnEnum turnEnum);
    void SuggestAWayChina(LDTurnEnum turnEnum);
    void SuggestStartRun(LDChessManager* chessManager, LDChessNextStateEnum chessNextStateEnum);
    bool CheckCanRunNomal(LDChessManager* chessManager, int step) const;
    bool Check(int index, int countwalk, int step, LDChessManager* chessManager) const;
    bool CheckIndia(int index, int countwalk, int step, LDChessManager* chessManager) const;
    bool CheckChina(int index, int countwalk, int step, LDChessManager* chessManager) const;
    bool CheckGermany(int index, int countwalk, int step, LDChessManager* chessManager) const;
    bool CheckKickOrRunIndia(int index, int countwalk, LDChessManager* chessManager) const;
    bool CheckKickOrRunGermany(int index, int countwalk, LDChessManager* chessManager) const;
    bool CheckKickOrRunChina(int index, int countwalk, LDChessManager* chessManager) const;
    void FindAWay(int step, LDChessManager* chessManager);
    void FindAWayIndia(int step, LDChessManager* chessManager);
    void FindAWayGermany(int step, LDChessManager* chessManager);
    void FindAWayChina(int step, LDChessManager* chessManager);
    void FindNextColor(int& index, int& countwalk, LDChessManager* chessManager,
                       std::vector<LDChessboradIndex*>& listWay) const;
    void FindFlyNextColor(int& index, int& countwalk, LDChessManager* chessManager,
                          std::vector<LDChessboradIndex*>& listWay) const;
    bool CheckCanEnd(const std::vector<LDChessboradIndex*>& listend, int index) const;
    bool CheckCanEndIndia(const std::vector<LDChessboradIndex*>& listend, int index) const;
    bool CheckCanEndGermany(const std::vector<LDChessboradIndex*>& listend, int index) const;

    // ---- questions about the prepared moves of a seat ----
    bool CheckListHouseCanRun(LDTurnEnum turnEnum) const;
    int NumberHorseCanRun(LDTurnEnum turnEnum) const;
    std::vector<LDChessManager*> ReturnCurrentListChessCanRun(LDTurnEnum turnEnum) const;
    bool AllHorseCanRunSame(LDTurnEnum turnEnum) const;
    bool IsHorseCanStart(LDTurnEnum turnEnum) const;
    bool IsHorseInStart(LDTurnEnum turnEnum) const;
    bool IsCanKick(LDTurnEnum turnEnum) const;
    int NumberCanKick(LDTurnEnum turnEnum) const;
    bool IsHorseCanKick(LDTurnEnum turnEnum);
    void DenyChessNoKick(LDTurnEnum turnEnum);
    static bool CheckChessAllInTable(const std::vector<LDChessManager*>& list);
    static bool CheckChessAllWait(const std::vector<LDChessManager*>& list);
    static bool SpecicalResultDice(int result) { return result == 6; }
    bool CheckIsUser(const LDChessManager* chessManager) const;

    // ---- recording a move ----
    void ChessRun(LDChessManager* chessManager);
    void AcceptChessStart(LDChessManager* chessManager);
    void AcceptChessRun(LDChessManager* chessManager);
    void AcceptInStable(LDChessManager* chessManager);
    void CheckEnd(LDChessManager* chessManager);
    void CheckAnimation(LDChessManager* chessManager);
    bool CheckIsAboutToWin(LDChessManager* chessManager) const;
    void CheckStopGame(LDChessManager* chessManager);
    bool CheckIsWin(LDChessManager* chessManager) const;
    void NextTurn();
    void ClearSuggestChess(LDTurnEnum turnEnum);
    void DenyRunChess(LDTurnEnum turnEnum);
    void Kick(LDChessManager* chessManagerKick, LDChessManager* chessManager);
    void ChinaAllChessDie(LDTurnEnum turnEnum);

    // ---- dice queries ----
    std::vector<int> GetDesireIncludeDice(LDTurnEnum turnEnum) const;
    std::vector<int> GetDesireLuckyDice(LDTurnEnum turnEnum) const;
    static bool CheckIsHas(const std::vector<int>& result, int k);
    bool CheckNoRun_Lucky(LDChessManager* chessManager, int step) const;
    bool CheckKick_Lucky(LDChessManager* chessManager, int step) const;
    bool CheckEnd_Lucky(LDChessManager* chessManager, int step) const;
    bool CheckNoRunStep_Lucky(int index, int countwalk, int step,
                              LDChessManager* chessManager) const;
    bool CheckKickStep_Lucky(int index, int countwalk, int step,
                             LDChessManager* chessManager) const;
    bool CheckEndStep_Lucky(int index, int countwalk, int step, LDChessManager* chessManager) const;
    bool CheckNoWay_Lucky(int index, int countwalk, LDChessManager* chessManager) const;
    bool CheckKickWay_Lucky(int index, int countwalk, LDChessManager* chessManager) const;
    bool CheckEndWay_Lucky(int index, int countwalk, LDChessManager* chessManager) const;

    // Puts a token at a recorded position without kicks, reactions or turn changes: resuming
    // a match and laying out a position for analysis. The cell must be free for it.
    void PlaceChess(LDChessManager* chessManager, LDChessStateEnum state, int index, int countWalk);
    // The token's cell index agrees with its state and walked count on this board.
    bool IsRecordConsistent(const LDChessManager* chessManager) const;
    // The cell a token stands on (track or lane), or nullptr in the house.
    LDChessboradIndex* CellOf(const LDChessManager* chessManager) const;
    // Paints the destination of the person's move green, or red when it kicks.
    void ChangeColorSuggestChess(eng::Image* image);
    void ReturnColorSuggestChess();

private:
    struct Constants {
        bool valid = false;
        // Where the board's game keeps its rule and table: read on every rule check, and
        // a board never changes games.
        const LDRuleEnum* currentRule = nullptr;
        const int* currentTable = nullptr;
        LDRuleEnum rule = LDRuleEnum::INDIA;
        int table = 0;
        int max = 0;
        std::vector<int> start, startRun, fly;
    };
    const Constants& constants() const;
    void suggestAWay(LDTurnEnum turnEnum, bool startAlwaysFree);
    void findAWayPlain(int step, LDChessManager* chessManager, int laneStart);
    void reactToKick(LDChessManager* mover, LDChessManager* victim);
    void reactToFinish(LDChessManager* mover);
    void offer(LDChessManager* chessManager, std::vector<LDChessboradIndex*> path,
               LDChessStateEnum state, LDChessNextStateEnum next, int index, int countWalk);
    bool holdsOpponent(const LDChessboradIndex* cell, const LDChessManager* mover) const;
    // Track cell a step of `step` from `index` reaches; a take-off cell counts from the
    // seat's first loop cell.
    int stepTrack(int index, int step, const LDChessManager* chessManager, int max) const;
    bool onTrackPart(int countwalk, int max) const;

    eng::GameObject* trackRoot_ = nullptr;
    eng::GameObject* lanesRoot_ = nullptr;
    eng::GameObject* housesRoot_ = nullptr;
    mutable Constants constants_;
};

}  // namespace TARN::LUDO
