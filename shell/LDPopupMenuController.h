#pragma once

#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Context.h"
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
    LDPopupChangeNameManager* PopupChangeNameManager = nullptr;
    LDPopupHistoryManager* PopupHistoryManager = nullptr;
    LDPopupChessboardManager* PopupChessboardManager = nullptr;
    LDPopupStatisticManager* PopupStatisticManager = nullptr;
    LDPopupStatisticManager* PopupOnline = nullptr;
    LDPopupBackGroundManager* PopupSettingManager = nullptr;
    LDPopupPlayGameController* PopupPlayGameController = nullptr;
    LDPopupAboutUsManager* PopupAboutUsManager = nullptr;
    LDPopupRankingManager* PopupRankingManager = nullptr;
    LDPopupHowToPlayController* PopupHowToPlayController = nullptr;
    LDPopupChooseRuleOnline* PopupChooseRuleOnline = nullptr;
    LDPopupChooseGame* PopupChooseGame = nullptr;
    LDPopupExit* PopupExit = nullptr;
    LDPopupLoading* PopupLoading = nullptr;
    LDPopupProfileManager* PopupProfile = nullptr;
    LDPopupWeeklyBonus* PopupDailyRewardManager = nullptr;
    LDPopupFreeChipManager* PopupFreeChipManager = nullptr;
    // The no-video notice, and the text popup of the video results.
    LDPopupNoVideoManager* PopupNoVideoManager = nullptr;
    // Plain popups around the lucky wheel and the dice spin.
    LDPopupNoVideoManager* PopupSpin = nullptr;
    LDPopupNoVideoManager* PopupSpinDice = nullptr;
    LDPopupDailyRewardManager* PopupDailyGift = nullptr;
    LDPopupShopManager* PopupShop = nullptr;
    LDButtonManager* ButtonManager = nullptr;
    // The recently played setups shown on the menu, newest first.
    std::vector<LDButtonChooseGameController*> RecentButtons;
    // The animators of every popup of the screen in drawing order, later ones on top: the
    // back key closes the topmost open one.
    std::vector<eng::Animator*> Popups;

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
