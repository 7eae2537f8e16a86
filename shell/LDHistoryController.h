#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace TARN::LUDO {

class LDGameHistoryData;
class LDPopupChessboardManager;

// One row of the history popup: when, the bet, the chips won, the result and the person's
// token; tapping it shows the board as it stood.
class LDHistoryController : public eng::Behaviour {
public:
    // The row's own parts, which live and die with it.
    eng::Text* TxtTimeEnd = nullptr;
    eng::Text* TxtBettery = nullptr;
    eng::Text* TxtChipInGame = nullptr;
    eng::Text* TxtResult = nullptr;
    eng::Image* ImgChess = nullptr;
    // Its height is the row's.
    eng::Image* BG = nullptr;
    eng::Handle<LDPopupChessboardManager> PopupChessboard;
    float Height = 0;
    // The entry's position in the stored history.
    int index = 0;

    void awake() override;

    void Load(const LDGameHistoryData& entry);
    void Click();
};

}  // namespace TARN::LUDO
