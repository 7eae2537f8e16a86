/*
 * Handles the button presses of both the menu and the board, passing them on to popups, stored
 * data, the online mode and scene changes. Starting a match first checks for a saved one: most
 * paths then ask through a confirmation popup, whose answer either gives the save up or opens the
 * game scene with it. The mode held by LDOnlinePlay decides where QuickPlayClickMP leads, so it
 * has to be set beforehand. Popups and controllers are checked for null, since the same handlers
 * serve scenes that hold different ones.
 */
#include "shell/LDButtonManager.h"

#include <charconv>

#include "board/LDPopupBackGroundManager.h"
#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "data/LDGameHistoryData.h"
#include "data/LDGameLogicData.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "engine/Wait.h"
#include "match/LDGameLogicController.h"
#include "match/LDInfoUserController.h"
#include "match/LDListChooseColorManager.h"
#include "match/LDMatchSnapshot.h"
#include "match/LDPlayerController.h"
#include "match/LDPopupChangeNameManager.h"
#include "match/LDPopupExit.h"
#include "match/LDPopupGameController.h"
#include "match/LDPopupProfileManager.h"
#include "match/LDSoundManager.h"
#include "match/LDSpeedSettingManager.h"
#include "services/LDAdsManager.h"
#include "services/LDRankingManager.h"
#include "shell/LDLinkOpener.h"
#include "shell/LDOnlinePlay.h"
#include "shell/LDPopupChessboardManager.h"
#include "shell/LDPopupChooseGame.h"
#include "shell/LDPopupChooseRuleOnline.h"
#include "shell/LDPopupHistoryManager.h"
#include "shell/LDPopupMenuController.h"
#include "shell/LDPopupPlayGameController.h"
#include "shell/LDPopupStatisticManager.h"
#include "shell/LDScenes.h"

namespace TARN::LUDO {

namespace {

// Reads the leading digits only, so "75s" gives 75; from_chars leaves the value untouched on
// failure, so empty, non-numeric or overflowing text gives 0.
std::int32_t playSeconds(const std::string& text) {
    std::int32_t seconds = 0;
    std::from_chars(text.data(), text.data() + text.size(), seconds);
    return seconds;
}

// A player with no chips at all gets a few, so an offline match can always start.
void topUpBrokePlayer() {
    // The test is for exactly zero: a player with a single chip keeps just that one.
    if (LDDataManager::getPlayerChip() == 0) LDDataManager::setPlayerChip(LDButtonManager::kTopUp);
}

// Lets callers hand over a popup field without testing it; the controller that holds the field
// must still be checked before it is read.
template <class Popup>
void show(Popup* popup) {
    if (popup != nullptr) popup->Show();
}

template <class Popup>
void close(Popup* popup) {
    if (popup != nullptr) popup->Close();
}

// Shared by both confirmation popups. The text matters only when opening, which is why callers
// that close pass an empty one.
void openConfirmation(LDPopupExit* popup, bool open, const std::string& text) {
    if (popup == nullptr) return;
    if (!open) {
        popup->Close();
        return;
    }
    popup->TxtDes->setText(text);
    popup->Show();
}

}  // namespace

void LDButtonManager::click() {
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::BUTTON);
}

// Each table index has its own controller. A negative index turns into a huge unsigned number,
// fails the bound check and gives null like any index past the end.
LDGameLogicController* LDButtonManager::currentGame() const {
    const auto table = static_cast<std::size_t>(LDBetteryManager::getCurrentTableIndex());
    return table < gameLogicControllers.size() ? gameLogicControllers[table] : nullptr;
}

void LDButtonManager::openGameScene() {
    runtime().loadScene(LDScenes::GAMESCENE());
}

void LDButtonManager::PlayClick() {
    click();
    if (!LDDataManager::isHasFileSaveGame())
        ShowPopupPlayGame();
    else
        PopupExitOpen(true, kInAGame);
}

// Unlike PlayClick, this resumes a saved match at once, without asking; only without one does the
// setup popup open, in its non-friend form.
void LDButtonManager::QuickPlayClick() {
    click();
    LDOnlinePlay::Get().SetOfflineMode(true);
    if (LDDataManager::isHasFileSaveGame()) {
        openGameScene();
        return;
    }
    if (PopupMenuController != nullptr && PopupMenuController->PopupChooseGame != nullptr)
        PopupMenuController->PopupChooseGame->Show(false);
}

