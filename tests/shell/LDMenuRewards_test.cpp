// The menu's reward buttons, what the menu says after a rewarded video, and the remove-ads
// purchase from the menu.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "platform/ads/FakeAdsService.h"
#include "platform/purchase/FakePurchaseService.h"
#include "services/LDAdsManager.h"
#include "services/LDIAPManager.h"
#include "services/LDPopupShopManager.h"

namespace TARN::LUDO::testing {
namespace {

using ludo::ads::BannerPosition;

// Runs the menu against a fake store and a fake advertisement service, with the start-up popups
// already out of the way. Tests press a reward button, let watch() start the video, end it through
// the fake and read the result from the popup text and gained().
class MenuRewards : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The product is in the store before the store is installed, and both services are
        // installed before launch(), so the menu finds them from its first frame.
        store.addProduct({LDIAPManager::kRemoveAds, ludo::purchase::ProductType::NonConsumable,
                          false, "Remove ads", "$1"});
        LDIAPManager::Install(&store);
        LDAdsManager::Install(&ads);
        launch();
        // The gift and the weekly bonus of a fresh profile are taken first.
        press("Menu/PopupDailyReward/Panel/BtnConfirm");
        frames(31);
        press("Menu/PopupDailyReward/Panel/BtnClose");
        press("Menu/PopupWeeklyBonus/Panel/BtnClose");
        // Recorded after the gift is taken, so gained() counts only what the test itself earns.
        base = {LDDataManager::getPlayerChip(), LDDataManager::getPlayerGem()};
    }
    void TearDown() override {
        // The menu goes first, while the services it uses are still installed. The services are
        // then detached before the fakes, which are members, are destroyed with the fixture.
        runner_.reset();
        LDIAPManager::Install(nullptr);
        LDAdsManager::Reset();
        MenuFixture::TearDown();
    }

    // First is chips, second is gems, both relative to base: 101 gems against a base of 100 gives
    // a second of 1.
    std::pair<std::int64_t, std::int64_t> gained() const {
        return {LDDataManager::getPlayerChip() - base.first,
                LDDataManager::getPlayerGem() - base.second};
    }
    // Presses watch on the offer popup and lets it close and start the video.
    void watch() {
        // A failed ASSERT leaves only this helper, not the test that called it, so callers check
        // the video or its message afterwards.
        ASSERT_TRUE(isOpen("Menu/PopupFreeChip"));
        ASSERT_TRUE(press("Menu/PopupFreeChip/Panel/BtnWatch"));
        frames(6);
    }

    // Both services are installed by address, so the fakes have to outlive the menu that runs on
    // them.
    ludo::ads::FakeAdsService ads;
    ludo::purchase::FakePurchaseService store;
    std::pair<std::int64_t, std::int64_t> base;
};

TEST_F(MenuRewards, EachRewardButtonOpensItsPopupAndTheWheelMakesWayForTheBanner) {
    EXPECT_EQ(ads.bannerPosition(), BannerPosition::Bottom);
    ASSERT_TRUE(press("Menu/Rewards/BtnSpin"));
    EXPECT_TRUE(isOpen("Menu/PopupSpin"));
    // An empty position means that no banner is shown; closing the wheel has to bring it back to
    // the bottom.
    EXPECT_EQ(ads.bannerPosition(), std::nullopt);
    ASSERT_TRUE(press("Menu/PopupSpin/Panel/BtnClose"));
    EXPECT_FALSE(isOpen("Menu/PopupSpin"));
    EXPECT_EQ(ads.bannerPosition(), BannerPosition::Bottom);

    const std::pair<const char*, const char*> opens[] = {
        {"Menu/Rewards/BtnSpinDice", "Menu/PopupSpinDice"},
        {"Menu/Rewards/BtnDailyReward", "Menu/PopupWeeklyBonus"},
        {"Menu/Rewards/BtnDailyGift", "Menu/PopupDailyReward"},
        {"Menu/Rewards/BtnFreeChip", "Menu/PopupFreeChip"},
    };
    // The popups are left open from one pass to the next, so each button has to work with the
    // earlier ones still on screen.
    for (const auto& [button, popup] : opens) {
        ASSERT_TRUE(press(button)) << button;
        EXPECT_TRUE(isOpen(popup)) << popup;
    }
    ASSERT_TRUE(press("Menu/PopupSpinDice/Panel/BtnClose"));
    EXPECT_FALSE(isOpen("Menu/PopupSpinDice"));
}

