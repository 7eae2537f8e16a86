#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class Animator;
}

namespace TARN::LUDO {

class LDChessboardController;
class LDGameHistoryData;

// A small four-seat board that shows a history entry's tokens where they stood.
class LDPopupChessboardManager : public eng::Behaviour {
public:
    // The popup's own board and animator, which live and die with it.
    LDChessboardController* Chessboard = nullptr;
    eng::Animator* Anim = nullptr;

    void awake() override;

    // Each record goes to the view's token of its colour and house place; records that do
    // not fit the view are left out.
    void Load(const LDGameHistoryData& entry);
    void Show();
    void Close();

private:
    void buildBoard();
};

}  // namespace TARN::LUDO