// Without a saved match the outcome depends on the current LDOnlinePlay mode, because
// QuickPlayClickMP switches on it; DelayPlayRecently sets OFFLINE first so that the game scene
// opens.
void LDButtonManager::PlayRecentlyClick() {
    LDOnlinePlay::Get().SetOfflineMode(true);
    if (LDDataManager::isHasFileSaveGame())
        PopupExitOpenQuickPlay(true, kInAGame);
    else
        QuickPlayClickMP();
}

void LDButtonManager::DelayPlayRecentlyClick() {
    click();
    startRoutine(DelayPlayRecently());
}

eng::Routine LDButtonManager::DelayPlayRecently() {
    // Control goes back to the caller here; the mode change and the start follow after 0.3
    // seconds.
    co_await eng::Seconds(0.3);
    LDOnlinePlay::Get().SetMode(LDOnlineMode::OFFLINE);
    // A saved match is not dropped here: the confirmation of PlayRecentlyClick records it
    // as a loss when the player gives it up.
    PlayRecentlyClick();
}

// Starts play according to the mode chosen earlier: NORMAL connects and leaves the scene as it is,
// OFFLINE opens the game scene directly.
void LDButtonManager::QuickPlayClickMP() {
    LDOnlinePlay& online = LDOnlinePlay::Get();
    switch (online.Mode()) {
        case LDOnlineMode::NORMAL:
            online.SetOfflineMode(false);
            online.ConnectForOnlinePlay();
            break;
        case LDOnlineMode::OFFLINE:
            online.SetOfflineMode(true);
            openGameScene();
            break;
        // Other modes, such as FRIEND, start nothing from here.
        default:
            break;
    }
}

// Gives up the saved match. The history entry and the loss come from the save's contents, so they
// are written before the file is deleted.
void LDButtonManager::abandonSavedMatch() {
    if (std::optional<LDGameLogicData> saved = LDDataManager::LoadGame()) {
        LDDataManager::SaveHistory(LDGameHistoryData(*saved));
        LDDataManager::setGameLose(playSeconds(saved->TimePlay));
    }
    // Deleted even when nothing could be loaded, so isHasFileSaveGame does not go on reporting the
    // match just given up.
    LDDataManager::deleteFileSaveGame();
    // Comes last so that the user info is loaded after the loss has been recorded.
    if (InfoUserController != nullptr) InfoUserController->Load();
}

// Answers two questions with one handler: on the board "yes" leaves the running match, elsewhere
// it gives up the saved one and starts anew in the current mode.
void LDButtonManager::YesClick() {
    click();
    if (IsOnBoard()) {
        if (LDGameLogicController* game = currentGame()) game->ExitGame();
        return;
    }
    abandonSavedMatch();
    PopupExitOpen(false, {});
    QuickPlayClickMP();
}

// The counterpart of YesClick for the quick-play popup: it skips the mode switch and opens the
// game scene with the last table and token count.
void LDButtonManager::YesQuickPlayClick() {
    click();
    abandonSavedMatch();
    PopupExitOpenQuickPlay(false, {});
    topUpBrokePlayer();
    LDBetteryManager::setCurrentTableIndex(LDDataManager::getLastTable());
    LDBetteryManager::setCurrentChessCount(LDDataManager::getLastChessCount());
    // The first bet is the one that needs no chips to cover it, so the new match does not depend
    // on the player's balance.
    LDBetteryManager::setCurrentBettery(std::stoll(LDConfig::GAMEPLAY::KEY_LIST_BET.front()));
    openGameScene();
}

// On the board "no" just closes the question and play goes on. Elsewhere it means keeping the
// saved match, so the game scene opens with the save still in place.
void LDButtonManager::NoClick() {
    click();
    if (IsOnBoard()) {
        PopupExitOpen(false, {});
        return;
    }
    openGameScene();
}

// Drops the save without a history entry or a loss, unlike abandonSavedMatch.
void LDButtonManager::NewGame() {
    click();
    LDDataManager::deleteFileSaveGame();
    topUpBrokePlayer();
    openGameScene();
}

// The colour choices are reset before the scene loads, so the new match does not begin with those
// of the last one.
void LDButtonManager::LoadNewGameAgain() {
    click();
    LDListChooseColorManager::getInstance()->resetListChooseColor();
    openGameScene();
}

