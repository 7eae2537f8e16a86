/*
 * Tests the daily gift popup, the offer to watch a video and the free reward label against the
 * fixture's simulated time. The gift pays 50 chips and then starts a six-hour wait that is stored,
 * so it carries on across a new run. Here run() lets time pass frame by frame while jump() moves
 * the clock in one go, which is how restarts and changed clocks are played out.
 */
#include <gtest/gtest.h>

#include "RewardsFixture.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "rewards/LDFreeChipUIManager.h"
#include "rewards/LDPopupDailyRewardManager.h"
#include "rewards/LDPopupFreeChipManager.h"
#include "rewards/LDRewardPopupsBuilder.h"

namespace TARN::LUDO::testing {
namespace {

using namespace std::chrono_literals;

class DailyRewardTest : public RewardsFixture {
protected:
    void open() {
        daily = LDRewardPopupsBuilder::BuildDailyReward(menu);
        // Gives the new popup two frames to start up and decide whether to open before a test
        // looks at it.
        runner().step(2);
    }
    LDPopupDailyRewardManager* daily = nullptr;
};

TEST_F(DailyRewardTest, TheGiftIsReadyAtFirstLaunchAndCannotBeClosedUntilTaken) {
    open();
    EXPECT_TRUE(daily->IsOpen());
    EXPECT_EQ(daily->TxtChipReward->text(), "Get 50 GOLD every day");
    EXPECT_TRUE(daily->Coin->activeSelf());
    EXPECT_FALSE(daily->TxtHour->gameObject()->activeSelf());
    // The click is refused while the gift is waiting; once it has been taken the same button
    // works.
    EXPECT_FALSE(daily->BtnClose->click());
    // Closed by other means, it opens itself again within a second.
    daily->Close();
    run(1.1);
    EXPECT_TRUE(daily->IsOpen());

    EXPECT_TRUE(daily->BtnConfirm->click());
    EXPECT_FALSE(daily->BtnConfirm->click());
    EXPECT_EQ(chips(), 50);
    run(1.1);
    EXPECT_EQ(daily->TxtHour->text(), "05 : 59 : 59");
    EXPECT_TRUE(daily->TxtHour->gameObject()->activeSelf());
    EXPECT_TRUE(daily->BtnClose->click());
    EXPECT_FALSE(daily->IsOpen());
}

TEST_F(DailyRewardTest, TheCountdownSurvivesARestartAndAClockSetBackDoesNotPayAgain) {
    open();
    daily->Confirm();
    // Six hours less 2:56:50 leave 3:03:10, and the frames stepped while opening bring the display
    // to 03 : 03 : 09.
    jump(2h + 56min + 50s);
    startRun();
    open();
    EXPECT_FALSE(daily->IsOpen());
    EXPECT_EQ(daily->TxtHour->text(), "03 : 03 : 09");

    // Setting the clock back lengthens the wait: 3:03:09 plus five hours, less the second that
    // runs, gives 08 : 03 : 08. Confirming during the wait pays nothing.
    jump(-5h);
    run(1.1);
    EXPECT_EQ(daily->TxtHour->text(), "08 : 03 : 08");
    daily->Confirm();
    EXPECT_EQ(chips(), 50);

    jump(8h + 3min + 8s);
    run(1.1);
    EXPECT_TRUE(daily->IsOpen());
    daily->Confirm();
    EXPECT_EQ(chips(), 100);
}

TEST_F(DailyRewardTest, TheWatchOfferTellsWhatTheVideoPaysAndRunsItsActionAfterClosing) {
    auto* offer = LDRewardPopupsBuilder::BuildFreeChip(menu);
    auto* label = menu->add<LDFreeChipUIManager>();
    EXPECT_EQ(offer->TxtButtonWatch->text(), "WATCH");
    // This label was given no text object, and it has to cope with that.
    EXPECT_EQ(label->TxtDes, nullptr);

    offer->Load();
    EXPECT_EQ(offer->TxtFreeChip->text(), "Watch short video clip for 1 GEM");
    // The offer names twice the amount passed in, so 2 becomes 4 and 50 becomes 100; without
    // arguments it names 1 GEM.
    offer->Load(2, "GEM");
    EXPECT_EQ(offer->TxtFreeChip->text(), "Watch short video clip for 4 GEM");
    offer->Load(50, "GOLD");
    EXPECT_EQ(offer->TxtFreeChip->text(), "Watch short video clip for 100 GOLD");

    int runs = 0;
    offer->OnClickWatchVideo([&runs] { ++runs; });
    offer->Show();
    EXPECT_TRUE(offer->IsOpen());
    EXPECT_TRUE(offer->btnWatch->click());
    EXPECT_TRUE(offer->btnWatch->click());
    EXPECT_FALSE(offer->IsOpen());
    // The action waits until the popup has closed. Each accepted click schedules its own run, so
    // two clicks give two runs after the delay.
    EXPECT_EQ(runs, 0);
    run(0.15);
    EXPECT_EQ(runs, 2);
}

TEST_F(DailyRewardTest, TheFreeRewardLabelNamesOneGem) {
    eng::GameObject* holder = runner().runtime().createObject("FreeChip", menu);
    runner().runtime().build([&] {
        auto* label = holder->add<LDFreeChipUIManager>();
        label->TxtDes = runner().runtime().createObject("Text", holder)->add<eng::Text>();
    });
    EXPECT_EQ(holder->get<LDFreeChipUIManager>()->TxtDes->text(), "Get 1 GEM");
}

}  // namespace
}  // namespace TARN::LUDO::testing
