/*
 * Exercises the dice from the click prompt through the throw to the face shown, along with the
 * weighted draws and the prize tile. The fixture wires an LDDiceController to one LDDiceManager:
 * the controller decides or receives a result, and the manager plays the roll and ends on that
 * face. A result is known at once, while ShownFace is checked only after enough time has run for
 * the roll to finish. Sounds are recorded through the shared sound manager.
 */
#include <gtest/gtest.h>

#include "board/LDController.h"
#include "board/LDDiceController.h"
#include "board/LDDiceManager.h"
#include "board/LDDiceSide.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Text.h"
#include "match/LDPlayerController.h"
#include "match/LDSoundManager.h"

namespace {

using namespace TARN::LUDO;

class DiceTest : public ::testing::Test {
protected:
    DiceTest() {
        eng::Runtime& rt = runner.runtime();
        object = rt.createObject("Dice");
        leftArrow = rt.createObject("L_Arrow", object);
        rightArrow = rt.createObject("R_Arrow", object);
        light = rt.createObject("Light", object);
        rt.build([&] {
            dice = object->add<LDDiceController>();
            face = rt.createObject("Face", object)->add<LDDiceManager>();
            // Makes a roll last a little over half a second, so running for 1 s is enough to see
            // it end.
            face->TimeRandom = 0.5f;
            dice->Dice01 = face;
            dice->This = object->add<eng::Button>();
            dice->Anim = object->add<eng::Animator>();
            dice->L_Arrow = leftArrow;
            dice->R_Arrow = rightArrow;
            dice->Light = light;
        });
        LDSoundManager::getInstance()->Output = [this](LDSoundEnum cue) { sounds.push_back(cue); };
    }
    // The sound manager outlives the fixture and its callback captures this, so a later cue would
    // write into a destroyed vector if the callback stayed.
    ~DiceTest() override { LDSoundManager::getInstance()->Output = nullptr; }

    eng::HeadlessRunner runner;
    eng::GameObject* object = nullptr;
    eng::GameObject* leftArrow = nullptr;
    eng::GameObject* rightArrow = nullptr;
    eng::GameObject* light = nullptr;
    LDDiceController* dice = nullptr;
    LDDiceManager* face = nullptr;
    std::vector<LDSoundEnum> sounds;
};

TEST_F(DiceTest, StartsWithoutAFaceHiddenArrowsAndNoGlow) {
    // -1 stands for no throw yet; real results are 1 to 6.
    EXPECT_EQ(dice->Result, -1);
    EXPECT_FALSE(leftArrow->activeSelf());
    EXPECT_FALSE(rightArrow->activeSelf());
    EXPECT_FALSE(light->activeSelf());
    EXPECT_EQ(dice->Target(), object);
}

TEST_F(DiceTest, ASingleAllowedFaceIsAlwaysThrown) {
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(dice->RandomWithInclude({LDType::_FOUR}), 4);
        EXPECT_EQ(dice->Result, 4);
        // Shorter than a roll, so most of these throws arrive while the previous one is still
        // playing. Result must be right even then.
        runner.runFor(0.2);
    }
    runner.runFor(1);
    EXPECT_EQ(face->ShownFace, 4);
    // Without this, the loop over the cues would pass when no sound was played.
    ASSERT_FALSE(sounds.empty());
    for (LDSoundEnum cue : sounds)
        EXPECT_TRUE(cue == LDSoundEnum::ROLL_1 || cue == LDSoundEnum::ROLL_2);
}

TEST_F(DiceTest, NoAllowedFaceStillShowsAValidFace) {
    // Seven entries let a face be its own index; entry 0 stays unused.
    int seen[7] = {};
    for (int i = 0; i < 300; ++i) {
        const int thrown = dice->RandomWithInclude({});
        ASSERT_GE(thrown, 1);
        ASSERT_LE(thrown, 6);
        EXPECT_EQ(dice->Result, thrown);
        ++seen[thrown];
    }
    // An even draw gives about 50 of each face in 300 throws, so the limit of 20 leaves wide room
    // for chance.
    for (int f = 1; f <= 6; ++f) EXPECT_GT(seen[f], 20) << f;
}

