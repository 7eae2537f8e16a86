#pragma once

namespace eng {
class Runtime;
}

namespace TARN::LUDO {

class LDGameController;
class LDPopupMenuController;

// Builds the menu screen: the header, the play buttons, the recent setups and every
// popup, wired to the menu's button manager.
class LDMenuSceneBuilder {
public:
    // The compiled screen it lays the menu out from, when the asset store holds it.
    static constexpr const char* kScreen = "Menu";

    static LDPopupMenuController* Build(eng::Runtime& runtime);
    // Registers the menu, the offline board of each rule set and the online board under their
    // screen names.
    static void RegisterScenes(eng::Runtime& runtime);
    // The leave button, exit popup and in-match menu of a board, through a button manager.
    static void AddBoardButtons(LDGameController* screen);
};

}  // namespace TARN::LUDO
