#pragma once

#include <functional>
#include <vector>

#include "core/LDEnums.h"
#include "engine/Behaviour.h"
#include "engine/Context.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/RoutineHandle.h"

namespace eng {
class Animator;
class Button;
}  // namespace eng

namespace TARN::LUDO {

class LDChessboardController;
class LDChessboradIndex;
class LDChessManager;

// The behaviour of one token: the move the rules prepared for it, the offer of that move to
// the person, the walk cell by cell once the move is chosen, and what happens to the token
// when it starts, kicks, dies or finishes.
class LDChessController : public eng::Behaviour {
public:
    // Seconds per step of a walk (Aeroplane walks 1.5 times faster).
    static constexpr float kStepTime = 0.15f;
    // Hears of every walk that ended, after the board recorded it (tools and checks);
    // empty by default. Each game context has its own.
    static inline eng::PerGame<std::function<void(LDChessController&)>> MoveObserver;

    eng::Handle<LDChessboardController> chessboardController;
    // The token's record, kept in the board's list for as long as the board lives.
    LDChessManager* ChessManager = nullptr;
    // Parts of the token's picture, when it has them: tap area, animator, pointer, glow,
    // and the burst shown where it dies (a template); they live and die with the token.
    eng::Button* button = nullptr;
    eng::Animator* Anim = nullptr;
    eng::GameObject* Arrow = nullptr;
    eng::GameObject* Light = nullptr;
    eng::Handle<eng::GameObject> EffectKick;

    // The prepared move: the cells passed in order (the last is the destination), the
    // destination index (-1: none), the walked count and the two states after it.
    std::vector<LDChessboradIndex*> NextStep;
    int NextIndex = -1;
    int NextCountWalk = -1;
    LDChessStateEnum ChessStateEnum = LDChessStateEnum::WAIT;
    LDChessNextStateEnum ChessNextStateEnum = LDChessNextStateEnum::UNKNOWN;

    // The offer: tap area, pointer arrow, glow, draw layer (mirrored on the parts above).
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
    void Focus(bool b);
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
    eng::Routine Animation_Start(LDChessManager* chessManager);
    void Animation_Move();
    void StopAnimationRun();
    void Animation_Win();
    eng::Routine AnimationVisible();
    eng::Routine Animation_Run();

    // This token kicks `chessManager`: the victim's record goes home at once, the match
    // hears of it, and the victim's picture travels home.
    void Kick(LDChessManager* chessManager);
    void Animation_Kick(LDChessManager* chessManager);
    // The burst at this token, then its death sequence back to its house slot.
    void AnimationDie();
    eng::Routine Animation_Die(LDChessManager* chessManager);
    // The finished look.
    void Animation_End();
    void ShakeChess();
    void PlayEffectKick();
    // Aeroplane finish: the token travels back to its house slot, finished.
    void EndChina();

    // The destination tint of the person's offline move.
    void _printSuggestChess(const std::vector<LDChessboradIndex*>& lsNextStep);
    void _returnSuggestChess();

private:
    eng::Routine recoverAfterKick();
    void turnToward(const LDChessboradIndex* cell);
    bool tintsDestination() const;
    void trigger(const char* set, const char* replaced);
    void apply();
};

}  // namespace TARN::LUDO