TEST_F(DiceTest, TheRollShowsElevenPicturesThenTheFaceAndBlocksNewDraws) {
    const int first = face->RandomResult();
    EXPECT_TRUE(face->isRun);
    // A call during the roll returns the face already chosen.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(face->RandomResult(), first);
    // 11 pictures of TimeRandom / 10 = 0.05 s each; at 30 frames a second each picture
    // stays for two frames.
    runner.step(21);
    EXPECT_TRUE(face->isRun);
    runner.step(1);
    EXPECT_FALSE(face->isRun);
    EXPECT_EQ(face->ShownFace, first);
}

TEST_F(DiceTest, TheUniformDrawIsSeededByTheClockTicksAndTheMixingCounter) {
    LDDiceManager::_SeedMix = 41;
    const int first = face->RandomResult();
    EXPECT_EQ(LDDiceManager::_SeedMix, 42);
    // Lets the first roll finish. Otherwise the second call would return the running roll's face
    // and prove nothing about the seed.
    runner.runFor(1);
    // Same clock reading, same counter: the same face. The runner moved the clock, so put
    // it back to where it was.
    runner.clock().setNow(eng::Clock::WallTime{});
    LDDiceManager::_SeedMix = 41;
    EXPECT_EQ(face->RandomResult(), first);
    // The last value before the counter wraps: the next draw leaves 0 instead of 1073741823.
    LDDiceManager::_SeedMix = 1073741822;
    // The previous roll must end first, because a blocked call would make no new draw.
    runner.runFor(1);
    face->RandomResult();
    EXPECT_EQ(LDDiceManager::_SeedMix, 0);
}

TEST_F(DiceTest, AFaceDecidedElsewhereIsShownAndKept) {
    dice->RandomDice(5);
    EXPECT_EQ(dice->Result, 5);
    runner.runFor(1);
    EXPECT_EQ(face->ShownFace, 5);
    std::vector<std::pair<int, int>> sent;
    // Records outgoing throws, so a local one can be told from a received one: RandomDiceMP(3)
    // reports step 2 with face 3, and RandomDice reports nothing.
    dice->SendStep = [&](int step, int value) { sent.emplace_back(step, value); };
    dice->RandomDiceMP(3);
    EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{2, 3}}));
    dice->RandomDice(2);
    EXPECT_EQ(sent.size(), 1u) << "a received throw is not sent back";
}

TEST_F(DiceTest, AcceptClickShowsTheArrowAfterAFrameAndWithdrawingHidesIt) {
    dice->AcceptClick(true);
    EXPECT_TRUE(dice->This->interactable());
    EXPECT_TRUE(light->activeSelf());
    // The button and the glow react at once, but the arrow waits for a later frame.
    EXPECT_FALSE(leftArrow->activeSelf());
    runner.step(2);
    EXPECT_TRUE(leftArrow->activeSelf());
    EXPECT_FALSE(rightArrow->activeSelf());

    // No frame runs between these calls, so the arrow requested by the middle one is still pending
    // when it is withdrawn. The steps below give it time to appear wrongly.
    dice->AcceptClick(false);
    dice->AcceptClick(true);
    dice->AcceptClick(false);
    runner.step(3);
    EXPECT_FALSE(leftArrow->activeSelf());
    EXPECT_FALSE(rightArrow->activeSelf());
    EXPECT_FALSE(dice->This->interactable());
    EXPECT_FALSE(light->activeSelf());
}

