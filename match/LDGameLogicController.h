#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "board/LDBoardMatch.h"
#include "core/LDEnums.h"
#include "engine/Behaviour.h"
#include "engine/Context.h"
#include "engine/Handle.h"
#include "engine/RoutineHandle.h"

namespace eng {
class GameObject;
}

namespace TARN::LUDO {

class LDChessboardController;
class LDChessManager;
class LDDiceController;
class LDGameLogicData;
class LDPlayerController;
class LDPopupGameController;
class LDTableController;

// Runs one match on one board: seats the players, takes the stakes, starts every turn,
// ranks and pays the seats that bring all tokens home, stops the match and leaves it.
// The table-talk and popup hooks are virtual so that a test can follow them.
class LDGameLogicController : public LDBoardMatch {
public:
    eng::Handle<LDChessboardController> ChessboardController;
    eng::Handle<LDDiceController> DiceController;
    // The seats; after seating, index k holds the seat of colour k.
    std::vector<eng::Handle<LDPlayerController>> ListPlayer;
    // The match is over for the person on this device.
    bool isEnd = false;
    // The person asked to leave; acted on when the next turn starts.
    bool isExit = false;
    // The first finishing move of the match has been prepared.
    bool isFirstHorse = false;
    eng::Handle<eng::GameObject> PannelChooseColor;
    eng::RoutineHandle AnimationNewGame;
    // The rank slots in finishing order; empty slots are null.
    std::vector<eng::Handle<LDPlayerController>> RankSlots;
    // The stakes taken and the prizes paid in this match, chips.
    std::int64_t StakesTaken = 0;
    std::int64_t PrizesPaid = 0;
    // Set once StopGame has run.
    bool isStopped = false;
    // The match starts when the controller starts; set by the match screen (a board shown
    // elsewhere, as in the history view or the tools, plays no match of its own).
    bool StartsMatch = false;
    // The screen's popups and the quadrants of the seats (index i: seat i); either may be
    // absent on a board shown without its screen.
    eng::Handle<LDPopupGameController> PopupGameController;
    std::vector<eng::Handle<LDTableController>> TableControllers;
    // This match was resumed from a saved one.
    bool isResumed = false;
    // Offline the match is saved every real second (headless runs that never resume turn it
    // off).
    bool PeriodicSave = true;
    // Online: whether a colour is played on this device; installed by the room sync.
    static inline eng::PerGame<std::function<bool(LDTurnEnum)>> IsLocalColour;
    // Online: reports and empties the master's queued dice actions; installed by the room
    // sync.
    static inline eng::PerGame<std::function<bool()>> ActionDiceMaster;

    void awake() override;
    void start() override;
    void update() override;

    // The seat of that colour; the first seat when none matches (nullptr without seats).
    LDPlayerController* ReturnPlayerByColor(LDTurnEnum turnEnum) const;
    // Index of that colour's seat, -1 when none.
    int ReturnPlayerIndexByTurn(LDTurnEnum turnEnum) const;
    // The quadrant colour of that colour's seat; RED (0) when none.
    LDColorTableEnum ReturnPlayerByTurn(LDTurnEnum turnEnum) const;
    // The person's seat, or nullptr.
    LDPlayerController* getUser() const;
    bool CheckTurnUser() const;
    std::int64_t getChipInGameUser() const;

    eng::Routine StartGame();
    eng::Routine LoadNewGame();
    eng::Routine AnimationChooseColor();
    void LoadPlayer();
    void LoadPlayerUI();

    // The one step that passes the turn on (the road of a turn is told beside it).
    void AdvanceTurn() override;
    void StartTurn() override;
    void StartTurnMP();
    void PlayerPlay(LDPlayerController* playerController);
    void FocusPlayer(int index);
    void FocusUser();
    // The person taps the dice.
    void PlayClick();
    void PlayClickMP(int result);

    void WinGame(LDChessManager* chessManager) override;
    void StopGame();
    void StopAll();
    void AddPopupResult(LDPlayerController* playerController);
    // The next free rank index, -1 when none is free.
    int GetWinIndex() const;
    // The person leaves a running match.
    void ExitGame();
    // The history order of a left match: the seat of `first` first, then the others by
    // descending chips won.
    static std::vector<LDPlayerController*> ShortListPlayer(
        const std::vector<eng::Handle<LDPlayerController>>& playerControllers, LDTurnEnum first);
    void LoadMenuScene();
    void LoadNewGameAgain();
    void ShowPopupExit();

    // Resumes the stored offline match onto the freshly seated board; false (and the stored
    // match deleted) when there is none or it does not fit.
    bool LoadGame();
    // Rebuilds an online match from the room's snapshot.
    void LoadGameOnline(const LDGameLogicData& data);
    // Puts a restored token on its cell.
    void MoveChess(LDChessManager* chessManager);
    // Takes the next rank slot without paying.
    void AddPopupResultLoadGame(LDPlayerController* playerController);

    // Real seconds since the match clock started.
    std::int32_t MatchSeconds() const;

    static int CompareSort(const LDPlayerController* a, const LDPlayerController* b);
    static int CompareSortResult(const LDPlayerController* a, const LDPlayerController* b);

    // The seat of the first colour kicked a token of the second.
    void Kick(LDTurnEnum turnEnumKick, LDTurnEnum turnEnum) override;
    // Table talk and the kick-out popup.
    void ActionEmoji(int index) override;
    void ActionEmojiChat(LDEnumActionEmojiChat::ACTION action, LDTurnEnum playerHorse) override;

    // What the board asks of its match.
    bool SeatColours(std::size_t seat, LDTurnEnum& colour,
                     LDColorTableEnum& colourTable) const override;
    bool IsUserColour(LDTurnEnum turnEnum) const override;
    void TokenMoveStarted(LDTurnEnum turnEnum) override;
    void ResetTurnCount(LDTurnEnum turnEnum) override;
    bool TakeFirstFinish() override;
    virtual void ShowPopupKickUser();
    // The person sends an emoji or a phrase to the seat the picker was opened for.
    void SendEmoji(int i);
    void SendText(int i);
    // A bubble from one seat's chat position to another's.
    void SendEmojiMP(int i, LDTurnEnum target, LDTurnEnum owner);
    void SendTextMP(int i, LDTurnEnum target, LDTurnEnum owner);
    // Online: sends a chosen emoji or phrase to the other devices; installed by the room sync.
    static inline eng::PerGame<std::function<void(LDChatEnum, int, LDTurnEnum, LDTurnEnum)>>
        SendChat;

private:
    eng::Routine FinishedEarly();
    // Saves the offline match every real second while it runs.
    eng::Routine StartTime();
    void restoreRanks();
    void showRank(LDPlayerController* playerController, int rank);
    eng::Routine ShowPopupResultAfter(bool finishedEarly);
    eng::Routine Reaction(LDTurnEnum seat, std::vector<int> list, bool emoji, int delay);
    // A drawn reaction of a seat (emoji, phrase or none) from these lists.
    void react(LDPlayerController* seat, const std::vector<int>& emoji,
               const std::vector<int>& text);
    void startReaction(LDPlayerController* seat, const std::vector<int>& list, bool emoji);
    void sortSeats();
    void SaveLastSetting();

    double matchStart_ = 0;
    bool clockRunning_ = false;
    double matchEnd_ = 0;
};

}  // namespace TARN::LUDO
