/*
 * Tests the weekly bonus, where each weekday has a tile, a state and an amount that can be claimed
 * on that day only. The states are stored between runs, so most tests relaunch on a chosen date
 * and check what the popup makes of them. Opening by itself, the mark in the menu and the claim
 * button all follow from today's state. The dates matter: 23 December 2026 is a Wednesday and the
 * 28th is the Monday that begins the next week.
 */
#include <gtest/gtest.h>

#include "RewardsFixture.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "rewards/LDPopupWeeklyBonus.h"
#include "rewards/LDRewardPopupsBuilder.h"

namespace TARN::LUDO::testing {
namespace {

using namespace std::chrono_literals;
using std::chrono::local_days;
using std::chrono::year;

// The values the popup keeps in lsDayOfWeekly, where index 0 is Monday and index 6 is Sunday.
constexpr std::int32_t kNone = 0;
constexpr std::int32_t kReceived = 1;
constexpr std::int32_t kMissed = -1;

class WeeklyBonusTest : public RewardsFixture {
protected:
    void open() {
        mark = runner().runtime().createObject("Mark", menu);
        mark->add<eng::Image>();
        weekly = LDRewardPopupsBuilder::BuildWeeklyBonus(menu, mark);
        runner().step(2);
    }
    // The date is set after the new run begins and before the popup is built, because the popup
    // works out the day's state as it opens.
    void relaunchOn(local_days day, std::chrono::seconds at = 10h) {
        startRun();
        setLocal(day, at);
        open();
    }
    // Returns whether the button took the click, so false means there was nothing to claim.
    bool claim() { return weekly->btnGetReward->click(); }
    // This and the two lookups below follow child positions in the tile made by the builder;
    // reordering a tile's children there means changing the indices here.
    eng::Image* background(int d) const { return weekly->lsObjectDay[d]->get<eng::Image>(); }
    eng::Text* dayName(int d) const {
        return weekly->lsObjectDay[d]->child(1)->child(0)->get<eng::Text>();
    }
    eng::Image* tick(int d) const {
        return weekly->lsObjectDay[d]->child(2)->child(0)->child(2)->get<eng::Image>();
    }