void LDButtonManager::ExitGameClick() {
    click();
    LDGameLogicController* game = currentGame();
    // With no match, or one that has ended, there is nothing left to lose and the menu opens
    // without a question.
    if (game == nullptr || game->isEnd)
        LoadMenuScene();
    else
        PopupExitOpen(true, kExitWillLose);
}

// Leaves the board without asking. What happens to the match depends on whose turn it is and
// whether it is online.
void LDButtonManager::ExitGameClickWithout() {
    LDGameLogicController* game = currentGame();
    if (game == nullptr) {
        LoadMenuScene();
        return;
    }
    // On the user's turn the match is kept: its snapshot is taken while the controller still
    // exists, before the menu scene replaces the board.
    if (game->CheckTurnUser()) {
        LDDataManager::SaveGame(LDMatchSnapshot::Of(*game));
        LoadMenuScene();
        return;
    }
    // Outside the user's turn nothing is saved. Offline, the match is also marked as ended and the
    // menu opens; online, the menu opens only if the match had already ended, otherwise just
    // isExit is set and the scene stays.
    game->isExit = true;
    if (!LDBetteryManager::getModeOnline()) {
        game->isEnd = true;
        LoadMenuScene();
    } else if (game->isEnd) {
        LoadMenuScene();
    }
}

// The common way back to the menu: the interstitial is requested before the scene change, and the
// colour choices are reset for the next match.
void LDButtonManager::LoadMenuScene() {
    LDAdsManager::ShowInterstitialIfAllowed();
    runtime().loadScene(LDScenes::SceneMenu);
    LDListChooseColorManager::getInstance()->resetListChooseColor();
}

// Does nothing online. Offline the save is deleted without being recorded, and the exit itself
// goes through LDOnlinePlay rather than LoadMenuScene.
void LDButtonManager::ExitGameMissTurnOffline() {
    if (LDBetteryManager::getModeOnline()) return;
    LDAdsManager::ShowInterstitialIfAllowed();
    LDDataManager::deleteFileSaveGame();
    LDOnlinePlay::Get().ExitGameMPS();
}

// The rule popup is given its next step as a callback. The callback captures this manager, which
// must therefore still exist when the popup calls it.
void LDButtonManager::ShowPopupRuleOffline() {
    click();
    if (PopupMenuController != nullptr && PopupMenuController->PopupChooseRuleOnline != nullptr)
        PopupMenuController->PopupChooseRuleOnline->Show([this] { ShowPopupStatistic(); });
}

// Checks the online setting first, so an offline rule choice made while that setting is on
// continues to the online popup instead.
void LDButtonManager::ShowPopupStatistic() {
    if (LDBetteryManager::getModeOnline()) {
        ShowPopupOnline();
        return;
    }
    click();
    LDOnlinePlay::Get().SetMode(LDOnlineMode::OFFLINE);
    if (PopupMenuController == nullptr) return;
    close(PopupMenuController->PopupChooseRuleOnline);
    show(PopupMenuController->PopupStatisticManager);
}

// The mode is set before the null check, so a later QuickPlayClickMP sees NORMAL even if no popup
// could be shown.
void LDButtonManager::ShowPopupOnline() {
    click();
    LDOnlinePlay::Get().SetMode(LDOnlineMode::NORMAL);
    if (PopupMenuController == nullptr) return;
    close(PopupMenuController->PopupChooseRuleOnline);
    show(PopupMenuController->PopupOnline);
}

// Same rule popup as the offline path, but here it continues to the setup popup and leaves the
// mode unchanged.
void LDButtonManager::ShowPopupRuleOnline() {
    click();
    if (PopupMenuController != nullptr && PopupMenuController->PopupChooseRuleOnline != nullptr)
        PopupMenuController->PopupChooseRuleOnline->Show([this] { ShowPopupChooseGame(); });
}

void LDButtonManager::ShowPopupChooseGame() {
    click();
    if (PopupMenuController == nullptr || PopupMenuController->PopupChooseGame == nullptr) return;
    close(PopupMenuController->PopupChooseRuleOnline);
    PopupMenuController->PopupChooseGame->Show(false);
}

void LDButtonManager::ShowPopupOnlineFriend() {
    click();
    if (PopupMenuController != nullptr && PopupMenuController->PopupChooseRuleOnline != nullptr)
        PopupMenuController->PopupChooseRuleOnline->Show([this] { ShowPopupChooseGameFriend(); });
}

