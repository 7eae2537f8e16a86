#pragma once

#include <vector>

#include "core/LDEnums.h"
#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

namespace TARN::LUDO {

class LDGameLogicController;
class LDPlayerManager;
class LDPopupChatEmoji;
class LDPopupChatText;
class LDPopupExit;
class LDPopupResultManager;

// The popups of one board: result, exit confirmation, kick-out message, how-to-play sheet,
// rate-the-game prompt and the two chat pickers. They present what the match decides.
class LDPopupGameController : public eng::Behaviour {
public:
    static constexpr const char* kKickUserText =
        "Kick out of game, because you have missing 5 turns.";

    eng::Handle<LDGameLogicController> GameLogicController;
    // The popups under this one's object.
    eng::Handle<LDPopupResultManager> PopupResultManager;
    eng::Handle<LDPopupChatEmoji> PopupChatEmoji;
    eng::Handle<LDPopupChatText> PopupChatText;
    eng::Handle<LDPopupExit> PopupExit;
    // Animators and text of popups under this one's object, which live and die with it.
    // The rate-the-game prompt and the how-to-play sheet are opened and closed here; their
    // contents belong to their own screens.
    eng::Animator* PopupRankingManager = nullptr;
    eng::Animator* PopupHowToPlayController = nullptr;
    eng::Animator* PopupKickUser = nullptr;
    eng::Text* TxtKickUser = nullptr;
    bool isEnd = false;

    void awake() override;
    void start() override;

    void ShowPopupExit();
    void LoadPopupExit(ExitNotifyEnum notifyEnum);
    void ClosePopupExit();
    void OpenPopupKickUser();
    void ClosePopupKickUser();
    void ShowPopupResult();
    void ClosePopupResult();
    void LoadPopupResult(const std::vector<LDPlayerManager>& playerManagers);
    void ShowPopupRanking();
    void ClosePopupRanking();
    void ShowPopupHowToPlay();
    void ClosePopupHowToPlay();
    void ShowPopupChatEmoji();
    void ClosePopupChatEmoji();
    void ShowPopupChatText();
    void ClosePopupChatText();
    void LoadPopupChatEmoji();
    void LoadPopupChatText();

private:
    eng::Routine FirstPlayHint();
};

}  // namespace TARN::LUDO
