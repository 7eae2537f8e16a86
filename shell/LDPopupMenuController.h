#pragma once

#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Context.h"
#include "engine/Handle.h"
#include "match/LDScrollingSheet.h"

namespace eng {
class Animator;
}

namespace TARN::LUDO {

class LDAnimatedPopup;
class LDButtonChooseGameController;
class LDButtonManager;
class LDPopupDailyRewardManager;
class LDPopupFreeChipManager;
class LDPopupNoVideoManager;
class LDPopupWeeklyBonus;
class LDPopupChangeNameManager;
class LDPopupChessboardManager;
class LDPopupChooseGame;
class LDPopupChooseRuleOnline;
class LDPopupExit;
class LDPopupHistoryManager;
class LDPopupLoading;
class LDPopupPlayGameController;
class LDPopupProfileManager;
class LDPopupBackGroundManager;
class LDPopupShopManager;
class LDPopupStatisticManager;

// The rate-the-game prompt: a plain popup with three answers.
using LDPopupRankingManager = LDAnimatedPopup;

// The menu's popups, its arrival steps and its back key.
class LDPopupMenuController : public eng::Behaviour {
public:
    eng::Handle<LDPopupChangeNameManager> PopupChangeNameManager;
    eng::Handle<LDPopupHistoryManager> PopupHistoryManager;
    eng::Handle<LDPopupChessboardManager> PopupChessboardManager;
    eng::Handle<LDPopupStatisticManager> PopupStatisticManager;
    eng::Handle<LDPopupStatisticManager> PopupOnline;
    eng::Handle<LDPopupBackGroundManager> PopupSettingManager;
    eng::Handle<LDPopupPlayGameController> PopupPlayGameController;
    eng::Handle<LDPopupAboutUsManager> PopupAboutUsManager;
    eng::Handle<LDPopupRankingManager> PopupRankingManager;
    eng::Handle<LDPopupHowToPlayController> PopupHowToPlayController;
    eng::Handle<LDPopupChooseRuleOnline> PopupChooseRuleOnline;
    eng::Handle<LDPopupChooseGame> PopupChooseGame;
    eng::Handle<LDPopupExit> PopupExit;
    eng::Handle<LDPopupLoading> PopupLoading;
    eng::Handle<LDPopupProfileManager> PopupProfile;
    eng::Handle<LDPopupWeeklyBonus> PopupDailyRewardManager;
    eng::Handle<LDPopupFreeChipManager> PopupFreeChipManager;
    // The no-video notice, and the text popup of the video results.
    eng::Handle<LDPopupNoVideoManager> PopupNoVideoManager;
    // Plain popups around the lucky wheel and the dice spin.
    eng::Handle<LDPopupNoVideoManager> PopupSpin;
    eng::Handle<LDPopupNoVideoManager> PopupSpinDice;
    eng::Handle<LDPopupDailyRewardManager> PopupDailyGift;
    eng::Handle<LDPopupShopManager> PopupShop;
    eng::Handle<LDButtonManager> ButtonManager;
    // The recently played setups shown on the menu, newest first.
    std::vector<eng::Handle<LDButtonChooseGameController>> RecentButtons;
    // The animators of every popup of the screen in drawing order, later ones on top: the
    // back key closes the topmost open one.
    std::vector<eng::Handle<eng::Animator>> Popups;

    void start() override;
    void update() override;

    // Fills the recent-setup buttons from the stored list.
    void LoadRecentGames();
    // Closes the topmost open popup; false when none is open.
    bool CloseTopPopup();
    void CheckRanking();

private:
    eng::Routine ShowBannerLater();
};

}  // namespace TARN::LUDO
