/*
 * Rolls the dice popup through its buttons in virtual time and checks what a roll pays and how
 * long the player then waits. A test opens the popup on the fixture's menu, rolls until the result
 * popup shows, and looks the prize up in the reward table at the index in Ran. Clock jumps shift
 * the six-hour wait without running frames, so some frames must run after a jump before the
 * countdown label is read.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "RewardsFixture.h"
#include "board/LDDiceSide.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "rewards/LDRewardPopupsBuilder.h"
#include "rewards/LDSpinDice.h"
#include "services/LDPopupNoVideoManager.h"

namespace TARN::LUDO::testing {
namespace {

using namespace std::chrono_literals;

class SpinDiceTest : public RewardsFixture {
protected:
    void open() {
        dice = LDRewardPopupsBuilder::BuildSpinDice(menu);
        runner().step(2);
    }
    bool playable() const {
        return dice->BtnPlay->gameObject()->activeSelf() && dice->BtnPlay->interactable();
    }
    // Rolls with the play button; returns how long the roll lasted.
    double roll() {
        // Measured in game time from the click to the frame that finds the result popup open; a
        // roll still going after 10 seconds fails the test.
        const double start = runner().runtime().time().time();
        EXPECT_TRUE(dice->BtnPlay->click());
        EXPECT_TRUE(runner().runUntil([&] { return dice->PopupResult->IsOpen(); }, 10));
        return runner().runtime().time().time() - start;
    }
    std::int64_t face() const { return LDRewardPopupsBuilder::kDiceRewards[dice->Ran]; }

    LDSpinDice* dice = nullptr;
};

TEST_F(SpinDiceTest, TheFirstRollIsFreeAndPaysTheFaceOnShowWhenItStops) {
    open();
    EXPECT_EQ(dice->TxtTimeHour->text(), "Dice Available");
    EXPECT_EQ(dice->DiceSides[5]->TxtNumber->text(), "6");
    EXPECT_EQ(dice->DiceSides[5]->TxtGem->text(), "500");
    ASSERT_TRUE(playable());

    const double lasted = roll();
    EXPECT_GE(lasted, 3.0);
    EXPECT_LT(lasted, 4.2);
    // Ran counts from 0 and the pictures from 1: Ran 5 goes with picture dice/6.
    EXPECT_EQ(dice->Dice->picture(), "dice/" + std::to_string(dice->Ran + 1));
    EXPECT_TRUE(dice->DiceSides[static_cast<std::size_t>(dice->Ran)]->HighLight->activeSelf());
    EXPECT_EQ(dice->TxtResult->text(), "YOU HAVE RECEIVER " + std::to_string(face()) + " GOLD");
    EXPECT_TRUE(dice->GetX2->gameObject()->activeSelf());

    const std::int64_t prize = face();
    EXPECT_TRUE(dice->PopupResult->gameObject()
                    ->findChild("Panel/BtnGetReward")
                    ->get<eng::Button>()
                    ->click());
    EXPECT_EQ(chips(), prize);
    EXPECT_FALSE(dice->PopupResult->IsOpen());
    run(1.1);
    EXPECT_FALSE(dice->BtnPlay->interactable());
    EXPECT_EQ(dice->TxtTimeHour->text().substr(0, 7), "05 : 59");
}

TEST_F(SpinDiceTest, RollsLastThreeOrFourWholeSecondsAndEveryFaceComesUp) {
    open();
    std::map<int, int> faces;
    std::set<int> lengths;
    for (int i = 0; i < 60; ++i) {
        // The 0.05 absorbs frame rounding before the fraction is cut off: 2.98 counts as 3, and
        // 4.03 still counts as 4.
        lengths.insert(static_cast<int>(roll() + 0.05));
        ++faces[dice->Ran];
        dice->PopupResult->Close();
        jump(6h);
        run(1.1);
    }
    EXPECT_EQ(lengths, (std::set<int>{3, 4}));
    // With equally likely faces, 60 rolls miss one of the six about once in 9000 runs.
    EXPECT_EQ(faces.size(), 6u);
}

TEST_F(SpinDiceTest, TheDieItselfCannotStartASecondRollDuringARoll) {
    open();
    EXPECT_TRUE(dice->BtnPlay->click());
    run(0.5);
    dice->Dice->gameObject()->get<eng::Button>()->click();
    ASSERT_TRUE(runner().runUntil([&] { return dice->PopupResult->IsOpen(); }, 10));
    dice->GetClick();
    EXPECT_EQ(chips(), face());
    // Five seconds outlast the longest roll, so a second roll started by the click on the die
    // would have opened the popup again by now.
    run(5);
    EXPECT_FALSE(dice->PopupResult->IsOpen());
}

TEST_F(SpinDiceTest, TheWaitSurvivesARestartAndAClockSetBackPaysNothingEarly) {
    open();
    roll();
    dice->GetClick();
    const std::int64_t paid = chips();

    jump(2h);
    startRun();
    open();
    EXPECT_EQ(dice->TxtTimeHour->text().substr(0, 7), "03 : 59");
    EXPECT_FALSE(dice->BtnPlay->click());

    // Two hours into the six-hour wait 4 hours were left; going back 3 hours makes it 7, so the
    // label reads 06 : 59 a second later.
    jump(-3h);
    run(1.1);
    EXPECT_EQ(dice->TxtTimeHour->text().substr(0, 7), "06 : 59");
    EXPECT_FALSE(dice->BtnPlay->click());
    EXPECT_FALSE(dice->Dice->gameObject()->get<eng::Button>()->click());
    EXPECT_EQ(chips(), paid);

    jump(7h);
    run(1.1);
    EXPECT_TRUE(playable());
}

TEST_F(SpinDiceTest, TheDoublePaysTwiceWhenWatchedAndOnceWhenCutShort) {
    open();
    for (bool watched : {true, false}) {
        const std::int64_t before = chips() + gems();
        roll();
        const std::int64_t prize = face();
        EXPECT_TRUE(dice->GetX2->click());
        EXPECT_FALSE(dice->PopupResult->IsOpen());
        EXPECT_TRUE(ads.finishVideo(watched));
        EXPECT_EQ(chips() + gems() - before, watched ? 2 * prize : prize);
        jump(6h);
        run(1.1);
    }
}

TEST_F(SpinDiceTest, WithNoVideoTheDoubleIsHiddenAndAVanishedOneKeepsTheSinglePrize) {
    ads.setRewardedVideoAvailable(false);
    open();
    roll();
    EXPECT_FALSE(dice->GetX2->gameObject()->activeSelf());
    // The button is hidden, so its handler is called directly, as if the video had vanished
    // between showing the button and the click.
    dice->GetX2Click();
    EXPECT_EQ(chips(), face());
    EXPECT_EQ(ads.videosShown(), 0);
}

}  // namespace
}  // namespace TARN::LUDO::testing
