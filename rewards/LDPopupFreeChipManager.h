#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Behaviour.h"

namespace eng {
class Animator;
class Button;
class Text;
}  // namespace eng

namespace TARN::LUDO {

// The watch-a-video offer: says what a video pays, and its watch button closes the popup
// and runs the offer's action a moment later.
class LDPopupFreeChipManager : public eng::Behaviour {
public:
    // The popup's own parts, which live and die with it.
    eng::Text* TxtFreeChip = nullptr;
    eng::Text* TxtButtonWatch = nullptr;
    eng::Button* btnWatch = nullptr;
    eng::Animator* Anim = nullptr;

    void Load();
    void Load(std::int64_t currency, const std::string& txtunit);
    void OnClickWatchVideo(std::function<void()> callFunction);
    void Show();
    void Close();
    bool IsOpen() const;
    void _showActionOnClick();
    void _closeNow();
    eng::Routine _delayShowAds(std::function<void()> callAction);

    void awake() override;

private:
    std::function<void()> _callFunction;
};

}  // namespace TARN::LUDO
