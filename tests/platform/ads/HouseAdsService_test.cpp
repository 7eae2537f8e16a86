// Our own advertising as the game meets it: creatives fetched ahead from the backend, the
// full-screen cards counting down in virtual time, and the banner.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "platform/ads/HouseAdCard.h"
#include "platform/ads/HouseAdsService.h"
#include "platform/backend/FakeBackendClient.h"

namespace {

using ludo::ads::BannerPosition;
using ludo::ads::BannerSize;
using ludo::ads::HouseAdCard;
using ludo::ads::HouseAdsService;

// Shows house ads from a fake backend while a headless runner supplies the clock, so a card that
// counts down takes no real waiting. SetUp stocks one banner, one interstitial and two rewarded
// creatives and logs in; start() then has the service fetch them. From there a test asks for an
// ad, finds the card or banner in the running scene, clicks it or lets virtual time pass, and
// checks what the callbacks reported. Backend answers need a frame to arrive, so a step comes
// between fetching and showing.
class HouseAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend_.setAdCreatives({{"b1", "banner", "ads/banner_spin", "ludo://spin"},
                                 {"i1", "interstitial", "ads/card_online", "ludo://online"},
                                 {"r1", "rewarded", "ads/video_wheel", "ludo://spin"},
                                 {"r2", "rewarded", "ads/video_dice", "ludo://dice"}});
        backend_.login("device", true, nullptr);
        runner_.step();
    }

    void start() {
        ads_.initialize();
        runner_.step();
    }

    HouseAdCard* card() { return runner_.runtime().findObjectOfType<HouseAdCard>(); }
    eng::GameObject* banner() { return runner_.runtime().find("HouseBanner"); }

    eng::HeadlessRunner runner_{30};
    ludo::backend::FakeBackendClient backend_;
    HouseAdsService ads_{backend_};
    std::vector<std::pair<bool, std::string>> videos_;
};

TEST_F(HouseAdsTest, ARewardedCardAnswersOnceWatchedAtTheEndOrNotWhenClosedEarly) {
    struct Case {
        const char* name;
        std::optional<double> closeAfter;
        bool watched;
        const char* picture;
    };
    // The fetch after each show brings the next rewarded creative in turn.
    for (const Case& c : {Case{"watched to the end", std::nullopt, true, "ads/video_wheel"},
                          Case{"closed after two seconds", 2.0, false, "ads/video_dice"}}) {
        SCOPED_TRACE(c.name);
        videos_.clear();
        start();
        ASSERT_TRUE(ads_.isRewardedVideoAvailable());
        ads_.showRewardedVideo([&](bool completed, const std::string& network) {
            videos_.emplace_back(completed, network);
        });
        runner_.step();
        ASSERT_NE(card(), nullptr);
        EXPECT_EQ(card()->gameObject()->findChild("Creative")->get<eng::Image>()->picture(),
                  c.picture);
        // The count starts at 5 and shows whole seconds, so two seconds later it reads 3.
        EXPECT_EQ(card()->Countdown->text(), "5");
        if (c.closeAfter) {
            runner_.runFor(*c.closeAfter);
            EXPECT_EQ(card()->Countdown->text(), "3");
            // A rewarded card can be closed while it still counts, unlike an interstitial, at the
            // price of a false answer.
            EXPECT_TRUE(card()->Close->click());
        } else {
            runner_.runFor(4.9);
            EXPECT_TRUE(videos_.empty());
        }
        // Runs past the card's five seconds in both cases, so a second answer, such as one from
        // the countdown after an early close, would show up in the size check.
        runner_.runFor(6);
        ASSERT_EQ(videos_.size(), 1u);
        EXPECT_EQ(videos_[0], std::make_pair(c.watched, std::string("house")));
        EXPECT_EQ(card(), nullptr);
    }
}

TEST_F(HouseAdsTest, AnInterstitialClosesOnlyOnceItsCountIsOverByItsCloseOrItsLink) {
    std::vector<std::string> links;
    ads_.setLinkOpener([&](const std::string& link) { links.push_back(link); });
    start();
    // Both rounds show i1, the one interstitial in stock, so the second needs it fetched again
    // after the first show.
    for (bool byLink : {false, true}) {
        SCOPED_TRACE(byLink ? "tapping the creative" : "the close button");
        ASSERT_TRUE(ads_.isInterstitialAvailable());
        int closed = 0;
        ads_.showInterstitial([&](const std::string& network) {
            EXPECT_EQ(network, "house");
            ++closed;
        });
        runner_.step();
        ASSERT_NE(card(), nullptr);
        runner_.runFor(2.5);
        EXPECT_FALSE(card()->Close->gameObject()->activeSelf());
        EXPECT_FALSE(card()->Close->click());
        card()->Creative->click();
        // About 3.5 seconds in, the count is over. The card is still there and no link was
        // followed, so the tap made at 2.5 seconds was dropped and not kept for later.
        runner_.runFor(1);
        ASSERT_NE(card(), nullptr) << "an interstitial waits for the person to close it";
        EXPECT_TRUE(links.empty());
        EXPECT_TRUE((byLink ? card()->Creative : card()->Close)->click());
        runner_.step();
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(card(), nullptr);
    }
    // Two rounds leave one link: Close follows none, while tapping the creative both follows i1's
    // link and closes the card.
    EXPECT_EQ(links, std::vector<std::string>{"ludo://online"});
}

