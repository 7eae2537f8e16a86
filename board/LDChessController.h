#pragma once

#include <vector>

#include "core/LDEnums.h"
#include "engine/Behaviour.h"

namespace TARN::LUDO {

class LDChessboardController;
class LDChessboradIndex;
class LDChessManager;

// The behaviour of one token: the move the rules prepared for it, the offer of that move to
// the person, and what happens to the token when it kicks, dies or finishes. The walk and
// the timed sequences come with the match.
class LDChessController : public eng::Behaviour {
public:
    LDChessboardController* chessboardController = nullptr;
    LDChessManager* ChessManager = nullptr;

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

    // Links the token to its board; the tap area starts not pressable.
    void LoadChessUI(LDChessboardController* board);
    void AcceptRun();
    void DenyRun();
    void Reset();
    void Focus(bool b) { LightActive = b; }
    bool CanRunMove() const { return NextIndex != -1; }

    // This token kicks `chessManager`: the victim goes home at once and the match hears of it.
    void Kick(LDChessManager* chessManager);
    // The victim's way home: it ends in its house slot at full size.
    void AnimationDie();
    // The finished look.
    void Animation_End();
    // Aeroplane finish: the token goes back to its house slot, finished.
    void EndChina();

private:
    void placeInHouse();
};

}  // namespace TARN::LUDO