TEST_F(MenuRewards, TheMenuTellsWhatEachVideoPaidOrThatItWasNotFinished) {
    ASSERT_TRUE(press("Menu/Rewards/BtnFreeChip"));
    EXPECT_NE(text("Menu/PopupFreeChip/Panel/TxtFreeChip").find("1 GEM"), std::string::npos);
    watch();
    ASSERT_TRUE(ads.finishVideo(true));
    EXPECT_TRUE(isOpen("Menu/PopupNoVideo"));
    EXPECT_EQ(text("Menu/PopupNoVideo/Panel/TxtDes"), "You receive 1 GEM");
    // The numbers are spelled as int64_t to give the pair the same type that gained() returns.
    EXPECT_EQ(gained(), std::make_pair(std::int64_t{0}, std::int64_t{1}));
    ASSERT_TRUE(press("Menu/PopupNoVideo/Panel/BtnClose"));
    EXPECT_FALSE(isOpen("Menu/PopupNoVideo"));

    ASSERT_TRUE(press("Menu/Rewards/BtnFreeChip"));
    watch();
    // The argument says whether the video was watched to its end. A cut-short one changes the
    // message but pays nothing, so the gems stay at the 1 earned above.
    ASSERT_TRUE(ads.finishVideo(false));
    EXPECT_EQ(text("Menu/PopupNoVideo/Panel/TxtDes"), "Video not complete");
    EXPECT_EQ(gained().second, 1);

    // With no video to show, the offer can still be accepted; the apology then takes the place of
    // the video.
    ads.setRewardedVideoAvailable(false);
    ASSERT_TRUE(press("Menu/Rewards/BtnFreeChip"));
    watch();
    EXPECT_FALSE(ads.videoOnShow());
    EXPECT_EQ(text("Menu/PopupNoVideo/Panel/TxtDes"),
              "So sorry!\nThere are no videos.\nPlease come back later :(");
}

TEST_F(MenuRewards, TheWeeklyDoubleIsPaidOnceAfterTheVideoAndACutShortOneLeavesTheDayOpen) {
    // The fixture closed the weekly bonus without claiming: today's reward is still open.
    ASSERT_TRUE(press("Menu/Rewards/BtnDailyReward"));
    // The unfinished video has to come first, because a paid claim removes the Claims object. The
    // first pass gains 0 and leaves the button usable; the second gains 100 chips.
    for (bool watched : {false, true}) {
        ASSERT_TRUE(press("Menu/PopupWeeklyBonus/Panel/Claims/BtnGetX2Reward"));
        EXPECT_NE(text("Menu/PopupFreeChip/Panel/TxtFreeChip").find("100 GOLD"), std::string::npos);
        watch();
        ASSERT_TRUE(ads.finishVideo(watched));
        EXPECT_EQ(text("Menu/PopupNoVideo/Panel/TxtDes"),
                  watched ? "You receive 100 GOLD" : "Video not complete");
        EXPECT_EQ(gained().first, watched ? 100 : 0);
    }
    // Today is taken: nothing is left to claim.
    EXPECT_EQ(rt().find("Menu/PopupWeeklyBonus/Panel/Claims"), nullptr);
}

TEST_F(MenuRewards, AnAdvertisementsLinkOpensTheFeatureItShowsWhileTheMenuIsOn) {
    const std::pair<const char*, const char*> links[] = {
        {"ludo://spin", "Menu/PopupSpin"},
        {"ludo://dice", "Menu/PopupSpinDice"},
        {"ludo://weekly", "Menu/PopupWeeklyBonus"},
        {"ludo://play/CHINA", "Menu/PopupStatistic"},
    };
    for (const auto& [link, popup] : links) {
        // The popup must be closed beforehand, or finding it open would not prove that the link
        // did it.
        ASSERT_FALSE(isOpen(popup)) << popup;
        LDAdsManager::FollowLink(link);
        frames(1);
        EXPECT_TRUE(isOpen(popup)) << link;
    }
    // The play link carries a rule as well as opening the list. CHESS below names none that is
    // accepted, so CHINA stays.
    EXPECT_EQ(LDBetteryManager::getCurrentRule(), LDRuleEnum::CHINA);
    LDAdsManager::FollowLink("ludo://play/CHESS");
    EXPECT_EQ(LDBetteryManager::getCurrentRule(), LDRuleEnum::CHINA);

    // Destroying the runner takes the menu down, and the follower has to be empty afterwards.
    // TearDown resets the runner again, which does nothing on an empty pointer.
    runner_.reset();
    EXPECT_FALSE(*LDAdsManager::LinkFollower) << "a menu that is gone follows no link";
}

TEST_F(MenuRewards, TheRemoveAdsButtonBuysAfterTheConfirmationAndTheBannerGoes) {
    ASSERT_EQ(ads.bannerPosition(), BannerPosition::Bottom);
    ASSERT_TRUE(press("Menu/Rewards/BtnRemoveAds"));
    // Belongs to the running menu, so it is not touched after the relaunch below.
    const eng::GameObject* result = LDIAPManager::Instance()->_PopupShop;
    EXPECT_TRUE(result->activeSelf());
    // The price in the question is the "$1" the fixture gave the product.
    EXPECT_EQ(text("Menu/PopupResultShop/Panel/TxtDes"), "Do you want to remove ads with $1?");
    ASSERT_TRUE(press("Menu/PopupResultShop/Panel/BtnAgain"));
    // The store's answer is read one frame after the confirmation.
    frames(1);
    EXPECT_EQ(text("Menu/PopupResultShop/Panel/TxtDes"), LDIAPManager::kBuySuccess);
    EXPECT_TRUE(LDDataManager::getRemoveAds());
    EXPECT_EQ(ads.bannerPosition(), std::nullopt);
    ASSERT_TRUE(press("Menu/PopupResultShop/Panel/BtnSuccess"));
    EXPECT_FALSE(result->activeSelf());

    // The next visit of the menu shows no banner.
    relaunch();
    // Runs a full second so that a banner arriving some time after the launch would be noticed
    // too.
    runner_->runFor(1);
    EXPECT_EQ(ads.bannerPosition(), std::nullopt);
}

