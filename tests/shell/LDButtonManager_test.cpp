#include <gtest/gtest.h>

#include <tuple>

#include "MenuFixture.h"
#include "data/LDGameHistoryData.h"
#include "match/LDSpeedSettingManager.h"
#include "shell/LDOfflinePlay.h"
#include "shell/LDPopupLoading.h"

namespace TARN::LUDO::testing {
namespace {

using MenuActions = MenuFixture;

// A stored match of the given rule set, as a running match of it would leave.
void saveMatchOf(LDRuleEnum rule) {
    // The save call takes no rule set, so the current one is switched around it and put back
    // afterwards. Without the restore the menu would run under the rule set of the saved match,
    // and a save for another rule set could not be told apart.
    const LDRuleEnum current = LDBetteryManager::getCurrentRule();
    LDBetteryManager::setCurrentRule(rule);
    LDDataManager::SaveGameText(R"({"TimePlay":"42"})");
    LDBetteryManager::setCurrentRule(current);
}

// The same setup button is pressed twice with a different save in place. The China save must not
// count for the rule set in force, so the new game popup opens; the India save does count, so the
// question about the old match opens instead.
TEST_F(MenuActions, PlayAsksAboutASavedMatchOfTheCurrentRuleSetOnly) {
    launch();
    saveMatchOf(LDRuleEnum::CHINA);
    ASSERT_TRUE(press("Menu/PopupStatistic/Panel/Scroll/Content/Setup0"));
    EXPECT_TRUE(isOpen("Menu/PopupPlayGame"));
    EXPECT_FALSE(isOpen("Menu/PopupExitGame"));

    // Closed before the second press, so that the later check on PopupPlayGame judges that press
    // and not a popup left over from the first.
    press("Menu/PopupPlayGame/Panel/BtnClose");
    saveMatchOf(LDRuleEnum::INDIA);
    ASSERT_TRUE(press("Menu/PopupStatistic/Panel/Scroll/Content/Setup0"));
    EXPECT_TRUE(isOpen("Menu/PopupExitGame"));
    EXPECT_FALSE(isOpen("Menu/PopupPlayGame"));
    // "No" resumes the saved match on its board.
    ASSERT_TRUE(press("Menu/PopupExitGame/Panel/BtnNo"));
    // The scene change is requested by the button and takes effect with the next frame, so the
    // name is read only after it.
    frames(1);
    EXPECT_EQ(rt().sceneName(), LDScenes::ScenePlayIndia);
}

TEST_F(MenuActions, QuickPlayResumesASavedMatchWithoutAsking) {
    launch();
    saveMatchOf(LDRuleEnum::INDIA);
    ASSERT_TRUE(press("Menu/BtnQuickPlay"));
    frames(1);
    EXPECT_EQ(rt().sceneName(), LDScenes::ScenePlayIndia);
}

TEST_F(MenuActions, QuickPlayWithoutASavedMatchOffersOnlyTheSeatCountsOfTheRuleSet) {
    // The rule set goes in before launch() and the table index after it. Starting the index at 0
    // makes the later value of 2 proof that the quick play button moved it to a table this rule
    // set offers.
    LDBetteryManager::setCurrentRule(LDRuleEnum::GERMANY);
    launch();
    LDBetteryManager::setCurrentTableIndex(0);
    ASSERT_TRUE(press("Menu/BtnQuickPlay"));
    ASSERT_TRUE(isOpen("Menu/PopupChooseGame"));
    EXPECT_EQ(LDBetteryManager::getCurrentTableIndex(), 2);
    // Of the five table indexes 0 to 4 only Table2 may be found; for the others find() must give
    // null.
    for (int table = 0; table < 5; ++table)
        EXPECT_EQ(
            rt().find("Menu/PopupChooseGame/Panel/Table/Table" + std::to_string(table)) != nullptr,
            table == 2)
            << table;
    // The rule set is static state, so it is put back to India for whatever runs next in the same
    // process.
    LDBetteryManager::setCurrentRule(LDRuleEnum::INDIA);
}

// A broke player gets 50 chips to start with, only at exactly 0.
TEST_F(MenuActions, NewGameTopsUpAnEmptyBalanceOnly) {
    // Each pair is the balance before and after: 0 becomes 50, while 1 stays 1 because a single
    // chip already counts as a balance.
    for (auto [chips, after] : {std::pair<std::int64_t, std::int64_t>{0, 50}, {1, 1}}) {
        launch();
        // Set after launch(), so the new game starts from exactly this balance. The check after
        // tap() then sees the top-up alone.
        LDDataManager::setPlayerChip(chips);
        ASSERT_TRUE(press("Menu/PopupStatistic/Panel/Scroll/Content/Setup0"));
        // Before the board opens and takes the stake.
        ASSERT_TRUE(tap("Menu/PopupPlayGame/Panel/BtnPlay"));
        EXPECT_EQ(LDDataManager::getPlayerChip(), after) << chips;
    }
}

// Answering yes does several things at once: the save goes, a loss and one history entry are
// recorded, the empty balance is topped up, and the last table and piece count become the current
// ones. These are checked straight after tap(), before a frame runs and the board scene replaces
// the menu.
TEST_F(MenuActions, GivingUpASavedMatchForTheLastSetupRecordsItAndStartsAfresh) {
    launch();
    LDDataManager::setLastTable(3);
    LDDataManager::setLastChessCount(1);
    saveMatchOf(LDRuleEnum::INDIA);
    LDDataManager::setPlayerChip(0);
    // A bet far above what the player can hold. It must come out as 50, the same figure as the
    // balance after the top-up from 0.
    LDBetteryManager::setCurrentBettery(640);
    ASSERT_TRUE(press("Menu/PopupStatistic/Panel/Scroll/Content/BtnLastGame"));
    ASSERT_TRUE(isOpen("Menu/PopupExitQuickPlay"));
    ASSERT_TRUE(tap("Menu/PopupExitQuickPlay/Panel/BtnYes"));
    EXPECT_FALSE(LDDataManager::isHasFileSaveGame());
    EXPECT_EQ(LDDataManager::getGameLose(), 1);
    // Asserted first, because the next line dereferences the optional history.
    ASSERT_TRUE(LDDataManager::LoadHistory().has_value());
    EXPECT_EQ(LDDataManager::LoadHistory()->size(), 1u);
    EXPECT_EQ(LDDataManager::getPlayerChip(), 50);
    EXPECT_EQ(LDBetteryManager::getCurrentTableIndex(), 3);
    EXPECT_EQ(LDBetteryManager::getCurrentChessCount(), 1);
    EXPECT_EQ(LDBetteryManager::getCurrentBettery(), 50);
    frames(1);
    EXPECT_EQ(rt().sceneName(), LDScenes::ScenePlayIndia);
}

// The prompt opens at menu arrival after enough arrivals since the last answer, and only
// after a won match.
TEST_F(MenuActions, RatePromptThresholdsByState) {
    // The arrivals count includes the visit made by the launch() under test, and won tells whether
    // the match before it was won.
    struct Case {
        LDRankingEnum state;
        int arrivals;
        bool won;
        bool shows;
    };
    // The cases sit on both sides of each limit: WAIT stays quiet at 2 and asks at 3, and
    // NO_THANKS stays quiet at 9 and asks at 10. The same 10 arrivals without a win show nothing,
    // and DONE does not ask even after 50.
    const Case cases[] = {
        {LDRankingEnum::WAIT, 2, true, false},      {LDRankingEnum::WAIT, 3, true, true},
        {LDRankingEnum::LATE, 3, true, true},       {LDRankingEnum::NO_THANKS, 9, true, false},
        {LDRankingEnum::NO_THANKS, 10, true, true}, {LDRankingEnum::NO_THANKS, 10, false, false},
        {LDRankingEnum::DONE, 50, true, false},
    };
    for (const Case& c : cases) {
        LDDataManager::setRanking(c.state);
        // Stored one lower because reaching the menu adds one. For the case of 3 arrivals, 2 is
        // stored and launch() makes it 3.
        LDDataManager::setTimeRanking(c.arrivals - 1);
        // The loop starts the menu several times in one process, so the prompt's own static state
        // is cleared before each start.
        LDRankingManager::Reset();
        LDBetteryManager::setIsWin(c.won);
        launch();
        EXPECT_EQ(isOpen("Menu/PopupRanking"), c.shows)
            << static_cast<int>(c.state) << " after " << c.arrivals;
    }
}

// Each answer must close the prompt, store its state and set the arrival count back to 0. The
// third value is the number of links opened: only BtnRateNow opens one, the store page.
TEST_F(MenuActions, RatePromptAnswersStoreTheStateAndCountAgain) {
    const std::tuple<const char*, LDRankingEnum, std::size_t> answers[] = {
        {"BtnLater", LDRankingEnum::LATE, 0},
        {"BtnNoThanks", LDRankingEnum::NO_THANKS, 0},
        {"BtnRateNow", LDRankingEnum::DONE, 1},
    };
    for (const auto& [button, state, links] : answers) {
        opened.clear();
        LDDataManager::setRanking(LDRankingEnum::WAIT);
        // With 5 stored, launch() counts to 6, past the limit of 3 for WAIT, so the prompt is sure
        // to open. The 0 read later can then only come from the answer.
        LDDataManager::setTimeRanking(5);
        LDRankingManager::Reset();
        LDBetteryManager::setIsWin(true);
        launch();
        ASSERT_TRUE(isOpen("Menu/PopupRanking")) << button;
        ASSERT_TRUE(press(std::string("Menu/PopupRanking/Panel/") + button));
        EXPECT_FALSE(isOpen("Menu/PopupRanking"));
        EXPECT_EQ(LDDataManager::getRanking(), state) << button;
        EXPECT_EQ(LDDataManager::getTimeRanking(), 0) << button;
        // Asserted rather than expected, since front() on an empty list below would be undefined
        // behaviour.
        ASSERT_EQ(opened.size(), links) << button;
        if (links > 0) {
            EXPECT_EQ(opened.front(), LDLinkOpener::StorePage());
        }
    }
}

TEST(LinkOpener, OpensOnlyPlainHttpsLinks) {
    const std::pair<const char*, bool> links[] = {
        {"https://example.org/ludo", true},
        {"http://example.org/ludo", false},
        {"https://", false},
        {"", false},
        {"file:///etc/passwd", false},
        {"https://a.org/x y", false},
        {"https://a.org/\n--help", false},
        {"-https://a.org", false},
        {"javascript:alert(1)", false},
        {"HTTPS://a.org", false},
    };
    std::vector<std::string> launched;
    // Replaces the real launcher with a recorder, so the test starts no browser.
    LDLinkOpener::Launch = [&](const std::string& link) {
        launched.push_back(link);
        return true;
    };
    for (const auto& [link, openable] : links) {
        launched.clear();
        EXPECT_EQ(LDLinkOpener::Open(link), openable) << link;
        EXPECT_EQ(launched, openable ? std::vector<std::string>{link} : std::vector<std::string>{})
            << link;
    }
    // The hook holds a reference to the local list, so it must be removed before that list goes
    // out of scope.
    LDLinkOpener::Launch = nullptr;
}

// Builds a stack of popups and takes it down with the back key, one popup per press. Only when
// none is left does the key open the exit question, and a further press closes that question again
// without quitting.
TEST_F(MenuActions, BackKeyClosesTheTopPopupBeforeAskingToQuit) {
    launch();
    // A fresh profile meets its daily gift and weekly bonus on top of everything.
    ASSERT_TRUE(isOpen("Menu/PopupDailyReward"));
    ASSERT_TRUE(press("Menu/PopupDailyReward/Panel/BtnConfirm"));
    frames(31);
    ASSERT_TRUE(press("Menu/PopupDailyReward/Panel/BtnClose"));
    ASSERT_TRUE(isOpen("Menu/PopupWeeklyBonus"));
    ASSERT_TRUE(press("Menu/PopupWeeklyBonus/Panel/BtnClose"));
    // The results of these four presses are not checked one by one. The assertion on PopupResult
    // below confirms that they led to the wanted stack: the result popup on top of the profile
    // popup.
    press("Menu/PopupSetting/Panel/BtnClose");
    press("Menu/Bottom/BtnProfile");
    press("Menu/PopupProfile/Panel/TabSkin");
    press("Menu/PopupProfile/Panel/Page1/PageSkin/SkinWood");
    // The release and its extra frame make the next call a new key press rather than a key still
    // held down.
    auto back = [this] {
        rt().input().press(eng::Input::Key::Back);
        frames(1);
        rt().input().release(eng::Input::Key::Back);
        frames(1);
    };
    ASSERT_TRUE(isOpen("Menu/PopupProfile/PopupResult"));
    back();
    EXPECT_FALSE(isOpen("Menu/PopupProfile/PopupResult"));
    EXPECT_TRUE(isOpen("Menu/PopupProfile"));
    back();
    EXPECT_FALSE(isOpen("Menu/PopupProfile"));
    EXPECT_FALSE(isOpen("Menu/PopupExit"));
    back();
    ASSERT_TRUE(isOpen("Menu/PopupExit"));
    EXPECT_EQ(text("Menu/PopupExit/Panel/TxtDes"), "Do you really\nwant to exit game?");
    back();
    EXPECT_FALSE(isOpen("Menu/PopupExit"));
    EXPECT_FALSE(rt().quitRequested());
    // The press before closed the exit question, so this one opens it again for BtnYes.
    back();
    ASSERT_TRUE(press("Menu/PopupExit/Panel/BtnYes"));
    EXPECT_TRUE(rt().quitRequested());
}

// Popups may go away before the controller that refers to them. Its references must then read as
// null, and each user of them must skip the missing popup and go on with the rest.
TEST_F(MenuActions, PopupsDestroyedBeforeTheMenuAreLeftOutNotRead) {
    launch();
    ASSERT_TRUE(press("Menu/PopupDailyReward/Panel/BtnConfirm"));
    frames(31);
    ASSERT_TRUE(press("Menu/PopupDailyReward/Panel/BtnClose"));
    ASSERT_TRUE(press("Menu/PopupWeeklyBonus/Panel/BtnClose"));
    const auto* menu = rt().findObjectOfType<LDPopupMenuController>();
    ASSERT_NE(menu, nullptr);
    // Destroyed here while the menu goes on running; the references are read after the next frame.
    object("Menu/PopupChangeName")->destroy();
    object("Menu/PopupSetting")->destroy();
    frames(1);
    EXPECT_EQ(menu->PopupChangeNameManager, nullptr);
    EXPECT_EQ(menu->PopupSettingManager, nullptr);
    // Their buttons and the back key pass them by: the key walks every popup, finds none
    // open and asks to quit.
    ASSERT_TRUE(press("Menu/PopupProfile/Panel/Page1/PageProfile/BtnChangeName"));
    ASSERT_TRUE(press("Menu/Header/BtnSetting"));
    rt().input().press(eng::Input::Key::Back);
    frames(1);
    EXPECT_TRUE(isOpen("Menu/PopupExit"));
}

TEST_F(MenuActions, ArrivingAtTheMenuResetsTheSpeedAndCountsTheVisit) {
    // Each value starts out different from what the arrival must leave, so a step that is skipped
    // shows up: speed 3 becomes 1, the loading flag is cleared and 4 visits become 5.
    LDSpeedSettingManager::Current = 3;
    LDDataManager::setTimeRanking(4);
    LDBetteryManager::setLoadingShow(true);
    launch();
    EXPECT_EQ(LDSpeedSettingManager::Current, 1);
    EXPECT_EQ(rt().time().timeScale(), 1);
    EXPECT_FALSE(LDBetteryManager::IsLoadingShow);
    EXPECT_EQ(LDDataManager::getTimeRanking(), 5);
}

}  // namespace
}  // namespace TARN::LUDO::testing

