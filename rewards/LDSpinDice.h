#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

namespace TARN::LUDO {

class LDDiceSide;
class LDPopupNoVideoManager;

// The dice spin: a free roll of a prize die every six hours. A roll flickers through the
// faces for three or four seconds; the face on show when it stops is the prize.
class LDSpinDice : public eng::Behaviour {
public:
    // The popup's own sides, buttons and labels, which live and die with it.
    std::vector<LDDiceSide*> DiceSides;
    std::vector<std::int32_t> Rewards;
    eng::Text* TxtTimeHour = nullptr;
    eng::Button* BtnPlay = nullptr;
    eng::Button* BtnStop = nullptr;
    eng::Button* GetX2 = nullptr;
    eng::Handle<LDPopupNoVideoManager> PopupResult;
    eng::Text* TxtResult = nullptr;
    eng::Image* Dice = nullptr;
    std::vector<std::string> DiceImgs;
    bool isSpin = false;
    std::int32_t Ran = 0;

    void Play();
    void Stop();
    void ShowButtonPlay(bool b);
    eng::Routine ShowTime();
    eng::Routine spin();
    eng::Routine stop();
    void GetClick();
    void GetX2Click();

    void awake() override;

private:
    std::int32_t amount() const;
    // The die's own button follows the play button.
    eng::Button* diceButton() const;
};

}  // namespace TARN::LUDO