TEST_F(MenuRewards, TheShopPageBuysAndRestoresAndTellsWhenAdsAreGone) {
    const std::string page = "Menu/PopupShop/Panel/";
    // Both objects are looked up once and kept, since the test later checks that these same two
    // have been hidden.
    const eng::GameObject* removeAds = object("Menu/Rewards/BtnRemoveAds");
    const eng::GameObject* restore = object(page + "BtnRestore");
    ASSERT_TRUE(removeAds->activeSelf());
    ASSERT_TRUE(restore->activeSelf());
    ASSERT_TRUE(press("Menu/Rewards/BtnShop"));
    ASSERT_TRUE(isOpen("Menu/PopupShop"));
    EXPECT_EQ(text(page + "Product/BtnBuy/Text"), "Buy $1");
    EXPECT_FALSE(isOpen("Menu/PopupNotifyRemoveAds"));

    // A restore that finds nothing owned offers a retry; the page stays under it.
    ASSERT_TRUE(press(page + "BtnRestore"));
    EXPECT_EQ(text("Menu/PopupResultShop/Panel/TxtDes"), "Do you want to restore remove ads?");
    ASSERT_TRUE(press("Menu/PopupResultShop/Panel/BtnAgain"));
    frames(1);
    EXPECT_EQ(text("Menu/PopupResultShop/Panel/TxtDes"), LDIAPManager::kRestoreFail);
    // One button serves as confirmation and as retry, so its label is checked as well as the
    // message.
    EXPECT_EQ(text("Menu/PopupResultShop/Panel/BtnAgain/Text"), "RETRY");
    ASSERT_TRUE(press("Menu/PopupResultShop/Panel/BtnNo"));
    EXPECT_TRUE(isOpen("Menu/PopupShop"));

    // Bought: both popups close, the menu's button goes, the banner goes.
    ASSERT_TRUE(press(page + "Product/BtnBuy"));
    ASSERT_TRUE(press("Menu/PopupResultShop/Panel/BtnAgain"));
    frames(1);
    EXPECT_EQ(text("Menu/PopupResultShop/Panel/TxtDes"), LDIAPManager::kBuySuccess);
    ASSERT_TRUE(press("Menu/PopupResultShop/Panel/BtnSuccess"));
    EXPECT_FALSE(isOpen("Menu/PopupShop"));
    EXPECT_FALSE(removeAds->activeSelf());
    EXPECT_EQ(ads.bannerPosition(), std::nullopt);

    // Opened again, the page says so: the buy button dimmed and dead, no restore.
    ASSERT_TRUE(press("Menu/Rewards/BtnShop"));
    EXPECT_TRUE(isOpen("Menu/PopupNotifyRemoveAds"));
    EXPECT_EQ(text("Menu/PopupNotifyRemoveAds/Panel/TxtDes"), LDPopupShopManager::kAdsRemovedText);
    // The dimmed button must refuse the tap; the buy count at the end confirms that no second
    // purchase went through.
    EXPECT_FALSE(tap(page + "Product/BtnBuy"));
    EXPECT_FALSE(restore->activeSelf());
    ASSERT_TRUE(press("Menu/PopupNotifyRemoveAds/Panel/BtnOk"));
    EXPECT_FALSE(isOpen("Menu/PopupNotifyRemoveAds"));
    // Only the one real purchase counts; the failed restore adds nothing.
    EXPECT_EQ(store.buyCount(), 1);
}

TEST_F(MenuRewards, TheShopRestoresWhatTheStoreHolds) {
    // The store owns the product while the profile does not know it yet, which is the state a
    // restore has to repair.
    store.setOwned(LDIAPManager::kRemoveAds, true);
    ASSERT_TRUE(press("Menu/Rewards/BtnShop"));
    ASSERT_TRUE(press("Menu/PopupShop/Panel/BtnRestore"));
    ASSERT_TRUE(press("Menu/PopupResultShop/Panel/BtnAgain"));
    frames(1);
    EXPECT_EQ(text("Menu/PopupResultShop/Panel/TxtDes"), LDIAPManager::kRestoreSuccess);
    EXPECT_TRUE(LDDataManager::getRemoveAds());
    // Ads are removed by the restore alone, without a purchase.
    EXPECT_EQ(store.buyCount(), 0);
}

}  // namespace
}  // namespace TARN::LUDO::testing