namespace TARN::LUDO::testing {
namespace {

// Online play that never connects, recording what the menu asks of it.
class UnreachableOnline : public LDOfflinePlay {
public:
    // Only notes the value, so the test can tell both how often offline mode was switched and in
    // which direction.
    void SetOfflineMode(bool offline) override { offlineCalls.push_back(offline); }
    void ExitGameMPS() override { ++exits; }
    // Claims to be available, so the menu offers its online button even though no connection ever
    // follows.
    bool IsAvailable() const override { return true; }
    std::vector<bool> offlineCalls;
    int exits = 0;
};

// Checks both sides of the ten second limit. After 9.9 seconds nothing has been given up; another
// 0.2 brings the total to 10.1, and by then the online game has been left once, the mode is
// OFFLINE and the offline panel is showing.
TEST_F(MenuActions, AnOnlineAttemptWithoutConnectionFallsBackToOfflineAfterTenSeconds) {
    UnreachableOnline online;
    online.SetMode(LDOnlineMode::NORMAL);
    // Installed is a plain pointer to a local object, so it is set before launch() and cleared at
    // the end, before that object dies.
    LDOnlinePlay::Installed = &online;
    launch();
    EXPECT_TRUE(rt().find("Menu/BtnPlayOnline") != nullptr);
    auto* loading = object("Menu/PopupLoading")->get<LDPopupLoading>();
    loading->Show();
    EXPECT_TRUE(LDBetteryManager::IsLoadingShow);
    runner_->runFor(9.9);
    EXPECT_EQ(online.exits, 0);
    EXPECT_EQ(rt().find("Menu/PopupLoading/Panel/Offline"), nullptr);
    runner_->runFor(0.2);
    EXPECT_EQ(online.exits, 1);
    EXPECT_EQ(online.Mode(), LDOnlineMode::OFFLINE);
    EXPECT_EQ(online.offlineCalls, std::vector<bool>{true});
    EXPECT_NE(rt().find("Menu/PopupLoading/Panel/Offline"), nullptr);
    // Show() raised the loading flag and Close() must lower it, also after the fallback has taken
    // place.
    loading->Close();
    EXPECT_FALSE(LDBetteryManager::IsLoadingShow);
    LDOnlinePlay::Installed = nullptr;
}

}  // namespace
}  // namespace TARN::LUDO::testing
