#pragma once

#include <functional>
#include <vector>

#include "core/LDEnums.h"
#include "engine/Behaviour.h"
#include "engine/RoutineHandle.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

namespace TARN::LUDO {

class LDChessboardController;
class LDChessboradIndex;
class LDChessManager;

// The behaviour of one token: the move the rules prepared for it, the offer of that move to
// the person, the walk cell by cell once it is chosen, and the token's start, kick, death and
// finish sequences. The token object itself stands where the board records it; its picture
// (a child object) carries the looks: turning, spinning, and the trip home of a dead token.
class LDChessController : public eng::Behaviour {
public:
    // Seconds per step of a walk (Aeroplane walks 1.5 times faster).
    static constexpr float kStepTime = 0.15f;

    // Hears of every walk that ended, after the board recorded it (tools and checks);
    // empty by default.
    static inline std::function<void(LDChessController&)> MoveObserver;

    LDChessboardController* chessboardController = nullptr;
    LDChessManager* ChessManager = nullptr;
    eng::Animator* Anim = nullptr;
    // The drawn picture of the token, a child of the token object.
    eng::GameObject* Picture = nullptr;
    // The burst shown where a token dies; none shows nothing.
    eng::GameObject* EffectKick = nullptr;

    // The prepared move: the cells passed in order (the last is the destination), the
    // destination index (-1: none), the walked count and the two states after it.
    std::vector<LDChessboradIndex*> NextStep;
    int NextIndex = -1;
    int NextCountWalk = -1;
    LDChessStateEnum ChessStateEnum = LDChessStateEnum::WAIT;
    LDChessNextStateEnum ChessNextStateEnum = LDChessNextStateEnum::UNKNOWN;

    // The offer: tap area, pointer arrow, glow, draw layer.
    bool ButtonInteractable = false;
    bool ArrowActive = false;
    bool LightActive = false;
    int CanvasOrder = 1;
    // Display scale while offered: 1.2 offline, 1.5 online, fixed when the token is made.
    float _indexScale = 1.2f;
    // The finished look (after Animation_End or EndChina).
    bool ShowsEnd = false;
    // A walk is under way.
    bool IsWalking = false;

    // Links the token to its board; the tap area starts not pressable.
    void LoadChessUI(LDChessboardController* board);
    void AcceptRun();
    void DenyRun();
    void Reset();
    void Focus(bool b) { LightActive = b; }
    bool CanRunMove() const { return NextIndex != -1; }

    // Starts the prepared move: the seat's clocks stop and the token walks.
    void Run();
    // Run() when a move is prepared.
    bool CanRun();
    // The walk alone, without stopping the seat's clocks.
    void RunMP();
    // The tap on an offered token.
    void OnClick();

    eng::Routine MoveChess(std::vector<LDChessboradIndex*> nextStep, LDChessManager* chessManager,
                           float time);
    eng::Routine ScaleRun(LDChessManager* chessManager, float time);

    // This token kicks `chessManager`: the victim goes home at once and the match hears of it.
    void Kick(LDChessManager* chessManager);
    // The burst where this token stands, then its way home.
    void AnimationDie();
    eng::Routine Animation_Start(LDChessManager* chessManager);
    eng::Routine Animation_Kick(LDChessManager* chessManager);
    eng::Routine Animation_Die(LDChessManager* chessManager);
    void Animation_Move();
    void StopAnimationRun();
    // The finished look.
    void Animation_End();
    void Animation_Win();
    eng::Routine AnimationVisible();
    eng::Routine Animation_Run();
    void ShakeChess();
    void PlayEffectKick();
    // Aeroplane finish: the token goes back to its house slot, finished.
    void EndChina();

    // The destination tint of the person's offline move.
    void _printSuggestChess(const std::vector<LDChessboradIndex*>& lsNextStep);
    void _returnSuggestChess();

private:
    void setTrigger(const char* set, const char* reset);
    // Puts the token object on its house slot at once; the picture keeps its place on screen
    // and is left to travel there.
    void placeInHouse();
    void turnPictureToward(const LDChessboradIndex* cell);
    void resetPictureUp();
    bool tintsDestination() const;
};

}  // namespace TARN::LUDO
