// The interstitial on the ways out of an online board: the player leaving, the room lost
// under the board, the connection coming back to a board that has no match any more, and
// the exit button once the match has ended; none for a room left from the waiting screen,
// none once ads are removed, and none when no advertisement is loaded.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../online/FakeNetwork.h"
#include "MenuFixture.h"
#include "online/LDGameOnlineController.h"
#include "online/LDMultiplayerManager.h"
#include "online/LDPopupWaittingManager.h"
#include "platform/ads/FakeAdsService.h"
#include "services/LDAdsManager.h"
#include "shell/LDRoomsOnlinePlay.h"

namespace TARN::LUDO::testing {
namespace {

class OnlineExitAds : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        LDMultiplayerManager::Reset();
        LDBetteryManager::setCurrentRule(LDRuleEnum::INDIA);
        LDAdsManager::Install(&ads);
        launch();
        online = std::make_unique<LDRoomsOnlinePlay>(net);
    }
    void TearDown() override {
        online.reset();
        LDMultiplayerManager::Reset();
        LDBetteryManager::setModeOnline(false);
        LDAdsManager::Reset();
        MenuFixture::TearDown();
    }

    // Two members in the room; the master's load opens the online board here.
    void openBoard() {
        LDBetteryManager::setCurrentTableIndex(0);
        net.joined = true;
        net.seat(2);
        net.local = 2;
        net.maxPlayers = 2;
        online->onLoadScene(LDMultiplayerManager::GAMESCENEONLINE);
        frames(2);
        ASSERT_NE(board(), nullptr);
    }
    LDGameOnlineController* board() { return rt().findObjectOfType<LDGameOnlineController>(); }

    // Leaves the board the given way; true when the menu is on screen afterwards.
    bool leaveBy(const std::function<void()>& way) {
        way();
        frames(2);
        return board() == nullptr && rt().sceneName() == LDScenes::SceneMenu;
    }

    ludo::ads::FakeAdsService ads;
    FakeNetwork net;
    std::unique_ptr<LDRoomsOnlinePlay> online;
};

TEST_F(OnlineExitAds, EveryWayOffAnOnlineBoardShowsOneInterstitial) {
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    const std::vector<Way> ways{
        {"the player leaves", [this] { online->ExitGameMPS(); }},
        {"the room is gone", [this] { board()->onJoinRoomFailed("notFound", ""); }},
        {"back on the master server", [this] { online->onConnectedToMaster(); }},
        {"the exit button after the end",
         [this] {
             board()->GameLogicController->isEnd = true;
             ASSERT_TRUE(tap("BtnExit"));
         }},
    };
    int shown = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        openBoard();
        ASSERT_TRUE(leaveBy(way.leave));
        EXPECT_EQ(ads.interstitialsShown(), ++shown);
        EXPECT_TRUE(ads.closeInterstitial());
    }
}

TEST_F(OnlineExitAds, ARoomLeftFromTheWaitingScreenShowsNone) {
    net.joined = true;
    net.seat(1);
    online->onJoinedRoom();
    auto* waiting = rt().findObjectOfType<LDPopupWaittingManager>(true);
    ASSERT_TRUE(waiting->IsOpen());
    waiting->Close();
    frames(2);
    EXPECT_EQ(net.calls.back(), "disconnect");
    EXPECT_EQ(ads.interstitialsShown(), 0);
}

TEST_F(OnlineExitAds, NoneOnceAdsAreRemovedOrWhenNoneIsLoaded) {
    for (const bool removed : {true, false}) {
        SCOPED_TRACE(removed ? "ads removed" : "no fill");
        LDDataManager::setRemoveAds(removed);
        ads.setInterstitialAvailable(removed);
        openBoard();
        ASSERT_TRUE(leaveBy([this] { online->ExitGameMPS(); }));
        EXPECT_EQ(ads.interstitialsShown(), 0);
    }
}

}  // namespace
}  // namespace TARN::LUDO::testing