    eng::GameObject* mark = nullptr;
    LDPopupWeeklyBonus* weekly = nullptr;
};

TEST_F(WeeklyBonusTest, AFirstLaunchOnWednesdayLosesMondayAndTuesdayAndOpensByItselfOnce) {
    open();
    // Monday and Tuesday had already passed at the first launch, so they count as missed although
    // the player never had a chance to claim them.
    EXPECT_EQ(weekly->lsDayOfWeekly,
              (std::vector<std::int32_t>{kMissed, kMissed, kNone, kNone, kNone, kNone, kNone}));
    EXPECT_TRUE(weekly->IsOpen());
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_NEAR(background(0)->color().r, 89 / 255.0, 1e-6);
    EXPECT_NEAR(dayName(1)->color().a, 85 / 255.0, 1e-6);
    EXPECT_EQ(dayName(2)->text(), "Wednesday");
    EXPECT_EQ(background(2)->color().r, 1);
    EXPECT_TRUE(weekly->lsObjectDay[2]->child(3)->activeSelf());
    EXPECT_TRUE(weekly->btnGetReward->gameObject()->activeInHierarchy());

    // Closed unclaimed and launched again later that day: the mark waits, no second opening.
    weekly->Close();
    relaunchOn(local_days{year{2026} / 12 / 23}, 22h);
    EXPECT_FALSE(weekly->IsOpen());
    EXPECT_TRUE(mark->activeSelf());

    weekly->Show();
    EXPECT_TRUE(claim());
    EXPECT_FALSE(claim());
    // Calls the handler directly, past the button that is now disabled, to show that the handler
    // also refuses a second payment.
    weekly->OnClickDailyRewardWeeklyInButton();
    EXPECT_EQ(chips(), 50);
    EXPECT_EQ(weekly->lsDayOfWeekly[2], kReceived);
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_FALSE(weekly->btnGetReward->gameObject()->activeInHierarchy());
    // The tick is drawn by filling its image over time, so it is checked only after the animation
    // has had time to finish.
    run(2.5);
    EXPECT_EQ(tick(2)->fillAmount(), 1);
    EXPECT_TRUE(tick(2)->gameObject()->activeSelf());
}

TEST_F(WeeklyBonusTest, EachDayPaysItsAmountOnceAndANewWeekStartsAfresh) {
    struct Day {
        local_days date;
        std::int64_t chips;
        std::int64_t gems;
        const char* unit;
    };
    // Wednesday, Thursday, Saturday, Sunday and the following Monday; Friday the 25th is left out
    // on purpose of the claims.
    const Day days[] = {
        {local_days{year{2026} / 12 / 23}, 50, 0, "GOLD"},
        {local_days{year{2026} / 12 / 24}, 50, 0, "GOLD"},
        {local_days{year{2026} / 12 / 26}, 0, 2, "GEM"},
        {local_days{year{2026} / 12 / 27}, 0, 5, "GEM"},
        {local_days{year{2026} / 12 / 28}, 50, 0, "GOLD"},
    };
    for (const Day& day : days) {
        relaunchOn(day.date);
        // Balances carry over between the launches, so each day is judged by the difference it
        // makes.
        const std::int64_t chipsBefore = chips();
        const std::int64_t gemsBefore = gems();
        EXPECT_TRUE(weekly->IsOpen()) << day.unit;
        EXPECT_EQ(weekly->CurrencyUnit(), day.unit);
        EXPECT_TRUE(claim());
        EXPECT_EQ(chips() - chipsBefore, day.chips);
        EXPECT_EQ(gems() - gemsBefore, day.gems);
    }
    // Monday 28th: last week's states are gone; only Monday is claimed.
    EXPECT_EQ(weekly->lsDayOfWeekly,
              (std::vector<std::int32_t>{kReceived, kNone, kNone, kNone, kNone, kNone, kNone}));
    // Friday of the first week was skipped.
    relaunchOn(local_days{year{2026} / 12 / 30});
    // Tuesday the 29th went by without a launch, so on Wednesday its state has turned from open to
    // missed.
    EXPECT_EQ(weekly->lsDayOfWeekly[1], kMissed);
}

TEST_F(WeeklyBonusTest, AMenuLeftOpenPastMidnightOffersTheNewDay) {
    setLocal(local_days{year{2026} / 12 / 23}, 23h + 59min + 50s);
    open();
    EXPECT_TRUE(claim());
    weekly->Close();
    // Fifteen seconds from 23:59:50 lead to 00:00:05 on Thursday, index 3. The popup has to notice
    // the change of day while running, without a relaunch.
    run(15);
    EXPECT_EQ(LDPopupWeeklyBonus::GetNowDay(), 3);
    EXPECT_TRUE(weekly->IsOpen());
    EXPECT_TRUE(claim());
    EXPECT_EQ(chips(), 100);
}

TEST_F(WeeklyBonusTest, AClockSetBackNeverPaysADayTwice) {
    setLocal(local_days{year{2026} / 12 / 28}, 9h);
    open();
    EXPECT_TRUE(claim());
    const std::int64_t paid = chips();

    // Back into the week before: every day of it reads as gone.
    relaunchOn(local_days{year{2026} / 12 / 27});
    EXPECT_FALSE(weekly->IsOpen());
    EXPECT_FALSE(mark->activeSelf());
    weekly->OnClickDailyRewardWeeklyInButton();
    EXPECT_EQ(gems(), 0);

    // Forward again to the claimed Monday, then back within the week after Wednesday.
    relaunchOn(local_days{year{2026} / 12 / 28}, 20h);
    EXPECT_FALSE(claim());
    relaunchOn(local_days{year{2026} / 12 / 30});
    EXPECT_TRUE(claim());
    // Tuesday became missed when the 30th was reached, and going back does not reopen it. Only
    // Wednesday's 50 is added to what Monday paid.
    relaunchOn(local_days{year{2026} / 12 / 29});
    weekly->OnClickDailyRewardWeeklyInButton();
    EXPECT_EQ(chips(), paid + 50);
}

TEST_F(WeeklyBonusTest, TheDoubleClaimPaysTwiceOnceAndAFailedVideoLeavesTheDayOpen) {
    open();
    // What the menu does around the double claim.
    auto doubleClaim = [this](bool watched) {
        LDAdsManager::ShowRewardVideoX2DailyReward(weekly->Currency(), weekly->IsCurrencyUnit());
        ads.finishVideo(watched);
        // The doubling is switched on or off before the claim is made, because the claim reads it
        // when it pays. A video that was not finished leads to no claim at all.
        weekly->IsX2Reward(watched);
        if (watched) weekly->OnClickDailyRewardWeeklyInButton();
    };
    doubleClaim(false);
    EXPECT_EQ(chips(), 0);
    EXPECT_EQ(weekly->lsDayOfWeekly[2], kNone);
    doubleClaim(true);
    EXPECT_EQ(chips(), 100);
    EXPECT_EQ(weekly->lsDayOfWeekly[2], kReceived);

    relaunchOn(local_days{year{2026} / 12 / 26});
    doubleClaim(true);
    // Saturday's 2 gems are paid double, making 4. Sunday's plain claim then adds 5 for a total of
    // 9, so the doubling does not carry over to the next day.
    EXPECT_EQ(gems(), 4);
    relaunchOn(local_days{year{2026} / 12 / 27});
    EXPECT_TRUE(claim());
    EXPECT_EQ(gems(), 9);
}

TEST_F(WeeklyBonusTest, OnlyTodaysTileClaimsAndUnreadableStoredStatesStartAfresh) {
    // Written before the new run starts, so that this run is the one to load the broken text.
    storeRaw(LDDataManager::KEY_SAVE_LIST_DAY_OF_WEEKLY, "{not json");
    startRun();
    open();
    // Tile 4 is Friday while today is Wednesday, so the tap neither pays nor changes the state;
    // tile 2 is today's and pays 50.
    weekly->OnClickDailyRewardWeeklyInBroad(4);
    EXPECT_EQ(chips(), 0);
    EXPECT_EQ(weekly->lsDayOfWeekly[4], kNone);
    weekly->OnClickDailyRewardWeeklyInBroad(2);
    EXPECT_EQ(chips(), 50);
}

}  // namespace
}  // namespace TARN::LUDO::testing