TEST_F(HouseAdsTest, ACardTakenAwayByOtherMeansIsAVideoNotWatched) {
    start();
    ads_.showRewardedVideo([&](bool completed, const std::string& network) {
        videos_.emplace_back(completed, network);
    });
    runner_.step();
    ASSERT_NE(card(), nullptr);
    // Neither Close nor the countdown ends this card, yet the caller must get its one answer and
    // no second one later.
    card()->gameObject()->destroy();
    runner_.runFor(6);
    ASSERT_EQ(videos_.size(), 1u);
    EXPECT_FALSE(videos_[0].first);
}

TEST_F(HouseAdsTest, WithoutFillOrNetworkNothingIsAvailableAndAVideoStillAnswersOnce) {
    for (bool reachable : {true, false}) {
        SCOPED_TRACE(reachable ? "no creatives" : "offline");
        ludo::backend::FakeBackendClient backend;
        backend.login("device", true, nullptr);
        runner_.step();
        // Switched off after the login, so this round fails at fetching the ads and not for want
        // of a session.
        backend.setReachable(reachable);
        HouseAdsService ads(backend);
        ads.initialize();
        runner_.runFor(1);
        EXPECT_FALSE(ads.isRewardedVideoAvailable());
        EXPECT_FALSE(ads.isInterstitialAvailable());
        ads.showBanner(BannerPosition::Bottom, BannerSize::Smart);
        EXPECT_FALSE(ads.isBannerOnScreen());

        videos_.clear();
        ads.showRewardedVideo([&](bool completed, const std::string& network) {
            videos_.emplace_back(completed, network);
        });
        // Unlike the rewarded video, an interstitial that can't be shown makes no callback, so a
        // caller must not wait for one.
        ads.showInterstitial([](const std::string&) { ADD_FAILURE() << "nothing was shown"; });
        runner_.runFor(6);
        EXPECT_EQ(videos_, (std::vector<std::pair<bool, std::string>>{{false, "house"}}));
        EXPECT_EQ(card(), nullptr);
    }
}

TEST_F(HouseAdsTest, TheBannerMovesBetweenTopAndBottomAndHides) {
    start();
    ads_.showBanner(BannerPosition::Bottom, BannerSize::Smart);
    ASSERT_TRUE(ads_.isBannerOnScreen());
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(banner()->get<eng::Image>()->picture(), "ads/banner_spin");
    std::string followed;
    ads_.setLinkOpener([&](const std::string& link) { followed = link; });
    EXPECT_TRUE(banner()->get<eng::Button>()->click());
    EXPECT_EQ(followed, "ludo://spin");
    // The two places mirror each other about y = 0, with the bottom one negative, so moving the
    // banner to the top flips the sign.
    const double bottom = banner()->transform().localPosition().y;
    ads_.showBanner(BannerPosition::Top, BannerSize::Smart);
    EXPECT_EQ(banner()->transform().localPosition().y, -bottom);
    EXPECT_GT(-bottom, 0);
    ads_.hideBanner();
    runner_.step();
    EXPECT_FALSE(ads_.isBannerOnScreen());
    EXPECT_EQ(banner(), nullptr);
}

TEST_F(HouseAdsTest, ABannerAskedForBeforeItsCreativeCameAppearsWhenItComesUnlessHidden) {
    // initialize() has not been called here: the request is remembered, and the banner appears
    // once the next frame brings its creative.
    ads_.showBanner(BannerPosition::Top, BannerSize::Smart);
    EXPECT_FALSE(ads_.isBannerOnScreen());
    runner_.step();
    EXPECT_TRUE(ads_.isBannerOnScreen());

    HouseAdsService other(backend_);
    other.showBanner(BannerPosition::Bottom, BannerSize::Smart);
    // Hiding withdraws the pending request. The banner of ads_ is still up, but each service
    // reports on its own.
    other.hideBanner();
    runner_.step();
    EXPECT_FALSE(other.isBannerOnScreen());
}

}  // namespace
