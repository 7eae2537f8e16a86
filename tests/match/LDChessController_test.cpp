/*
 * Drives single token walks frame by frame and checks their length, sounds, trails, tints and
 * final places. A test places its tokens, rolls so that the seat's moves are prepared, empties the
 * sound list so that only the walk's cues are counted, and then runs one move until IsWalking
 * drops. Values needed from a prepared move must be read before the walk, because its end resets
 * the moves of the seat.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../board/BoardFixture.h"
#include "core/LDConfig.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Transform.h"

namespace {

using namespace TARN::LUDO;
using TARN::LUDO::testing::Table;
using S = LDChessStateEnum;
using N = LDChessNextStateEnum;

int count(const std::vector<LDSoundEnum>& sounds, LDSoundEnum cue) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), cue));
}

// Frames from the tap until the walk has been recorded.
int walk(Table& table, LDChessController* move) {
    move->Run();
    int frames = 0;
    // The limit turns a walk that never ends into a wrong count instead of a hang. A move that
    // does not start returns 0.
    while (move->IsWalking && frames < 1000) {
        table.runner.step();
        ++frames;
    }
    return frames;
}

// The trail effect template on every cell; the trails left are the copies under the cells.
struct Trails {
    Table& table;
    explicit Trails(Table& t) : table(t) {
        // One template serves all the cells. It is not attached to a cell, so left counts the
        // copies and not the template itself.
        eng::GameObject* trail = table.runner.runtime().createObject("Trail");
        trail->add<eng::Image>();
        trail->setActive(false);
        for (LDChessboradIndex* cell : cells()) cell->EffectRun = trail;
    }
    std::vector<LDChessboradIndex*> cells() const {
        // The track and the finishing lanes are kept in separate lists; both are needed so that a
        // trail left in a lane is counted as well.
        std::vector<LDChessboradIndex*> all(table.board.ListIndex.begin(),
                                            table.board.ListIndex.end());
        for (LDListIndex& lane : table.board.ListEnd)
            all.insert(all.end(), lane.List.begin(), lane.List.end());
        return all;
    }
    // Counts the trails and, as it goes, checks that each has the second colour in the KEY_COLOR
    // row of the given table colour. A wrong colour therefore fails the test even when the count
    // is right.
    int left(LDColorTableEnum colour) const {
        int count = 0;
        for (LDChessboradIndex* cell : cells())
            for (std::size_t i = 0; i < cell->gameObject()->childCount(); ++i) {
                eng::GameObject* child = cell->gameObject()->child(i);
                // A cell can have other children, so trails are told apart by the name they share
                // with the template.
                if (child->name() != "Trail") continue;
                ++count;
                EXPECT_EQ(child->get<eng::Image>()->color(),
                          LDConfig::GAMEPLAY::KEY_COLOR[static_cast<int>(colour)][1]);
            }
        return count;
    }
};

// At 30 frames a second a step of 0.15 s takes 5 frames and one more before the next step;
// an Aeroplane step of 0.1 s takes 3 and one more; the walk ends a frame after its last step.
TEST(TokenWalk, LudoStepsHopOneCellAtATime) {
    Table table(LDRuleEnum::INDIA, 4);
    Trails trails(table);
    LDChessManager* token = table.put(0, 0, S::RUN, 3, 2);
    table.roll(0, 4);
    table.sounds.clear();
    // A step of 0.15 s is 4.5 frames and so takes 5, plus one before the next: four steps make 24
    // frames, and the closing frame makes 25.
    EXPECT_EQ(walk(table, token->Controller()), 4 * 6 + 1);
    EXPECT_EQ(token->Index, 7);
    EXPECT_EQ(token->transform().position(), table.board.ListIndex[7]->transform().position());
    EXPECT_EQ(count(table.sounds, LDSoundEnum::RUN), 4);
    EXPECT_EQ(count(table.sounds, LDSoundEnum::START), 0);
    EXPECT_EQ(trails.left(token->ColorTable), 4);
    // The walk ends by resetting the seat's prepared moves.
    EXPECT_EQ(table.move(0, 0)->NextIndex, -1);
}

TEST(TokenWalk, AStartShowsOnlyTheTakeOff) {
    Table table(LDRuleEnum::INDIA, 4);
    Trails trails(table);
    table.roll(0, 6);
    ASSERT_EQ(table.move(0, 0)->ChessNextStateEnum, N::START);
    table.sounds.clear();
    // Coming out is a single step of 5 + 1 frames with one closing frame, 7 in all. It takes as
    // long as a step on the track but plays the START cue and leaves no trail.
    EXPECT_EQ(walk(table, table.move(0, 0)), 5 + 1 + 1);
    EXPECT_EQ(table.chess(0, 0)->StateEnum, S::RUN);
    EXPECT_EQ(count(table.sounds, LDSoundEnum::START), 1);
    EXPECT_EQ(count(table.sounds, LDSoundEnum::RUN), 0);
    EXPECT_EQ(trails.left(table.chess(0, 0)->ColorTable), 0);
}

TEST(TokenWalk, AStartThatKicksWalksItsCellAsAStep) {
    Table table(LDRuleEnum::GERMANY, 4);
    Trails trails(table);
    // The opponent stands on cell 0, where seat 0 comes out, and this turns the six from a start
    // into a kick.
    LDChessManager* victim = table.put(1, 0, S::RUN, 0, 30);
    table.roll(0, 6);
    ASSERT_EQ(table.move(0, 0)->ChessNextStateEnum, N::KICK);
    table.sounds.clear();
    // The same 7 frames as a plain start, but the one cell now counts as a walked step, with a RUN
    // cue and a trail.
    EXPECT_EQ(walk(table, table.move(0, 0)), 6 + 1);
    EXPECT_EQ(count(table.sounds, LDSoundEnum::RUN), 1);
    EXPECT_EQ(count(table.sounds, LDSoundEnum::START), 0);
    EXPECT_EQ(count(table.sounds, LDSoundEnum::KICK_CHESS), 1);
    EXPECT_EQ(trails.left(table.chess(0, 0)->ColorTable), 1);
    EXPECT_EQ(victim->StateEnum, S::WAIT);
}

TEST(TokenWalk, AeroplaneStepsTakeATenthOfASecond) {
    Table table(LDRuleEnum::CHINA, 4);
    const int run = LDConfig::GAMEPLAY::KEY_INDEX_START_RUN()[0];
    table.put(0, 0, S::RUN, (run + 4) % 52, 4);
    table.roll(0, 2);
    // Taken before the walk, whose end resets the prepared moves. The path may hold more cells
    // than the dice shows, so the expected numbers below are worked out from its length; two cells
    // would give 2 * 4 + 1 = 9 frames.
    const std::size_t cells = table.move(0, 0)->NextStep.size();
    ASSERT_GE(cells, 2u);
    table.sounds.clear();
    EXPECT_EQ(walk(table, table.move(0, 0)), static_cast<int>(cells) * 4 + 1);
    EXPECT_EQ(count(table.sounds, LDSoundEnum::RUN), static_cast<int>(cells));
}

TEST(TokenWalk, AKickedTokenIsHomeAtOnceAndTravelsThereForASecond) {
    Table table(LDRuleEnum::INDIA, 4);
    table.put(0, 0, S::RUN, 3, 2);
    LDChessManager* victim = table.put(1, 0, S::RUN, 7, 45);
    table.roll(0, 4);
    ASSERT_EQ(table.move(0, 0)->ChessNextStateEnum, N::KICK);
    walk(table, table.move(0, 0));
    // The place in seat 1's house that the kicked token has to reach.
    const eng::Vec3 slot =
        table.board.ReturnCurrentListHouse(LDTurnEnum::PLAYER_1)[0]->transform().position();
    EXPECT_EQ(victim->StateEnum, S::WAIT);
    const auto distance = [&] {
        const eng::Vec3 at = victim->transform().position();
        return std::hypot(at.x - slot.x, at.y - slot.y);
    };
    // The state is already WAIT while the object is still far from its slot, so code that reads
    // the position must not take the token to be home yet.
    EXPECT_GT(distance(), 1.0);
    // Fifteen frames are half of the one-second trip, and 17 more make 32, just past the 30 frames
    // it lasts.
    table.runner.step(15);
    EXPECT_GT(distance(), 1e-6);
    table.runner.step(17);
    EXPECT_LT(distance(), 1e-6);
}

TEST(TokenWalk, CanRunRefusesATokenWithoutAMove) {
    Table table(LDRuleEnum::INDIA, 4);
    table.roll(0, 3);
    // A waiting token has no move on a 3. The ten frames further down show that the refused call
    // left nothing running that would move the token later.
    EXPECT_FALSE(table.move(0, 0)->CanRun());
    EXPECT_FALSE(table.move(0, 0)->IsWalking);
    table.runner.step(10);
    EXPECT_EQ(table.chess(0, 0)->StateEnum, S::WAIT);
}

TEST(TokenWalk, ThePersonsDestinationIsTintedOfflineOnly) {
    // The tint expected while the walk is under way: green for a plain move, red for a kick, and
    // white, which is no change, when online.
    struct Case {
        bool online;
        bool kick;
        eng::Color during;
    };
    const eng::Color white{1, 1, 1, 1};
    for (const Case c : {Case{false, false, {0, 1, 0, 1}}, Case{false, true, {1, 0, 0, 1}},
                         Case{true, false, white}}) {
        Table table(LDRuleEnum::INDIA, 4);
        // The destination is 3 + 4 = 7. The image is added before the walk so that there is
        // something to tint.
        eng::Image* destination = table.board.ListIndex[7]->gameObject()->add<eng::Image>();
        table.put(0, 0, S::RUN, 3, 2);
        if (c.kick) table.put(1, 0, S::RUN, 7, 45);
        table.roll(0, 4);
        LDBetteryManager::setModeOnline(c.online);
        LDChessController* move = table.move(0, 0);
        move->Run();
        // Three frames lie within the first step, so the tint must be there from the start of the
        // walk and not only on arrival.
        table.runner.step(3);
        EXPECT_EQ(destination->color(), c.during) << c.online << c.kick;
        while (move->IsWalking) table.runner.step();
        EXPECT_EQ(destination->color(), white);
        EXPECT_FALSE(table.board.WayChessController->IsColor());
        // The mode is held outside the table, so it is put back before the next case builds a
        // board.
        LDBetteryManager::setModeOnline(false);
    }
}

}  // namespace
