/*
 * Plays the prize wheels through their buttons, with the fake advertising supplying the videos,
 * and checks prizes, the daily budget and the lamp ring. A watched video unlocks the spin button,
 * the wheel turns until the result popup opens, and collecting pays the prize and returns the
 * popup to earning. The tests work out the expected prize themselves, from the angle at which the
 * wheel stopped and the reward table, and compare it with the player's balance. Date changes come
 * from moving the wall clock and then running a few frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RewardsFixture.h"
#include "data/LDDataManager.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Rigidbody2D.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "rewards/LDLight.h"
#include "rewards/LDRewardPopupsBuilder.h"
#include "rewards/LDSpin.h"
#include "services/LDPopupNoVideoManager.h"

namespace TARN::LUDO::testing {
namespace {

using namespace std::chrono_literals;

class SpinTest : public RewardsFixture {
protected:
    void open() {
        spin = LDRewardPopupsBuilder::BuildSpin(menu);
        runner().step(2);
    }

    bool watchClickable() const {
        return spin->ButtonWatchVideo->gameObject()->activeSelf() &&
               spin->ButtonWatchVideo->interactable();
    }

    // Earns a spin through a watched video, spins with the real buttons and waits for the
    // result popup; returns the rotation the wheel stopped at.
    double spinOnce() {
        EXPECT_TRUE(spin->ButtonWatchVideo->click());
        EXPECT_TRUE(ads.finishVideo(true));
        EXPECT_TRUE(spin->ButtonSpin->click());
        // _IndexReward counts wheels from 1 while lsR2 counts from 0. It is read after the click
        // on the spin button, so that it names the wheel of this spin.
        eng::Rigidbody2D* body = spin->lsR2[static_cast<std::size_t>(spin->_IndexReward - 1)];
        double stoppedAt = 0;
        EXPECT_TRUE(runner().runUntil(
            [&] {
                const double z = body->transform().localEulerAngles().z;
                // Keeps the last non-zero angle, so a frame that reads 0 does not wipe out the
                // angle seen before it.
                if (z != 0) stoppedAt = z;
                return spin->PopupResult->IsOpen();
            },
            60));
        // The popup must not open over a turning wheel: a rate of -1 or below fails here.
        EXPECT_GT(body->angularVelocity(), -1);
        return stoppedAt;
    }

    void collect() {
        EXPECT_TRUE(spin->btnGetReward->click());
        // Gives the popup time to close and the wheel time to return to 0 before the next spin
        // starts.
        run(1.2);
    }

    LDSpin* spin = nullptr;
};

TEST_F(SpinTest, SectorsOfEveryWheelFollowTheirRangesAndTheEarlierSectorWinsABoundary) {
    open();
    struct Case {
        int wheel;
        double rotation;
        int sector;
    };
    // Angles outside one turn are included on purpose: 820 is two turns plus 100 and falls in
    // sector 3 of wheel 1, -130 is the same place as 230 and gives sector 0, and 360 matches 0 in
    // sector 4.
    const Case cases[] = {
        {1, 230, 0},       {1, 0, 4},   {1, 360, 4}, {1, 85, 3},    {1, 144.9, 2}, {1, -130, 0},
        {1, 720 + 100, 3}, {2, 236, 2}, {2, 276, 0}, {3, 37, 3},    {3, 20, 4},    {4, 350, 0},
        {4, 200, 2},       {5, 170, 2}, {5, 38, 3},  {5, 359.5, 0},
    };
    for (const Case& c : cases) {
        // SectorAt takes no wheel number and answers for the wheel set up last, so the wheel has
        // to be chosen before each question.
        spin->CallInitSpinRand(c.wheel);
        EXPECT_EQ(spin->SectorAt(c.rotation), c.sector)
            << "wheel " << c.wheel << " at " << c.rotation;
    }
}

TEST_F(SpinTest, AWatchedVideoEarnsOneSpinAndTheSectorUnderThePointerIsPaid) {
    open();
    ASSERT_TRUE(watchClickable());
    EXPECT_FALSE(spin->ButtonSpin->gameObject()->activeSelf());
    const double stoppedAt = spinOnce();

    const int sector = spin->SectorAt(stoppedAt);
    ASSERT_GE(sector, 0);
    // The prize shows over the wheel as it stopped: the sector under the pointer is the paid one.
    eng::Transform& wheel =
        spin->lsR2[static_cast<std::size_t>(spin->_IndexReward - 1)]->transform();
    EXPECT_EQ(wheel.localEulerAngles().z, stoppedAt);
    // The table holds five prizes per wheel, one wheel after another: sector 3 of wheel 2 is entry
    // (2 - 1) * 5 + 3 = 8.
    const std::int64_t prize =
        LDRewardPopupsBuilder::kWheelRewards[(spin->_IndexReward - 1) * 5 + sector];
    EXPECT_EQ(spin->Result, prize);
    const bool gem = prize == 1 || prize == 5 || prize == 10;
    EXPECT_EQ(spin->TxtResult->text(),
              "You receive " + std::to_string(prize) + (gem ? " GEM" : " GOLD"));
    EXPECT_FALSE(spin->GetX2->gameObject()->activeSelf());
    EXPECT_FALSE(spin->ButtonSpin->interactable());

    collect();
    EXPECT_EQ(wheel.localEulerAngles().z, 0);
    // The profile is fresh, so the balances equal the prize itself, and the currency that was not
    // won must still be 0.
    EXPECT_EQ(gems(), gem ? prize : 0);
    EXPECT_EQ(chips(), gem ? 0 : prize);
    EXPECT_FALSE(spin->PopupResult->IsOpen());
    // Back to earning: the spin is used up.
    EXPECT_FALSE(spin->ButtonSpin->gameObject()->activeSelf());
    EXPECT_TRUE(watchClickable());
    EXPECT_EQ(LDDataManager::getOutOfMoveSpin(), 1);
}

TEST_F(SpinTest, ManySpinsPayExactlyTheWheelsPrizes) {
    open();
    // Spins on later days, so that the daily budget never runs out.
    for (int i = 0; i < 12; ++i) {
        // Chips and gems are added together because a sector may pay either; the difference is
        // then the prize whichever it was. Starting on 23 December, the twelfth spin falls on 3
        // January, so the loop also crosses the end of a month.
        const std::int64_t before = chips() + gems();
        const double stoppedAt = spinOnce();
        // Worked out before collect, while the wheel number and SectorAt still refer to the wheel
        // that has just stopped.
        const std::int64_t prize =
            LDRewardPopupsBuilder::kWheelRewards[(spin->_IndexReward - 1) * 5 +
                                                 spin->SectorAt(stoppedAt)];
        collect();
        EXPECT_EQ(chips() + gems() - before, prize);
        jump(24h);
        run(0.1);
    }
}

TEST_F(SpinTest, AVideoNotWatchedOrMissingGrantsNoSpin) {
    open();
    EXPECT_TRUE(spin->ButtonWatchVideo->click());
    ads.finishVideo(false);
    EXPECT_TRUE(spin->PopupResult->IsOpen());
    EXPECT_EQ(spin->TxtResult->text(), "Video not complete");
    EXPECT_FALSE(spin->ButtonSpin->interactable());
    EXPECT_TRUE(spin->btnGetReward->click());
    EXPECT_FALSE(spin->PopupResult->IsOpen());

    ads.setRewardedVideoAvailable(false);
    EXPECT_TRUE(spin->ButtonWatchVideo->click());
    // Still 1, from the unfinished video above: with none available the click shows the message
    // and starts no video.
    EXPECT_EQ(ads.videosShown(), 1);
    EXPECT_EQ(spin->TxtResult->text(), LDPopupNoVideoManager::kNoVideoText);
    EXPECT_TRUE(spin->PopupResult->IsOpen());
    EXPECT_EQ(LDDataManager::getOutOfMoveSpin(), 0);
}

TEST_F(SpinTest, FiveSpinsADayThenTheNextDayOfTheMonthOpensAgain) {
    open();
    for (int i = 0; i < 5; ++i) {
        spinOnce();
        collect();
    }
    EXPECT_FALSE(spin->ButtonWatchVideo->interactable());
    EXPECT_TRUE(spin->lsSpin[0]->activeSelf());

    // A restart the same day keeps the budget spent.
    startRun();
    open();
    EXPECT_FALSE(spin->ButtonWatchVideo->interactable());

    // Back by a day: still the day the budget was spent on.
    jump(-24h);
    spin->flagUpdateUI = false;
    run(0.1);
    EXPECT_FALSE(spin->ButtonWatchVideo->interactable());

    // The clock stood at the 22nd after the step back, so 48 hours lead to the 24th, the first day
    // that differs from the spent 23rd and is not before it.
    jump(48h);
    spin->flagUpdateUI = false;
    run(0.1);
    EXPECT_TRUE(spin->ButtonWatchVideo->interactable());
    EXPECT_EQ(LDDataManager::getOutOfMoveSpin(), 0);
    EXPECT_EQ(LDDataManager::getDaySpin(), 24);
}

TEST_F(SpinTest, TheSameDayOfTheNextMonthStillCountsAsTheSpentDay) {
    open();
    for (int i = 0; i < 5; ++i) {
        spinOnce();
        collect();
    }
    // The budget was spent on 23 December, and 23 January has the same day number, which is what
    // keeps the button locked even though a month has passed.
    setLocal(std::chrono::local_days{std::chrono::year{2027} / 1 / 23}, 10h);
    spin->flagUpdateUI = false;
    run(0.1);
    EXPECT_FALSE(spin->ButtonWatchVideo->interactable());
}

TEST_F(SpinTest, TheWheelStaysDeafToVideosWhileItsScreenIsInactive) {
    open();
    spin->gameObject()->setActive(false);
    // The video is started through the manager because the wheel's own button belongs to the
    // inactive screen. The handler count of 0 shows that the wheel has detached itself, not that
    // it heard the event and ignored it.
    LDAdsManager::ShowRewardVideoSpin();
    ads.finishVideo(true);
    EXPECT_FALSE(spin->ButtonSpin->gameObject()->activeSelf());
    EXPECT_EQ(LDAdsManager::ShowAdsCompleteSpinEvent->HandlerCount(), 0u);
}

TEST_F(SpinTest, TheLampRingRestartsItsShowWhenTheWheelAsks) {
    open();
    LDLight* light = spin->gameObject()->getInChildren<LDLight>();
    ASSERT_NE(light, nullptr);
    // The show begins with the interleaved phase: even lamps on, odd off, then swapped.
    EXPECT_EQ(light->Lamp(0)->color().r, LDLight::kOn.r);
    EXPECT_EQ(light->Lamp(1)->color().r, LDLight::kOff.r);
    run(0.25);
    EXPECT_EQ(light->Lamp(0)->color().r, LDLight::kOff.r);
    EXPECT_EQ(light->Lamp(1)->color().r, LDLight::kOn.r);
    run(10);
    // UpdateUILight is a static request flag: one frame is enough for the ring to clear it and go
    // back to its first phase.
    LDSpin::UpdateUILight = true;
    runner().step();
    EXPECT_FALSE(LDSpin::UpdateUILight);
    EXPECT_EQ(light->Lamp(0)->color().r, LDLight::kOn.r);
    EXPECT_EQ(light->Lamp(1)->color().r, LDLight::kOff.r);
}

}  // namespace
}  // namespace TARN::LUDO::testing
