#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Context.h"
#include "services/LDAdsEvent.h"

namespace TARN::LUDO {

class LDGameLogicController;
class LDInfoUserController;
class LDPopupExit;
class LDPopupGameController;
class LDPopupMenuController;

// What every button of the menu and the shared buttons of a board mean, from the shared
// state: a saved match of the current rule set or not, the play mode, whether a board is
// open. Online play goes through LDOnlinePlay.
class LDButtonManager : public eng::Behaviour {
public:
    static constexpr const char* kInAGame = "You are in a game\nExit game will lose";
    static constexpr const char* kExitWillLose = "Exit game will lose";
    static constexpr std::int64_t kTopUp = 50;

    // On a board: one match controller per table index; empty in the menu.
    std::vector<LDGameLogicController*> gameLogicControllers;
    LDPopupExit* PopupExit = nullptr;
    LDPopupExit* PopupExitQuickPlay = nullptr;
    LDInfoUserController* InfoUserController = nullptr;
    // Set in the menu.
    LDPopupMenuController* PopupMenuController = nullptr;
    // Set on a board: its presence means a board is open.
    LDPopupGameController* PopupGameController = nullptr;

    // Starting or resuming an offline match.
    void PlayClick();
    void QuickPlayClick();
    void PlayRecentlyClick();
    void DelayPlayRecentlyClick();
    void QuickPlayClickMP();
    void YesClick();
    void YesQuickPlayClick();
    void NoClick();
    void NewGame();
    void LoadNewGameAgain();

    // Leaving a board.
    void ExitGameClick();
    void ExitGameClickWithout();
    void LoadMenuScene();
    void ExitGameMissTurnOffline();

    // Mode and setup popups.
    void ShowPopupRuleOffline();
    void ShowPopupStatistic();
    void ShowPopupOnline();
    void ShowPopupRuleOnline();
    void ShowPopupChooseGame();
    void ShowPopupOnlineFriend();
    void ShowPopupChooseGameFriend();
    void ShowPopupPlayGame();
    void ClosePopupStatistic();
    void ClosePopupOnline();
    void ClosePopupPlayGame();
    void ClosePopupRuleOnline();
    void ClosePopupChooseGame();

    // The rate-the-game prompt and the links.
    void SetRankingDone();
    void SetRankingLate();
    void SetRankingNoThanks();
    void ShowFacebook();
    void ShowPopupRankingMenu();
    void ClosePopupRankingMenu();
    void ShowPopupRankingGame();
    void ClosePopupRankingGame();

    // The other screens of the menu and the board.
    void Speed(float scale);
    void ExitApplication();
    void ShowPopupHistory();
    void ClosePopupHistory();
    void ShowPopupChessboard(int index);
    void ClosePopupChessboard();
    void ShowPopupChangeName();
    void ClosePopupChangeName();
    void ConfirmPopupChangeName();
    void ShowPopupSetting();
    void ClosePopupSetting();
    void ShowPopupSettingPage1();
    void ShowPopupSettingPage2();
    void ShowPopupProfile();
    void ClosePopupProfile();
    void ShowPopupProfilePage1();
    void ShowPopupProfilePage2();
    void ShowPopupAboutUs();
    void ClosePopupAboutUs();
    void ShowPopupHowToPlayMenu();
    void ClosePopupHowToPlayMenu();
    void ShowPopupHowToPlayGame();
    void ClosePopupHowToPlayGame();
    void ClosePopupResult();
    void ClosePopupExit();
    void ClosePopupExitQuickPlay();
    void PopupExitOpen(bool open, const std::string& text);
    void PopupExitOpenQuickPlay(bool open, const std::string& text);

    // The rewards, the rewarded videos and the remove-ads purchase.
    void ShowVideoReward();
    void ShowVideoX2RewardDayOfWeek();
    void ShowPopupFreeChip();
    void ShowPopupX2Reward();
    void ClosePopupFreeChip();
    void ClosePopupX2Reward();
    void ClosePopupNoVideo();
    void ShowPopupSpin();
    void ClosePopupSpin();
    void ShowPopupSpinDice();
    void ClosePopupSpinDice();
    void ShowPopupDailyReward();
    void ClosePopupDailyReward();
    void ConfirmPopupDailyReward();
    void ShowPopupDailyGift();
    void ShowPopupShop();
    // Closes the shop page when it is open.
    void ClosePopupShop();
    void OnPressButtonRemoveAds();
    void OnPressButtonRestoreAds();
    void ClosePopupResultShop();
    // The texts the menu shows after a rewarded video.
    static std::string VideoCompleteText(const std::string& amountAndUnit);
    static std::string VideoNotCompleteText();
    // A house advertisement's link into the game: the feature it shows opens.
    void OpenAdLink(const std::string& link);

    bool IsOnBoard() const { return PopupGameController != nullptr; }

    // While active, the outcome of every rewarded video shows in the menu's text popup.
    void onEnable() override;
    void onDisable() override;

private:
    eng::Routine DelayPlayRecently();
    LDGameLogicController* currentGame() const;
    // Writes the saved match of the current rule set into the history as a loss, deletes
    // it and refreshes the profile bar.
    void abandonSavedMatch();
    void openGameScene();
    void click();
    void showText(const std::string& text);
    void onVideoFailed();

    std::vector<std::pair<LDAdsEvent*, LDAdsEvent::Ticket>> videoTickets_;
};

}  // namespace TARN::LUDO