TEST_F(DiceTest, TravelsToASeatSpotAndPointsFromTheSeatsHand) {
    eng::Runtime& rt = runner.runtime();
    eng::GameObject* seat = rt.createObject("Seat");
    auto* player = seat->add<LDPlayerController>();
    // Each pass makes the new object the parent of the next, so spot ends as DiceSpot, four levels
    // below the seat. The dice has to find the player's hand from that depth.
    eng::GameObject* spot = seat;
    for (const char* name : {"Panel", "Frame", "Holder", "DiceSpot"})
        spot = rt.createObject(name, spot);
    spot->transform().setPosition({3, -2, 0});
    // With a journey of 0.3 s, the dice is still under way at 0.2 s and has arrived at 0.4 s.
    dice->TimeMove = 0.3f;
    dice->setTarget(spot);
    EXPECT_TRUE(dice->Anim->isTriggerSet("Normal"));
    runner.runFor(0.2);
    EXPECT_NE(object->transform().position(), spot->transform().position());
    runner.runFor(0.2);
    EXPECT_EQ(object->transform().position(), spot->transform().position());

    dice->AcceptClick(true);
    runner.step(2);
    EXPECT_TRUE(rightArrow->activeSelf()) << "a right-handed seat";
    // The hand is looked up when a click is accepted, so changing it takes effect without a new
    // setTarget.
    player->isLeftHandDice = true;
    dice->AcceptClick(true);
    runner.step(2);
    EXPECT_TRUE(leftArrow->activeSelf());

    // The board centre grows the dice; standing still, only the trigger changes.
    eng::GameObject* centre = rt.createObject("BGChessboard");
    centre->transform().setPosition(spot->transform().position());
    dice->setTarget(centre);
    EXPECT_TRUE(dice->Anim->isTriggerSet("Scale"));
    // The trigger left from the trip to the seat must be cleared, or both would be set together.
    EXPECT_FALSE(dice->Anim->isTriggerSet("Normal"));
    EXPECT_EQ(dice->Target(), centre);
}

TEST(LDController, LuckIsNeverForcedAtZeroAlwaysAtOneAndOtherwiseAsOftenAsPromised) {
    eng::HeadlessRunner runner;
    LDController& draws = *LDController::Instance();
    // The two lists share no face, so every result shows whether luck was forced.
    const std::vector<LDType> include{LDType::_ONE}, lucky{LDType::_SIX};
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(draws.RandomGood(include, lucky, 0), LDType::_ONE);
        EXPECT_EQ(draws.RandomGood(include, lucky, 1), LDType::_SIX);
    }
    // A lucky face with probability floor(100 * 0.3) / 99; otherwise the include list,
    // which here has no lucky face.
    int luckyCount = 0;
    constexpr int kDraws = 9900;
    for (int i = 0; i < kDraws; ++i) {
        luckyCount += draws.RandomGood(include, lucky, 0.3f) == LDType::_SIX;
        // Steps the runner 103 times over the loop, so the draws are spread over many frames
        // instead of falling in one.
        if (i % 97 == 0) runner.step();
    }
    // The expected share is about 0.303. Chance alone moves it by roughly 0.005 over 9900 draws,
    // so 0.02 is a generous margin.
    EXPECT_NEAR(luckyCount / static_cast<double>(kDraws), 30.0 / 99, 0.02);
    EXPECT_EQ(draws.RandomGood(include, {}, 1), LDType::_ONE) << "no lucky face to force";
    EXPECT_EQ(draws.RandomInclude({}), LDType::Unknown);
    // More than 10,000 draws have been made by now, so the counter has to stay within 0 to 9999
    // even after a long run.
    EXPECT_GE(draws._CallCount, 0);
    EXPECT_LT(draws._CallCount, 10000);
}

TEST(LDDiceSide, ShowsItsNumberAndPrizeAndItsHighlight) {
    eng::HeadlessRunner runner;
    eng::GameObject* tile = runner.runtime().createObject("Side");
    auto* side = tile->add<LDDiceSide>();
    side->TxtNumber = runner.runtime().createObject("Number", tile)->add<eng::Text>();
    side->TxtGem = runner.runtime().createObject("Gem", tile)->add<eng::Text>();
    side->HighLight = runner.runtime().createObject("HighLight", tile);
    // Both numbers are shown as plain decimal text, the first on the number label and the second
    // on the gem label.
    side->SetSide(4, 120);
    EXPECT_EQ(side->TxtNumber->text(), "4");
    EXPECT_EQ(side->TxtGem->text(), "120");
    side->NoFocus();
    EXPECT_FALSE(side->HighLight->activeSelf());
    side->Focus();
    EXPECT_TRUE(side->HighLight->activeSelf());
}

}  // namespace
