#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "board/LDAIProcessController.h"
#include "board/LDBoardSeat.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Context.h"
#include "engine/RoutineHandle.h"
#include "match/LDPlayerManager.h"
#include "match/LDProbabilityPlayer.h"

namespace eng {
class Animator;
class Button;
class GameObject;
class Image;
class Outline;
class Text;
}  // namespace eng

namespace TARN::LUDO {

class LDChessboardController;
class LDDiceController;
class LDGameLogicController;

// One seat of the match: its clock, its throws, the hand-over of the throw to the board,
// the computer's choice, the passing of the turn and the chips on display.
class LDPlayerController : public LDBoardSeat {
public:
    bool DiceOnLeft() const override { return isLeftHandDice; }

    // Seconds a seat has for its turn.
    static constexpr double TimeDown = 10;
    // Gems one paid re-throw costs.
    static constexpr std::int64_t kShakeCost = 2;

    LDPlayerManager PlayerManager;
    eng::Handle<LDDiceController> Dice;
    eng::Handle<LDChessboardController> ChessboardController;
    eng::Handle<LDGameLogicController> GameLogicController;
    LDAIProcessController AIProcessController;
    LDProbabilityPlayer ProbabilityPlayer;

    // Where the dice stands for this seat; where a seat that is not the person's sits.
    eng::Handle<eng::GameObject> DicePosition;
    eng::Handle<eng::GameObject> ChatPosition;
    eng::Handle<eng::GameObject> ScalePosition;

    // The seat's panel; made in awake when the scene gave none. Parts of the seat's own
    // object, they live and die with it.
    eng::Text* TxtPlayerName = nullptr;
    eng::Text* TxtPlayerChip = nullptr;
    eng::Image* ImgPlayer = nullptr;
    eng::Text* TxtResult = nullptr;
    eng::Outline* OutlineResult = nullptr;
    eng::Animator* Anim = nullptr;
    eng::Image* TimeBoardAvatar = nullptr;
    eng::Button* _btnBuyAShakeDice = nullptr;
    eng::Image* TimeShakeDice = nullptr;
    eng::Text* _txtGemSub = nullptr;

    bool isUser = false;
    bool isPlay = false;
    bool IsAction = false;
    bool isLeftHandDice = false;
    std::int32_t AIStyle = 0;
    bool MissSelectChess = false;
    bool WaitShakeDice = false;
    // Sixes thrown in a row in this turn (Don't Get Angry: also failed throws from the house).
    int CountTurn = 0;

    eng::RoutineHandle CountDownOffline;
    eng::RoutineHandle CountDownAIOffline;
    eng::RoutineHandle VibrationWaitRedCountDown;
    eng::RoutineHandle CountDownSuggestOffline;

    void awake() override;

    std::int32_t MissCount() const { return PlayerManager.MissCount; }
    void setMissCount(std::int32_t count) { PlayerManager.MissCount = count; }
    std::int64_t CountTurnOffline() const { return PlayerManager.CountTurnOffline; }

    void LoadPlayer();
    void LoadUserUI();
    void BeginPlay();
    void Play();

    void PlayClick();
    void PlayClickLucky(float percent);
    void PlayClick(int result);
    void PlayClickWithInclude(const std::vector<int>& exclude);
    void PlayClickWithLucky(const std::vector<int>& include, const std::vector<int>& lucky,
                            float percent);
    void PlayClickWithIncludeAI(const std::vector<int>& exclude);
    void PlayClickAI();
    void PlayClickWait();
    void PlayMissTurn();
    void WiggleDice();
    void BuyShakeDice();

    void Next();
    void NextTurn();

    void StopCountDown();
    void StopCountDownOffline();
    void StopCountDownAIOffline();
    void StopCountDownFull();
    void HideTimer();

    void SubChip(std::int64_t chip);
    void AddChip(std::int64_t chip);
    void AnimationShowChip();
    void Visible(bool b);

    // The ring's state, for the front end and for tests.
    bool RingVisible() const;
    bool RingRed() const;
    float RingFill() const;

    static std::vector<int> Remove6FromList(std::vector<int> list);
    static std::vector<int> Merge2List(const std::vector<int>& include,
                                       const std::vector<int>& lucky);
    static bool CheckIsHas(const std::vector<int>& list, int k);

private:
    // The person on this device, playing by hand (not through the automatic play).
    bool playsByHand() const;
    // Through the match controller's one step that passes the turn.
    void advanceTurn();
    eng::Routine BeginPlayAfterPause();
    eng::Routine CountDownOfflineRoutine();
    eng::Routine CountDownAIOfflineRoutine(int seconds);
    eng::Routine VibrationAfterRed();
    eng::Routine SuggestWindow();
    eng::Routine ShowGemSub();
    eng::Routine NextTurnAfterPause();
    eng::Routine ShowChip();
    // The after-throw sequence of the rule set (`timeout` false) or the one that finishes the
    // person's turn after a timeout (`timeout` true).
    eng::Routine CallSuggestAway(bool timeout);
    void startSuggestWindow();
    void startSuggestion(bool timeout);
    void setRing(float fill, bool red);
    void lockSeat();
    void react(int action);

    eng::RoutineHandle beginPlay_;
    eng::RoutineHandle suggestion_;
    eng::RoutineHandle nextTurn_;
    eng::RoutineHandle showChip_;
    eng::RoutineHandle gemSub_;
};

}  // namespace TARN::LUDO
