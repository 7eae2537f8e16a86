/*
 * Screen components of a match are built one at a time on a headless engine, driven through their
 * public methods, and judged by the text, pictures, colours and active flags they leave behind.
 * What a screen shows also depends on static state in LDBetteryManager, LDDataManager and
 * LDSpeedSettingManager, so a test sets those values before the call that reads them. Some
 * components can be read right after a call, while others need the runner to advance a frame or
 * some time first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../data/ProfileFixture.h"
#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Image.h"
#include "engine/Outline.h"
#include "engine/Text.h"
#include "match/LDPlayerController.h"
#include "match/LDPlayerResultManager.h"
#include "match/LDPlayerUIController.h"
#include "match/LDPopupExit.h"
#include "match/LDPopupGameController.h"
#include "match/LDPopupResultManager.h"
#include "match/LDSpeedManager.h"
#include "match/LDSpeedSettingManager.h"
#include "match/LDTableController.h"
#include "match/LDTimePlayGuess.h"
#include "match/LDTimePlayManager.h"
#include "match/LDUIPlayerController.h"

namespace TARN::LUDO {
namespace {

// Gives each test a fresh runtime on top of the profile, with offline mode and the India rules as
// the starting point. A test that needs another mode sets it itself.
class Screens : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        runner = std::make_unique<eng::HeadlessRunner>(30);
        LDBetteryManager::setModeOnline(false);
        LDBetteryManager::setCurrentRule(LDRuleEnum::INDIA);
    }
    void TearDown() override {
        // The runtime goes first, so its objects are gone before the profile beneath them is taken
        // down.
        runner.reset();
        ProfileFixture::TearDown();
    }
    eng::GameObject* object(const std::string& name) {
        return runner->runtime().createObject(name);
    }
    // A seat object with its record; not started.
    LDPlayerController* seat(const std::string& name, bool person, LDColorTableEnum quadrant) {
        auto* made = object(name)->add<LDPlayerController>();
        // The person flag is stored twice, on the controller and in its record. Both are set
        // together so that they agree whichever one a screen reads.
        made->isUser = made->PlayerManager.isUser = person;
        made->PlayerManager.PlayerName = name;
        made->PlayerManager.ColorTableEnum = quadrant;
        return made;
    }

    std::unique_ptr<eng::HeadlessRunner> runner;
};

TEST_F(Screens, ResultSlotsHoldTheirPrizeAndTakeSeatsInOrder) {
    LDBetteryManager::TableCurrent = 3;
    LDBetteryManager::setCurrentBettery(1000);
    auto* popup = object("PopupResult")->add<LDPopupResultManager>();
    // Slots come before chips: LoadChip writes the prizes into the entries of ListPlayer.
    popup->MakeSlots(5);
    popup->LoadChip(1000);
    // Five seats at a bet of 1000 make 5000, which is shared as 4000 for the first rank and 1000
    // for the second. The dot groups thousands, and a rank without a prize shows a bare 0 with no
    // plus sign.
    const std::vector<std::string> prizes = {"+4.000", "+1.000", "0", "0", "0"};
    for (std::size_t i = 0; i < prizes.size(); ++i)
        EXPECT_EQ(popup->ListPlayer[i]->TxtChipInGame->text(), prizes[i]) << i;

    // One chip below the bet of 1000, so the person cannot afford another game when the buttons
    // are chosen.
    LDDataManager::setPlayerChip(999);
    std::vector<LDPlayerController*> seats;
    for (int i = 0; i < 5; ++i)
        seats.push_back(seat("Seat" + std::to_string(i), i == 1, static_cast<LDColorTableEnum>(i)));
    // Only this seat gets an avatar number here, so finding avatar/4 in the first slot shows that
    // the slot was filled from this seat's record.
    seats[1]->PlayerManager.PlayerAvatarID = 4;
    // Seats finish in the order 1, 2, 3, 4, 0, so a seat's position in the list never equals its
    // rank. GetWinIndex gives the next free slot counted from 0, while the WinIndex written to the
    // record counts from 1: Seat1 takes slot 0 and gets rank 1, Seat0 takes slot 4 and gets rank
    // 5. The menu button is still hidden before the fifth Add.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(popup->GetWinIndex(), i);
        EXPECT_FALSE(popup->BtnMenu->activeSelf());
        popup->Add(seats[(i + 1) % 5]);
        EXPECT_EQ(seats[(i + 1) % 5]->PlayerManager.WinIndex, i + 1);
    }
    // With all five slots taken there is no next one, and -1 says so.
    EXPECT_EQ(popup->GetWinIndex(), -1);
    const LDPlayerResultManager& first = *popup->ListPlayer[0];
    EXPECT_EQ(first.PlayerName, "Seat1");
    EXPECT_TRUE(first.isUser);
    EXPECT_TRUE(first.OutlineUser->enabled());
    EXPECT_FALSE(popup->ListPlayer[1]->OutlineUser->enabled());
    EXPECT_EQ(first.Avatar->picture(), "avatar/4");
    // The picture path joins the rule set with the number of the seat's quadrant, which is 1 for
    // Seat1.
    EXPECT_EQ(first.Chess->picture(), "token/india/1");
    EXPECT_EQ(first.TxtChipInGame->text(), "+4.000") << "a slot keeps its prize whoever takes it";
    // A person short of the bet can only go back to the menu.
    EXPECT_TRUE(popup->BtnMenu->activeSelf());
    EXPECT_FALSE(popup->BtnNewGame->activeSelf());

    // Clear frees the slots again; without it the five seats below would meet a full list.
    popup->Clear();
    // Exactly the bet is enough: 1000 chips offer a new game where 999 did not.
    LDDataManager::setPlayerChip(1000);
    for (LDPlayerController* s : seats) popup->AddLoadGame(s);
    EXPECT_TRUE(popup->BtnNewGame->activeSelf());

    popup->Show();
    EXPECT_TRUE(popup->isShow);
    EXPECT_TRUE(popup->Anim->getBool(eng::Animator::kOpen));
    popup->Close();
    EXPECT_FALSE(popup->isShow);
    // ShowUser opens the same panel as Show but leaves isShow false, so isShow alone does not tell
    // whether the panel is open. It also ends with the new game button hidden, although that
    // button was active after the seats were loaded.
    popup->ShowUser();
    EXPECT_TRUE(popup->Anim->getBool(eng::Animator::kOpen));
    EXPECT_FALSE(popup->isShow);
    EXPECT_FALSE(popup->BtnNewGame->activeSelf());
}

// Ranks count from 0 here. 0 to 2 show a picture from ImageIndexs, and 3 to 5 show the rank plus
// one as text, so 3 reads "4". The two badges exclude each other, so moving from 2 to 3 must also
// hide the medal.
TEST_F(Screens, TheFirstThreeRanksGetMedalsAndTheRestTheirNumber) {
    auto* quadrant = object("Table")->add<LDTableController>();
    // On a new quadrant -1 leaves both badges hidden, which is how they start.
    quadrant->setWinIndex(-1);
    EXPECT_FALSE(quadrant->ImageIndex->gameObject()->activeSelf());
    EXPECT_FALSE(quadrant->TxtIndex->gameObject()->activeSelf());
    for (int k = 0; k < 3; ++k) {
        quadrant->setWinIndex(k);
        EXPECT_TRUE(quadrant->ImageIndex->gameObject()->activeSelf());
        EXPECT_EQ(quadrant->ImageIndex->picture(), quadrant->ImageIndexs[k]);
        EXPECT_FALSE(quadrant->TxtIndex->gameObject()->activeSelf());
    }
    for (int k = 3; k < 6; ++k) {
        quadrant->setWinIndex(k);
        EXPECT_FALSE(quadrant->ImageIndex->gameObject()->activeSelf());
        EXPECT_TRUE(quadrant->TxtIndex->gameObject()->activeSelf());
        EXPECT_EQ(quadrant->TxtIndex->text(), std::to_string(k + 1));
    }
    // No free rank leaves the badge as it is.
    quadrant->setWinIndex(-1);
    EXPECT_EQ(quadrant->TxtIndex->text(), "6");
    EXPECT_TRUE(quadrant->TxtIndex->gameObject()->activeSelf());
}

TEST_F(Screens, TheExitRequestDependsOnModeAndEnd) {
    auto* popups = object("Popups")->add<LDPopupGameController>();
    const eng::Animator* exit = popups->PopupExit->Anim;
    struct Case {
        bool online;
        bool ended;
        bool opens;
        const char* text;
    };
    // Once the match has ended the request opens nothing in either mode. Before that, the mode
    // picks the text.
    for (const Case c :
         {Case{false, false, true, "Let finish this game please!"},
          Case{true, false, true, "Do you really want to exit?\nExit game will lose!"},
          Case{false, true, false, ""}, Case{true, true, false, ""}}) {
        // The popup is shared by all cases, so it is closed and its text blanked each time.
        // Otherwise the two cases that must not open would still see the state of the case before.
        popups->ClosePopupExit();
        popups->PopupExit->TxtDes->setText("");
        LDBetteryManager::setModeOnline(c.online);
        popups->isEnd = c.ended;
        popups->ShowPopupExit();
        EXPECT_EQ(exit->getBool(eng::Animator::kOpen), c.opens) << c.online << c.ended;
        EXPECT_EQ(popups->PopupExit->TxtDes->text(), c.text);
    }
    LDBetteryManager::setModeOnline(false);
    EXPECT_EQ(LDPopupExit::Text(ExitNotifyEnum::MENU), "Do you really\nwant to exit game?");
    popups->OpenPopupKickUser();
    EXPECT_TRUE(popups->PopupKickUser->getBool(eng::Animator::kOpen));
    EXPECT_EQ(popups->TxtKickUser->text(), "Kick out of game, because you have missing 5 turns.");
    popups->ClosePopupKickUser();
    EXPECT_FALSE(popups->PopupKickUser->getBool(eng::Animator::kOpen));
}

TEST_F(Screens, TheFirstMatchShowsHowToPlayHalfASecondIn) {
    // The popup is timed from the creation of the controller: still closed after 0.45 s, open by
    // 0.55 s.
    auto* popups = object("Popups")->add<LDPopupGameController>();
    runner->runFor(0.45);
    EXPECT_FALSE(popups->PopupHowToPlayController->getBool(eng::Animator::kOpen));
    runner->runFor(0.1);
    EXPECT_TRUE(popups->PopupHowToPlayController->getBool(eng::Animator::kOpen));
    // A new controller under the same profile stays closed for a full second, so the memory of the
    // first showing lives outside the object.
    auto* again = object("Again")->add<LDPopupGameController>();
    runner->runFor(1);
    EXPECT_FALSE(again->PopupHowToPlayController->getBool(eng::Animator::kOpen));
}

TEST_F(Screens, TheSpeedButtonStepsThroughOneTwoThreeAndStaysAtTen) {
    auto& time = runner->runtime().time();
    // The stored speed must be set before the component's first frame, because that is where the
    // label and time scale are taken from it.
    LDSpeedSettingManager::Current = 2;
    auto* speed = object("Speed")->add<LDSpeedManager>();
    runner->step();
    EXPECT_EQ(speed->TxtSpeed->text(), "X2");
    EXPECT_EQ(time.timeScale(), 2);
    EXPECT_TRUE(speed->BtnSpeed->interactable());
    // From X2 the button goes to X3, wraps round to X1 and comes back to X2. Each press also
    // writes Current, so the choice outlasts this component.
    const std::vector<std::pair<std::string, double>> steps = {{"X3", 3}, {"X1", 1}, {"X2", 2}};
    for (const auto& [label, scale] : steps) {
        speed->ClickChangeTime();
        EXPECT_EQ(speed->TxtSpeed->text(), label);
        EXPECT_EQ(time.timeScale(), scale);
        EXPECT_EQ(LDSpeedSettingManager::Current, scale);
    }
    // A scale of 10 is set from outside the button's own list. A press then changes neither the
    // scale nor the label, which keeps the old X2, and it disables the button.
    time.setTimeScale(10);
    speed->ClickChangeTime();
    EXPECT_EQ(time.timeScale(), 10);
    EXPECT_EQ(speed->TxtSpeed->text(), "X2");
    EXPECT_FALSE(speed->BtnSpeed->interactable());

    // A stored speed outside the list starts at X1.
    LDSpeedSettingManager::Current = 10;
    auto* fresh = object("Fresh")->add<LDSpeedManager>();
    runner->step();
    // Falling back to the first entry also applies its speed, so the scale of 10 left from above
    // drops to 1.
    EXPECT_EQ(fresh->Index, 0);
    EXPECT_EQ(time.timeScale(), 1);
}

TEST_F(Screens, TheMatchClockCountsWholeRealSecondsOfPlay) {
    LDTimePlayManager& clock = *LDTimePlayManager::getInstance();
    clock.StartPlay();
    // The clock ignores the time scale: 2.5 s at scale 3 would be 7.5 scaled seconds, yet it reads
    // 2, with the unfinished second dropped.
    runner->runtime().time().setTimeScale(3);
    runner->runFor(2.5);
    EXPECT_EQ(clock.GetTimePlay(), 2);
    clock.StopGame();
    runner->runFor(5);
    EXPECT_EQ(clock.GetTimePlay(), 2);
    EXPECT_TRUE(clock.SetTimePlay("75"));
    // Text that is not wholly a number is refused and leaves the earlier 75 in place.
    EXPECT_FALSE(clock.SetTimePlay("7x"));
    EXPECT_EQ(clock.GetTimePlay(), 75);
    // SetPlay resumes from the stored value, so one more second gives 76, whereas StartPlay begins
    // again from 0.
    clock.SetPlay(true);
    runner->runFor(1.01);
    EXPECT_EQ(clock.GetTimePlay(), 76);
    clock.StartPlay();
    EXPECT_EQ(clock.GetTimePlay(), 0);

    auto* guess = object("Guess")->add<LDTimePlayGuess>();
    LDBetteryManager::TableCurrent = 4;
    LDBetteryManager::setCurrentChessCount(1);
    runner->step();
    EXPECT_EQ(guess->TxtTimePlayGuess->text(), "Thời gian chơi trung bình: 40p-50p");
    // A choice changed while the screen is open shows on the next frame.
    LDBetteryManager::setCurrentChessCount(2);
    runner->step();
    EXPECT_EQ(guess->TxtTimePlayGuess->text(), "Thời gian chơi trung bình: 1h-1h30p");
}

TEST_F(Screens, ASeatPanelShowsItsColoursAndThePersonsMarks) {
    LDPlayerController* person = seat("Me", true, LDColorTableEnum::BLUE);
    LDPlayerController* other = seat("Bot", false, LDColorTableEnum::GREEN);
    auto* mine = object("MyPanel")->add<LDUIPlayerController>();
    auto* theirs = object("TheirPanel")->add<LDUIPlayerController>();
    // Each panel must know its seat before LoadUI, which takes the colours and the person's marks
    // from it.
    mine->PlayerController = person;
    theirs->PlayerController = other;
    EXPECT_FALSE(mine->Gray->gameObject()->activeSelf());
    EXPECT_FALSE(mine->MissCount[0]->gameObject()->activeSelf());
    mine->LoadUI();
    theirs->LoadUI();
    // The quadrant picks a row of KEY_COLOR, whose first three entries colour the top, the bottom
    // and the background in that order.
    const auto& blue = LDConfig::GAMEPLAY::KEY_COLOR[static_cast<int>(LDColorTableEnum::BLUE)];
    EXPECT_EQ(mine->Top->color(), blue[0]);
    EXPECT_EQ(mine->Bottom->color(), blue[1]);
    EXPECT_EQ(mine->BG->color(), blue[2]);
    EXPECT_TRUE(mine->UserBoard->gameObject()->activeSelf());
    EXPECT_TRUE(mine->ChatEmoji->gameObject()->activeSelf());
    EXPECT_TRUE(mine->MissCount[4]->gameObject()->activeSelf());
    EXPECT_FALSE(theirs->UserBoard->gameObject()->activeSelf());
    EXPECT_FALSE(theirs->ChatText->gameObject()->activeSelf());

    // A count of 2 turns the marks at indexes 0 and 1 red, and the one at index 2 stays green.
    mine->SetMissCount(2);
    EXPECT_EQ(mine->MissCount[1]->color(), (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(mine->MissCount[2]->color(), (eng::Color{0, 1, 0, 1}));
    theirs->SetMissCount(3);
    EXPECT_EQ(theirs->MissCount[0]->color(), eng::Color::white()) << "offline only the person's";

    // Gray is the cover of a seat that is not visible, so its active flag is the opposite of the
    // argument.
    mine->Visible(false);
    EXPECT_TRUE(mine->Gray->gameObject()->activeSelf());
    mine->Visible(true);
    EXPECT_FALSE(mine->Gray->gameObject()->activeSelf());
    // The bar is switched on by hand so that the offline Focus has something to hide. Online, the
    // same call shows it and NoFocus hides it.
    mine->TimeBar->gameObject()->setActive(true);
    mine->Focus();
    EXPECT_FALSE(mine->TimeBar->gameObject()->activeSelf());
    LDBetteryManager::setModeOnline(true);
    mine->Focus();
    EXPECT_TRUE(mine->TimeBar->gameObject()->activeSelf());
    mine->NoFocus();
    EXPECT_FALSE(mine->TimeBar->gameObject()->activeSelf());
    LDBetteryManager::setModeOnline(false);
}

TEST_F(Screens, APlayerCardShowsTheBuiltInAvatarOnlyWithoutAnAccountAvatar) {
    auto* card = object("Card")->add<LDPlayerUIController>();
    card->Initialize(7, "Ana", 1234567, "");
    EXPECT_EQ(card->Avatar->picture(), "avatar/7");
    EXPECT_EQ(card->TxtGem->text(), "1.234.567");
    EXPECT_EQ(card->TxtName->text(), "Ana");
    // With an account id given, the built-in number 9 is not drawn: the picture stays at avatar/7
    // while the id is kept for userid().
    card->Initialize(9, "Bo", 5, "user-9");
    EXPECT_EQ(card->Avatar->picture(), "avatar/7");
    EXPECT_EQ(card->userid(), "user-9");
}

}  // namespace
}  // namespace TARN::LUDO
