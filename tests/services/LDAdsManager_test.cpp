/*
 * Checks what the ads manager pays and which events it raises, using a fake ads service whose
 * videos end when a test calls finishVideo. The manager is reached through static calls, so the
 * fixture installs the fake after the profile is set up and resets the manager before the profile
 * goes. Payments are read back as chip and gem balances of that profile. Other tests cover handler
 * order, the stored setting that removes ads, and running with no service installed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../data/ProfileFixture.h"
#include "data/LDDataManager.h"
#include "platform/ads/FakeAdsService.h"
#include "services/LDAdsManager.h"

namespace TARN::LUDO {
namespace {

class AdsManagerTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        LDAdsManager::Install(&ads);
    }
    void TearDown() override {
        // The manager was given the address of a fixture member, so it must let go of it before
        // the fixture is destroyed.
        LDAdsManager::Reset();
        ProfileFixture::TearDown();
    }
    // Writes down each event raised, by name.
    void listenToAll() {
        struct Named {
            LDAdsEvent* event;
            const char* name;
        };
        for (Named n :
             {Named{&LDAdsManager::ShowAdsCompleteEvent.get(), "complete"},
              Named{&LDAdsManager::ShowAdsFailEvent.get(), "fail"},
              Named{&LDAdsManager::ShowAdsCompleteX2Event.get(), "completeX2"},
              Named{&LDAdsManager::ShowAdsFailX2Event.get(), "failX2"},
              Named{&LDAdsManager::ShowAdsCompleteSpinEvent.get(), "completeSpin"},
              Named{&LDAdsManager::ShowAdsFailSpinEvent.get(), "failSpin"},
              Named{&LDAdsManager::ShowAdsCompleteDailyRewardX2Event.get(), "completeDaily"},
              Named{&LDAdsManager::ShowAdsFailDailyRewardX2Event.get(), "failDaily"}}) {
            // The name is captured by value because n is gone by the time an event fires; the
            // literal it points to lives on.
            n.event->Attach([this, name = n.name] { raised.push_back(name); });
        }
    }

    ludo::ads::FakeAdsService ads;
    std::vector<std::string> raised;
};

TEST_F(AdsManagerTest, EveryVideoPaysByItsKindAndRaisesExactlyItsEvent) {
    listenToAll();
    struct Case {
        const char* what;
        void (*show)();
        bool watched;
        std::int64_t chips;
        std::int64_t gems;
        const char* event;
    };
    // For a doubled video the amount alone picks the currency: 50 is paid in chips, 5 and 10 in
    // gems. Watching 50 pays 100, and cutting it short still pays the single 50. The weekly reward
    // takes its currency from the flag and pays nothing when cut.
    const Case cases[] = {
        {"plain watched", [] { LDAdsManager::ShowRewardVideo(); }, true, 0, 1, "complete"},
        {"plain cut", [] { LDAdsManager::ShowRewardVideo(); }, false, 0, 0, "fail"},
        {"double 50 watched", [] { LDAdsManager::ShowRewardVideoX2(50); }, true, 100, 0,
         "completeX2"},
        {"double 50 cut", [] { LDAdsManager::ShowRewardVideoX2(50); }, false, 50, 0, "failX2"},
        {"double 5 watched", [] { LDAdsManager::ShowRewardVideoX2(5); }, true, 0, 10, "completeX2"},
        {"double 10 cut", [] { LDAdsManager::ShowRewardVideoX2(10); }, false, 0, 10, "failX2"},
        {"spin watched", [] { LDAdsManager::ShowRewardVideoSpin(); }, true, 0, 0, "completeSpin"},
        {"spin cut", [] { LDAdsManager::ShowRewardVideoSpin(); }, false, 0, 0, "failSpin"},
        {"weekly gems", [] { LDAdsManager::ShowRewardVideoX2DailyReward(2, true); }, true, 0, 4,
         "completeDaily"},
        {"weekly chips", [] { LDAdsManager::ShowRewardVideoX2DailyReward(50, false); }, true, 100,
         0, "completeDaily"},
        {"weekly cut", [] { LDAdsManager::ShowRewardVideoX2DailyReward(50, false); }, false, 0, 0,
         "failDaily"},
    };
    for (const Case& c : cases) {
        // Balances carry over from one case to the next, so each case is measured against its own
        // start.
        const std::int64_t chips = LDDataManager::getPlayerChip();
        const std::int64_t gems = LDDataManager::getPlayerGem();
        raised.clear();
        c.show();
        ASSERT_TRUE(ads.finishVideo(c.watched)) << c.what;
        // The second finish finds no video waiting. The balance checks after it also prove that it
        // paid nothing more.
        EXPECT_FALSE(ads.finishVideo(true)) << c.what << ": one answer per video";
        EXPECT_EQ(LDDataManager::getPlayerChip() - chips, c.chips) << c.what;
        EXPECT_EQ(LDDataManager::getPlayerGem() - gems, c.gems) << c.what;
        // Comparing the whole list also catches an extra event or the same one raised twice.
        EXPECT_EQ(raised, std::vector<std::string>{c.event}) << c.what;
    }
}

TEST_F(AdsManagerTest, HandlersRunInAttachmentOrderAndDetachedOnesNoMore) {
    std::vector<int> order;
    LDAdsEvent& event = LDAdsManager::ShowAdsCompleteEvent;
    const auto first = event.Attach([&] { order.push_back(1); });
    event.Attach([&] { order.push_back(2); });
    event.Raise();
    // The first raise adds 1 and 2. After this the second raise adds only 2, which gives 1, 2, 2.
    event.Detach(first);
    event.Raise();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
    // No handler was attached to this event here, so raising it must simply do nothing.
    LDAdsManager::ShowAdsFailEvent->Raise();
}

TEST_F(AdsManagerTest, RemovedAdsStopBannersAndInterstitialsButNotRewardedVideos) {
    LDAdsManager::ShowBannerIfAllowed(ludo::ads::BannerPosition::Top);
    EXPECT_EQ(ads.bannerPosition(), ludo::ads::BannerPosition::Top);
    for (int i = 0; i < 3; ++i) LDAdsManager::ShowInterstitialIfAllowed();
    EXPECT_EQ(ads.interstitialsShown(), 3);
    ads.setInterstitialAvailable(false);
    // With no interstitial available the request passes quietly and the count stays at 3.
    LDAdsManager::ShowInterstitialIfAllowed();
    EXPECT_EQ(ads.interstitialsShown(), 3);
    ads.setInterstitialAvailable(true);

    LDAdsManager::HideAds();
    // The choice is stored in the profile, and later requests for banners and interstitials must
    // respect it. Rewarded videos stay available because the player asks for them.
    LDDataManager::setRemoveAds(true);
    LDAdsManager::ShowBannerIfAllowed(ludo::ads::BannerPosition::Bottom);
    LDAdsManager::ShowInterstitialIfAllowed();
    EXPECT_FALSE(LDAdsManager::CheckBanner());
    EXPECT_EQ(ads.interstitialsShown(), 3);
    ASSERT_TRUE(LDAdsManager::CheckRewardVideo());
    LDAdsManager::ShowRewardVideo();
    ads.finishVideo(true);
    EXPECT_EQ(LDDataManager::getPlayerGem(), 1);
}

TEST_F(AdsManagerTest, WithoutAServiceNothingIsAvailableAndNothingBreaks) {
    LDAdsManager::Install(nullptr);
    EXPECT_FALSE(LDAdsManager::CheckRewardVideo());
    EXPECT_FALSE(LDAdsManager::CheckInterstitial());
    // Unlike a video cut short, which still pays the single 50, a missing service pays nothing at
    // all.
    LDAdsManager::ShowRewardVideoX2(50);
    LDAdsManager::ShowBanner();
    EXPECT_EQ(LDDataManager::getPlayerChip(), 0);
}

}  // namespace
}  // namespace TARN::LUDO