// FRIEND is set before the setup popup opens, and true asks for its friend form;
// ShowPopupChooseGame passes false.
void LDButtonManager::ShowPopupChooseGameFriend() {
    click();
    LDOnlinePlay::Get().SetMode(LDOnlineMode::FRIEND);
    if (PopupMenuController == nullptr || PopupMenuController->PopupChooseGame == nullptr) return;
    close(PopupMenuController->PopupChooseRuleOnline);
    PopupMenuController->PopupChooseGame->Show(true);
}

void LDButtonManager::ShowPopupPlayGame() {
    click();
    if (PopupMenuController != nullptr) show(PopupMenuController->PopupPlayGameController);
}

void LDButtonManager::ClosePopupStatistic() {
    if (PopupMenuController != nullptr) close(PopupMenuController->PopupStatisticManager);
}

void LDButtonManager::ClosePopupOnline() {
    click();
    if (PopupMenuController != nullptr) close(PopupMenuController->PopupOnline);
}

void LDButtonManager::ClosePopupPlayGame() {
    click();
    if (PopupMenuController != nullptr) close(PopupMenuController->PopupPlayGameController);
}

void LDButtonManager::ClosePopupRuleOnline() {
    click();
    if (PopupMenuController != nullptr) close(PopupMenuController->PopupChooseRuleOnline);
}

void LDButtonManager::ClosePopupChooseGame() {
    click();
    if (PopupMenuController != nullptr) close(PopupMenuController->PopupChooseGame);
}

// The answer is stored and the popup closed before the store page opens, so both are done by the
// time the player is sent there.
void LDButtonManager::SetRankingDone() {
    click();
    LDRankingManager::getInstance()->setCurrentRankingEnum(LDRankingEnum::DONE);
    ClosePopupRankingMenu();
    LDLinkOpener::Open(LDLinkOpener::StorePage());
}

void LDButtonManager::SetRankingLate() {
    click();
    LDRankingManager::getInstance()->setCurrentRankingEnum(LDRankingEnum::LATE);
    ClosePopupRankingMenu();
}

void LDButtonManager::SetRankingNoThanks() {
    click();
    LDRankingManager::getInstance()->setCurrentRankingEnum(LDRankingEnum::NO_THANKS);
    ClosePopupRankingMenu();
}

void LDButtonManager::ShowFacebook() {
    click();
    LDLinkOpener::Open(LDLinkOpener::SocialPage());
}

void LDButtonManager::ShowPopupRankingMenu() {
    if (PopupMenuController != nullptr) show(PopupMenuController->PopupRankingManager);
}

// Closes the ranking popup of the menu and of the board alike, so the three ranking answers work
// in either scene.
void LDButtonManager::ClosePopupRankingMenu() {
    if (PopupMenuController != nullptr) close(PopupMenuController->PopupRankingManager);
    if (PopupGameController != nullptr) PopupGameController->ClosePopupRanking();
}

void LDButtonManager::ShowPopupRankingGame() {
    click();
    if (PopupGameController != nullptr) PopupGameController->ShowPopupRanking();
}

void LDButtonManager::ClosePopupRankingGame() {
    click();
    if (PopupGameController != nullptr) PopupGameController->ClosePopupRanking();
}

// Changes the runtime's shared clock, so the scale is not confined to the match.
void LDButtonManager::Speed(float scale) {
    runtime().time().setTimeScale(scale);
}

void LDButtonManager::ExitApplication() {
    click();
    runtime().quit();
}

void LDButtonManager::ShowPopupHistory() {
    click();
    if (PopupMenuController == nullptr || PopupMenuController->PopupHistoryManager == nullptr)
        return;
    // The history is read again at each opening, before the popup shows, so matches recorded since
    // the last time are included.
    PopupMenuController->PopupHistoryManager->Load(LDDataManager::LoadHistory());
    PopupMenuController->PopupHistoryManager->Show();
}

void LDButtonManager::ClosePopupHistory() {
    click();
    if (PopupMenuController != nullptr) close(PopupMenuController->PopupHistoryManager);
}

void LDButtonManager::ShowPopupChessboard(int index) {
    click();
    if (PopupMenuController == nullptr || PopupMenuController->PopupChessboardManager == nullptr)
        return;
    // An index without a history entry gives an empty optional, and the popup then stays closed.
    if (std::optional<LDGameHistoryData> entry = LDDataManager::LoadHistoryIndex(index)) {
        PopupMenuController->PopupChessboardManager->Load(*entry);
        PopupMenuController->PopupChessboardManager->Show();
    }
}

