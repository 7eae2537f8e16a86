#pragma once

#include "services/LDAnimatedPopup.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace TARN::LUDO {

// The menu's settings popup (colour, background, vibration, sound, language). On the very
// first launch it grants the starting balance and opens by itself on its first page.
class LDPopupSettingManager : public LDAnimatedPopup {
public:
    static constexpr std::int64_t kFirstChips = 1000;
    static constexpr std::int64_t kFirstGems = 100;

    // The popup's own parts, which live and die with it.
    eng::GameObject* Page1 = nullptr;
    eng::Text* NameImg = nullptr;

    void start() override;

    void Show() override;
    void OpenPage1();
    void OpenPage2();
};

}  // namespace TARN::LUDO
