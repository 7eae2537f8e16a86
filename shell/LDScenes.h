#pragma once

#include <string>

namespace TARN::LUDO {

// The names of the screens the menu opens: the menu and the offline board of the current
// rule set (Aeroplane and Don't Get Angry use one screen for both modes).
struct LDScenes {
    static constexpr const char* SceneMenu = "menuscene";
    static constexpr const char* ScenePlayIndia = "gamescene6";
    static constexpr const char* ScenePlayChina = "gamechinasceneonline";
    static constexpr const char* ScenePlayGermany = "gamegermanysceneonline";

    static std::string GAMESCENE();
};

}  // namespace TARN::LUDO
