// Where a match puts its advertising: the banner at the top, out of the way of the chat
// pickers, and an interstitial on every way out.
#include <gtest/gtest.h>

#include <memory>

#include "../data/ProfileFixture.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "match/LDGameController.h"
#include "match/LDGameLogicController.h"
#include "match/LDGameSceneBuilder.h"
#include "match/LDPlayerController.h"
#include "match/LDPopupChatEmoji.h"
#include "match/LDPopupChatText.h"
#include "match/LDPopupGameController.h"
#include "match/LDUIPlayerController.h"
#include "platform/ads/FakeAdsService.h"
#include "services/LDAdsManager.h"

namespace TARN::LUDO {
namespace {

using ludo::ads::BannerPosition;

// Registers both scenes a match moves between and puts a fake ads service behind LDAdsManager, so
// that tests can read the banner position and count interstitials.
class MatchAds : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        runner = std::make_unique<eng::HeadlessRunner>(30);
        LDAdsManager::Install(&ads);
        LDBetteryManager::setModeOnline(false);
        LDBetteryManager::setCurrentRule(LDRuleEnum::INDIA);
        LDBetteryManager::setCurrentTableIndex(2);
        eng::Runtime& rt = runner->runtime();
        rt.registerScene("game", [this](eng::Runtime& runtime) {
            game = LDGameSceneBuilder::Build(runtime)->GetGameLogicController();
            // Set while the scene is being built, before its first frame, so no match starts by
            // itself and the test decides when players are loaded.
            game->StartsMatch = false;
        });
        rt.registerScene("menuscene", [this](eng::Runtime& runtime) {
            // The menu has no match, and clearing the pointer keeps a test from calling a
            // controller of the scene just left.
            game = nullptr;
            runtime.createObject("Menu");
        });
    }
    void TearDown() override {
        runner.reset();
        // The manager holds the address of the member ads, so it lets go of it before the fixture
        // is destroyed.
        LDAdsManager::Reset();
        ProfileFixture::TearDown();
    }

    void openMatch() {
        runner->runtime().loadScene("game");
        runner->step();
        ASSERT_NE(game, nullptr);
    }
    // Needs an open match. The step lets the scene change take place, after which game is null in
    // the menu or points to the new match.
    void leave(void (LDGameLogicController::*way)()) {
        (game->*way)();
        runner->step();
    }

    ludo::ads::FakeAdsService ads;
    std::unique_ptr<eng::HeadlessRunner> runner;
    LDGameLogicController* game = nullptr;
};

TEST_F(MatchAds, TheBannerStandsAtTheTopAndMakesWayForTheChatPickers) {
    openMatch();
    EXPECT_EQ(ads.bannerPosition(), BannerPosition::Top);
    // StartsMatch is off, so the seats are loaded by hand before the person's panel is looked up.
    game->LoadPlayer();
    auto* panel = game->getUser()->gameObject()->getInChildren<LDUIPlayerController>();
    ASSERT_NE(panel, nullptr);
    LDPopupGameController* popups = game->PopupGameController.get();

    ASSERT_TRUE(panel->ChatEmoji->click());
    EXPECT_EQ(ads.bannerPosition(), std::nullopt);
    // Closing a picker and sending a text both bring the banner back; nullopt above means that no
    // banner is up.
    popups->PopupChatEmoji->Close();
    EXPECT_EQ(ads.bannerPosition(), BannerPosition::Top);
    ASSERT_TRUE(panel->ChatText->click());
    EXPECT_EQ(ads.bannerPosition(), std::nullopt);
    popups->PopupChatText->SendText(0);
    EXPECT_EQ(ads.bannerPosition(), BannerPosition::Top);
}

TEST_F(MatchAds, EveryWayOutShowsAnInterstitialWhenOneIsLoaded) {
    for (int left = 1; left <= 3; ++left) {
        openMatch();
        leave(&LDGameLogicController::LoadMenuScene);
        EXPECT_EQ(runner->runtime().sceneName(), "menuscene");
        EXPECT_EQ(ads.interstitialsShown(), left);
        ads.closeInterstitial();
    }
    openMatch();
    leave(&LDGameLogicController::LoadNewGameAgain);
    EXPECT_EQ(runner->runtime().sceneName(), "game");
    EXPECT_EQ(ads.interstitialsShown(), 4);
    ads.closeInterstitial();

    ads.setInterstitialAvailable(false);
    // The new game above left a match open, so openMatch is not needed. Leaving still works
    // without a loaded interstitial, and the count stays at 4.
    leave(&LDGameLogicController::LoadMenuScene);
    EXPECT_EQ(ads.interstitialsShown(), 4);
}

TEST_F(MatchAds, WithAdsRemovedAMatchShowsNoBannerAndNoInterstitial) {
    // Set before the match opens, because the banner is placed on opening.
    LDDataManager::setRemoveAds(true);
    openMatch();
    EXPECT_EQ(ads.bannerPosition(), std::nullopt);
    // Closing a picker normally restores the banner, so this path has to respect the removal too.
    game->PopupGameController->PopupChatEmoji->Close();
    EXPECT_EQ(ads.bannerPosition(), std::nullopt);
    leave(&LDGameLogicController::LoadNewGameAgain);
    leave(&LDGameLogicController::LoadMenuScene);
    EXPECT_EQ(ads.interstitialsShown(), 0);
}

}  // namespace
}  // namespace TARN::LUDO
