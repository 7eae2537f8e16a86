#pragma once

#include <vector>

#include "engine/Behaviour.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace TARN::LUDO {

// One setup of the setup list (seats and tokens per player), drawn with the person's token;
// the extra last-setup button also says whether it plays or continues.
class LDButtonChooseGameController : public eng::Behaviour {
public:
    static constexpr const char* kPlay = "Play";
    static constexpr const char* kContinue = "Continue";

    int ChessCount = 2;
    int TableIndex = 2;
    bool isNeedLoadPlayMode = false;
    // This button's own parts (below), which live and die with it.
    eng::Button* BtnPlay = nullptr;
    // Token pictures; the first n show for n tokens.
    std::vector<eng::GameObject*> ListChessCount;
    eng::Image* ButtonImg = nullptr;
    eng::Image* PlayerCountImg = nullptr;
    eng::Text* TxtPlayMode = nullptr;
    eng::Image* PlayMode = nullptr;
    eng::GameObject* Gray = nullptr;
    // The label reads "Play" even when a saved match exists.
    bool IsLoadFileSave = false;

    void setChooseGame(int tableIndex, int chessCountIndex);
    // Copies this setup into the match settings.
    void ClickChooseGame();
    void Enable();
    void Disable();
    // The last-setup button: the saved match's setup when there is one, else four seats
    // with four tokens.
    void LoadLastGameSetting();
    void LoadUI();
};

}  // namespace TARN::LUDO
