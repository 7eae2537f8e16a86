/*
 * Plays whole journeys through the menu by pressing objects at their screen paths, then compares
 * what the screen shows with what LDDataManager and LDBetteryManager hold. A test launches, walks
 * the popups in the order a player meets them, enters a board and comes back or relaunches. Steps
 * build on each other, so a press or popup the next step needs is an ASSERT, while plain
 * observations are EXPECTs. Scene changes need frames to run before game() or the scene name is
 * read.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "data/LDGameHistoryData.h"
#include "data/LDMoneyFormats.h"
#include "match/LDPlayerController.h"
#include "match/LDPopupGameController.h"
#include "match/LDPopupResultManager.h"
#include "shell/LDButtonChooseGameController.h"
#include "shell/LDHistoryController.h"
#include "shell/LDPopupHistoryManager.h"

namespace TARN::LUDO::testing {
namespace {

using MenuFlow = MenuFixture;

// Ends in a slash so an object's name can be appended; being a plain char pointer, it has to be
// wrapped in std::string before the +.
constexpr const char* kList = "Menu/PopupStatistic/Panel/Scroll/Content/";

// A person starts from an empty profile, sets up Ludo for three seats with two tokens at a
// bet of 20, plays it to the end and comes back to the menu.
TEST_F(MenuFlow, FirstLaunchThroughAChosenMatchAndBackToTheMenu) {
    launch();
    // The settings open by themselves on an empty profile; further down, the return from the match
    // must not open them again.
    EXPECT_TRUE(isOpen("Menu/PopupSetting"));
    EXPECT_EQ(LDDataManager::getPlayerChip(), 1000);
    EXPECT_EQ(LDDataManager::getPlayerGem(), 100);
    EXPECT_EQ(text("Menu/Header/TxtChip"), "1.000");
    ASSERT_TRUE(press("Menu/PopupSetting/Panel/BtnClose"));
    EXPECT_FALSE(isOpen("Menu/PopupSetting"));

    ASSERT_TRUE(press("Menu/BtnPlay"));
    ASSERT_TRUE(isOpen("Menu/PopupChooseRule"));
    ASSERT_TRUE(press("Menu/PopupChooseRule/Panel/BtnRule0"));
    EXPECT_FALSE(isOpen("Menu/PopupChooseRule"));
    ASSERT_TRUE(isOpen("Menu/PopupStatistic"));
    EXPECT_EQ(text("Menu/PopupStatistic/Panel/TxtTitle"), "LUDO");
    // The default order puts three seats with two tokens, (1,0), fifth.
    auto* setup = object(std::string(kList) + "Setup4")->get<LDButtonChooseGameController>();
    // Both values are indices, not counts. Checking them here stops the test if the order of the
    // list changes, instead of letting it play another setup.
    ASSERT_EQ(setup->TableIndex, 1);
    ASSERT_EQ(setup->ChessCount, 0);
    ASSERT_TRUE(press(std::string(kList) + "Setup4"));
    ASSERT_TRUE(isOpen("Menu/PopupPlayGame"));
    // The bet stands at 50 until another is chosen, so the 20 read after the start shows that Bet2
    // took effect.
    EXPECT_EQ(LDBetteryManager::getCurrentBettery(), 50);
    ASSERT_EQ(text("Menu/PopupPlayGame/Panel/Bets/Bet2/Text"), "20");
    ASSERT_TRUE(press("Menu/PopupPlayGame/Panel/Bets/Bet2"));
    ASSERT_TRUE(press("Menu/PopupPlayGame/Panel/BtnPlay"));
    frames(1);

    ASSERT_EQ(rt().sceneName(), LDScenes::ScenePlayIndia);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->ListPlayer.size(), 3u);
    EXPECT_EQ(LDBetteryManager::getCurrentChessCount(), 0);
    EXPECT_EQ(LDBetteryManager::getCurrentBettery(), 20);

    ASSERT_TRUE(playToEnd());
    // The stake of 20 was taken at the start; the prize of the person's rank comes back.
    const std::int64_t won = game()->getUser()->PlayerManager.ChipInGame - 20;
    // The gain is worked out before this press because it reads from the board that is about to be
    // left. It can be negative: ChipInGame of 0 gives -20 and a balance of 980, while 50 gives 30
    // and a balance of 1030.
    ASSERT_TRUE(press("GameScene/BtnExit"));
    frames(2);
    ASSERT_TRUE(onMenu());
    EXPECT_EQ(LDDataManager::getPlayerChip(), 1000 + won);
    EXPECT_EQ(text("Menu/Header/TxtChip"), LDMoneyFormats::MoneyFormat(1000 + won));
    EXPECT_FALSE(isOpen("Menu/PopupSetting"));
    auto* recent = object("Menu/Recent/Recent0")->get<LDButtonChooseGameController>();
    EXPECT_EQ(recent->TableIndex, 1);
    EXPECT_EQ(recent->ChessCount, 0);

    // The first recent setup starts that setup again.
    ASSERT_TRUE(press("Menu/Recent/Recent0"));
    // A recent setup goes straight to the board without the bet popup, so the scene, the seats and
    // the token index are checked here, not the bet.
    runner_->runFor(0.5);
    EXPECT_EQ(rt().sceneName(), LDScenes::ScenePlayIndia);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->ListPlayer.size(), 3u);
    EXPECT_EQ(LDBetteryManager::getCurrentChessCount(), 0);
}

// A match left by closing the window is offered again; giving it up writes it into the
// history as a loss, and everything survives another launch.
TEST_F(MenuFlow, ClosingDuringAMatchOffersToContinueAndAbandoningRecordsALoss) {
    launch();
    press("Menu/PopupSetting/Panel/BtnClose");
    ASSERT_TRUE(press("Menu/BtnQuickPlay"));
    ASSERT_TRUE(isOpen("Menu/PopupChooseGame"));
    ASSERT_TRUE(press("Menu/PopupChooseGame/Panel/BtnPlay"));
    frames(1);
    ASSERT_NE(game(), nullptr);
    runner_->runFor(3);
    rt().setApplicationPaused(true);
    // The saved match has to exist before the relaunch, which rests on it for the Continue label
    // and the exit question.
    ASSERT_TRUE(LDDataManager::isHasFileSaveGame());

    relaunch();
    EXPECT_FALSE(isOpen("Menu/PopupSetting"));
    ASSERT_TRUE(press("Menu/BtnPlay"));
    ASSERT_TRUE(press("Menu/PopupChooseRule/Panel/BtnRule0"));
    EXPECT_EQ(text(std::string(kList) + "BtnLastGame/PlayMode/TxtPlayMode"), "Continue");
    // Picking a setup instead of the Continue button is what brings up the question about the
    // match still open.
    ASSERT_TRUE(press(std::string(kList) + "Setup0"));
    ASSERT_TRUE(isOpen("Menu/PopupExitGame"));
    EXPECT_EQ(text("Menu/PopupExitGame/Panel/TxtDes"), "You are in a game\nExit game will lose");
    // Taken before the answer, so the checks below measure the one loss added by it.
    const std::int32_t losses = LDDataManager::getGameLose();
    ASSERT_TRUE(press("Menu/PopupExitGame/Panel/BtnYes"));
    frames(1);
    EXPECT_EQ(LDDataManager::getGameLose(), losses + 1);
    // Guards the dereferences below, which load the history again for each check.
    ASSERT_TRUE(LDDataManager::LoadHistory().has_value());
    EXPECT_EQ(LDDataManager::LoadHistory()->size(), 1u);
    EXPECT_EQ(LDDataManager::LoadHistory()->front().IsUserWin, "False");
    // The new match starts in place of the abandoned one.
    EXPECT_EQ(rt().sceneName(), LDScenes::ScenePlayIndia);

    relaunch();
    // The loss is neither forgotten nor counted a second time by launching again.
    EXPECT_EQ(LDDataManager::getGameLose(), losses + 1);
    ASSERT_TRUE(press("Menu/Bottom/BtnHistory"));
    ASSERT_TRUE(isOpen("Menu/PopupHistory"));
    auto* history = object("Menu/PopupHistory")->get<LDPopupHistoryManager>();
    ASSERT_EQ(history->Rows().size(), 1u);
    // The expected text starts with three backspace characters, which belong to the label and have
    // to match as well.
    EXPECT_EQ(history->Rows().front()->TxtResult->text(), "\b\b\bLose");
    ASSERT_TRUE(history->Rows().front()->gameObject()->get<eng::Button>()->click());
    EXPECT_TRUE(isOpen("Menu/PopupChessboard"));
}

}  // namespace
}  // namespace TARN::LUDO::testing

namespace TARN::LUDO::testing {
namespace {

// Setup0 is pressed without going through the rule popup first, so this test depends only on the
// setup list and the bet popup. It then covers the board's own menu and both answers to the exit
// question.
TEST_F(MenuFlow, TheBoardMenuTogglesTheResultAndLeavingAsksFirst) {
    launch();
    ASSERT_TRUE(press("Menu/PopupStatistic/Panel/Scroll/Content/Setup0"));
    ASSERT_TRUE(press("Menu/PopupPlayGame/Panel/BtnPlay"));
    frames(2);
    ASSERT_NE(game(), nullptr);
    ASSERT_TRUE(press("GameScene/BtnMenuGame"));
    EXPECT_TRUE(isOpen("GameScene/PopupMenuGame"));
    // Borrowed from the board's popup controller, so it may be used only while this board exists.
    auto* result = game()->PopupGameController->PopupResultManager.get();
    ASSERT_TRUE(press("GameScene/PopupMenuGame/BtnResult"));
    EXPECT_TRUE(result->isShow);
    // The same button works both ways: the first press sets isShow, the second clears it.
    ASSERT_TRUE(press("GameScene/PopupMenuGame/BtnResult"));
    EXPECT_FALSE(result->isShow);

    ASSERT_TRUE(press("GameScene/BtnExit"));
    const std::string exit = "GameScene/Board2/Popups/PopupExit";
    ASSERT_TRUE(isOpen(exit));
    EXPECT_EQ(text(exit + "/TxtDes"), "Exit game will lose");
    ASSERT_TRUE(press(exit + "/BtnNo"));
    EXPECT_FALSE(isOpen(exit));
    // Answering no keeps the match running, so the second try has to bring up the question again
    // before yes can be pressed.
    ASSERT_TRUE(press("GameScene/BtnExit"));
    ASSERT_TRUE(press(exit + "/BtnYes"));
    frames(1);
    EXPECT_TRUE(onMenu());
    // The profile began empty, so the count can be compared with a plain 1.
    EXPECT_EQ(LDDataManager::getGameLose(), 1);
}

}  // namespace
}  // namespace TARN::LUDO::testing