void LDButtonManager::ClosePopupChessboard() {
    click();
    if (PopupMenuController != nullptr) close(PopupMenuController->PopupChessboardManager);
}

void LDButtonManager::ShowPopupChangeName() {
    click();
    if (PopupMenuController != nullptr) show(PopupMenuController->PopupChangeNameManager);
}

void LDButtonManager::ClosePopupChangeName() {
    click();
    if (PopupMenuController != nullptr) close(PopupMenuController->PopupChangeNameManager);
}

void LDButtonManager::ConfirmPopupChangeName() {
    click();
    // Nothing here closes the popup; what follows is left to Confirm.
    if (PopupMenuController != nullptr && PopupMenuController->PopupChangeNameManager != nullptr)
        PopupMenuController->PopupChangeNameManager->Confirm();
}

void LDButtonManager::ShowPopupSetting() {
    click();
    if (PopupMenuController != nullptr) show(PopupMenuController->PopupSettingManager);
}

void LDButtonManager::ClosePopupSetting() {
    click();
    if (PopupMenuController != nullptr) close(PopupMenuController->PopupSettingManager);
}

void LDButtonManager::ShowPopupSettingPage1() {
    if (PopupMenuController != nullptr && PopupMenuController->PopupSettingManager != nullptr)
        PopupMenuController->PopupSettingManager->OpenPage1();
}

void LDButtonManager::ShowPopupSettingPage2() {
    if (PopupMenuController != nullptr && PopupMenuController->PopupSettingManager != nullptr)
        PopupMenuController->PopupSettingManager->OpenPage1();
}

void LDButtonManager::ShowPopupProfile() {
    click();
    if (PopupMenuController != nullptr) show(PopupMenuController->PopupProfile);
}

void LDButtonManager::ClosePopupProfile() {
    click();
    if (PopupMenuController != nullptr) close(PopupMenuController->PopupProfile);
}

void LDButtonManager::ShowPopupProfilePage1() {
    if (PopupMenuController != nullptr && PopupMenuController->PopupProfile != nullptr)
        PopupMenuController->PopupProfile->OpenPage1();
}

void LDButtonManager::ShowPopupProfilePage2() {
    if (PopupMenuController != nullptr && PopupMenuController->PopupProfile != nullptr)
        PopupMenuController->PopupProfile->OpenPage2();
}

void LDButtonManager::ShowPopupAboutUs() {
    click();
    if (PopupMenuController != nullptr) show(PopupMenuController->PopupAboutUsManager);
}

void LDButtonManager::ClosePopupAboutUs() {
    click();
    if (PopupMenuController != nullptr) close(PopupMenuController->PopupAboutUsManager);
}

void LDButtonManager::ShowPopupHowToPlayMenu() {
    click();
    if (PopupMenuController != nullptr) show(PopupMenuController->PopupHowToPlayController);
}

void LDButtonManager::ClosePopupHowToPlayMenu() {
    click();
    if (PopupMenuController != nullptr) close(PopupMenuController->PopupHowToPlayController);
}

void LDButtonManager::ShowPopupHowToPlayGame() {
    click();
    if (PopupGameController != nullptr) PopupGameController->ShowPopupHowToPlay();
}

void LDButtonManager::ClosePopupHowToPlayGame() {
    click();
    if (PopupGameController != nullptr) PopupGameController->ClosePopupHowToPlay();
}

void LDButtonManager::ClosePopupResult() {
    click();
    if (PopupGameController != nullptr) PopupGameController->ClosePopupResult();
}

void LDButtonManager::ClosePopupExit() {
    click();
    PopupExitOpen(false, {});
}

void LDButtonManager::ClosePopupExitQuickPlay() {
    click();
    PopupExitOpenQuickPlay(false, {});
}

// This popup is the one YesClick and NoClick close; the quick-play popup below is separate and is
// closed by YesQuickPlayClick.
void LDButtonManager::PopupExitOpen(bool open, const std::string& text) {
    openConfirmation(PopupExit, open, text);
}

void LDButtonManager::PopupExitOpenQuickPlay(bool open, const std::string& text) {
    openConfirmation(PopupExitQuickPlay, open, text);
}

}  // namespace TARN::LUDO
