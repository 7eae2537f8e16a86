#pragma once

#include <array>
#include <cstdint>

#include "services/LDAnimatedPopup.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace TARN::LUDO {

// The menu's settings popup of colour, background, vibration and sound. On the very first
// launch it grants the starting balance and opens by itself on its first page.
class LDPopupBackGroundManager : public LDAnimatedPopup {
public:
    static constexpr std::int64_t kFirstChips = 1000;
    static constexpr std::int64_t kFirstGems = 100;
    // The localized titles, in the order of `Titles`.
    static constexpr std::array<const char*, 4> kTitleKeys = {
        "KEY_LUDO_ONLINE_TITLE_COLOR", "KEY_LUDO_ONLINE_TITLE_BACKGROUND",
        "KEY_LUDO_ONLINE_TITLE_VIBRATION", "KEY_LUDO_ONLINE_TITLE_SOUND"};

    eng::GameObject* Page1 = nullptr;
    // The colour, background, vibration and sound titles.
    std::array<eng::Text*, 4> Titles{};

    void start() override;

    void Show() override;
    void OpenPage1();
};

}  // namespace TARN::LUDO
