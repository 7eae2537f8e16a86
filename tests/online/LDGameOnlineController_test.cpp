// One device of an online match against a room held in memory: numbered steps, the
// master's time-outs and removals, resynchronisation, the master switch and a rejoin.
#include <gtest/gtest.h>

#include "OnlineFixture.h"
#include "board/LDChessManager.h"
#include "board/LDChessboardController.h"
#include "engine/Runtime.h"
#include "match/LDPlayerController.h"

namespace TARN::LUDO::testing {
namespace {

using ludo::net::RpcTarget;
using ludo::net::Value;

class LDGameOnlineControllerTest : public OnlineFixture {
protected:
    LDPlayerController* seat(int colour) { return game->ListPlayer.at(colour).get(); }
    LDChessManager* token(int colour, int index) {
        for (LDChessManager* chess :
             game->ChessboardController->ReturnCurrentListChess(static_cast<LDTurnEnum>(colour)))
            if (chess->HouseIndex == index) return chess;
        return nullptr;
    }
    double timeScale() { return runner().runtime().time().timeScale(); }
};

TEST_F(LDGameOnlineControllerTest, StepsInOrderArePlayedOutOfOrderOnesResynchronise) {
    open(2, /*local=*/2, /*master=*/1);
    ASSERT_EQ(turn(), LDTurnEnum::PLAYER_0);

    // Member 1 throws a six (step 1) and starts token 2 (step 2); the call came late.
    net.receive("RollDice_RPC", {std::int32_t{1}, std::int32_t{6}}, 1, /*delay=*/1.5);
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(timeScale(), 20);
    ASSERT_TRUE(runUntil([] { return *LDGameOnlineController::IsWaitDice; }, 5));
    EXPECT_EQ(LDGameOnlineController::WaitDiceResult, 6);
    net.receive("RunChess_RPC", {std::int32_t{2}, std::int32_t{2}}, 1);
    EXPECT_EQ(timeScale(), 1);
    ASSERT_TRUE(runUntil([&] { return token(0, 2)->StateEnum == LDChessStateEnum::RUN; }, 10));
    EXPECT_EQ(token(0, 0)->StateEnum, LDChessStateEnum::WAIT);

    // A throw two steps ahead is not applied: the device reloads the room's snapshot and,
    // its own seat not being current there, waits behind the overlay.
    publishSnapshot(LDTurnEnum::PLAYER_0, 2);
    net.receive("RollDice_RPC", {std::int32_t{4}, std::int32_t{3}}, 1);
    EXPECT_EQ(step(), 2);
    EXPECT_TRUE(LDGameOnlineController::QueueActionDice->IsEmpty());
    runner().runFor(3);
    EXPECT_FALSE(LDGameOnlineController::IsPlay);
    EXPECT_TRUE(sync->LoadingVisible());
    // The master publishes the turn start of this device's seat: it plays on from there.
    publishSnapshot(LDTurnEnum::PLAYER_1, 7);
    ASSERT_TRUE(runUntil([] { return *LDGameOnlineController::IsPlay; }, 2));
    EXPECT_EQ(step(), 7);
    EXPECT_EQ(turn(), LDTurnEnum::PLAYER_1);
    EXPECT_TRUE(seat(1)->isUser);
    EXPECT_FALSE(sync->LoadingVisible());
}

TEST_F(LDGameOnlineControllerTest, AThrowFromAnotherSeatsMemberIsNotPlayedButResynchronises) {
    open(3, /*local=*/2, /*master=*/1);
    ASSERT_EQ(turn(), LDTurnEnum::PLAYER_0);
    // In step, but this device has seat 0 (member 1) to play: member 3's throw is not its.
    net.receive("RollDice_RPC", {std::int32_t{1}, std::int32_t{6}}, 3);
    EXPECT_EQ(step(), 1);
    runner().runFor(2);
    EXPECT_FALSE(LDGameOnlineController::IsWaitDice);
    EXPECT_FALSE(LDGameOnlineController::IsPlay);
}

TEST_F(LDGameOnlineControllerTest, WrongNextTurnAndMalformedCallsChangeNothing) {
    open(3, 2, 1);
    struct Case {
        const char* name;
        std::vector<Value> args;
    };
    for (const Case& c : {Case{"NextTurn_RPC", {std::int32_t{0}, std::string("PLAYER_9")}},
                          Case{"RollDice_RPC", {std::string("1"), std::int32_t{6}}},
                          Case{"StartTurn_RPC", {std::int32_t{1}, std::string("nobody")}},
                          Case{"RunChess_RPC", {std::int32_t{1}}}}) {
        SCOPED_TRACE(c.name);
        net.receive(c.name, c.args, 1);
        EXPECT_EQ(step(), 0);
        EXPECT_EQ(turn(), LDTurnEnum::PLAYER_0);
        EXPECT_TRUE(LDGameOnlineController::QueueActionDice->IsEmpty());
        EXPECT_TRUE(LDGameOnlineController::QueueActionChess->IsEmpty());
    }
}

TEST_F(LDGameOnlineControllerTest, TheMasterTimesOutASilentSeatAndRemovesItAfterTheFourthMiss) {
    open(2, /*local=*/1, /*master=*/1, /*autoPerson=*/true);
    // Member 2 never acts: each of its turns ends when its clock runs out on the master.
    ASSERT_TRUE(runUntil(
        [&] { return net.sentCount("NextTurn_RPC") >= 1 && seat(1)->MissCount() == 1; }, 120));
    const auto* first = net.last("NextTurn_RPC");
    EXPECT_EQ(first->target, RpcTarget::All);
    EXPECT_EQ(std::get<std::string>(first->args[1]), "PLAYER_0");
    ASSERT_TRUE(runUntil([&] { return seat(1)->MissCount() == 2; }, 120));
    EXPECT_EQ(net.sentCount("RemovePlayer"), 0);
    EXPECT_EQ(seat(0)->MissCount(), 0);

    ASSERT_TRUE(runUntil([&] { return net.sentCount("RemovePlayer") == 1; }, 300));
    EXPECT_EQ(seat(1)->MissCount(), 4);
    EXPECT_EQ(std::get<std::int32_t>(net.last("RemovePlayer")->args[0]), 2);
    EXPECT_EQ(net.closedConnections, std::vector<int>{2});
    // Every device takes the seat out two seconds later; the last seat standing wins.
    ASSERT_TRUE(runUntil([&] { return game->isStopped; }, 5));
    EXPECT_EQ(seat(0)->PlayerManager.WinIndex, 1);
}

TEST_F(LDGameOnlineControllerTest, TheLastMemberLeftWinsAtOnce) {
    open(2, 1, 1);
    net.leave(2);
    ASSERT_NE(net.last("RemovePlayer"), nullptr);
    runner().step();
    EXPECT_TRUE(game->isStopped);
    EXPECT_EQ(seat(0)->PlayerManager.WinIndex, 1);
    // The end is published for whoever comes back.
    ASSERT_FALSE(net.published.empty());
    EXPECT_EQ(std::get<bool>(net.published.back().at(LDGameOnlineController::KEY_MATCH_OVER)),
              true);
}

TEST_F(LDGameOnlineControllerTest, AMemberWhoLeavesIsRemovedAfterTwoSecondsAndTheTurnMovesOn) {
    open(3, /*local=*/2, /*master=*/3);
    runner().runFor(3);
    ASSERT_EQ(turn(), LDTurnEnum::PLAYER_0);
    net.leave(1);  // the member of the current seat
    net.receive("RemovePlayer", {std::int32_t{1}}, 3);
    runner().runFor(1.5);
    EXPECT_EQ(turn(), LDTurnEnum::PLAYER_0);
    runner().runFor(1);
    EXPECT_EQ(turn(), LDTurnEnum::PLAYER_1);
    const auto order = LDTurnManager::getInstance()->getListPlayer();
    EXPECT_EQ(std::count(order.begin(), order.end(), LDTurnEnum::PLAYER_0), 0);
    EXPECT_TRUE(seat(0)->PlayerManager.IsLose);
    EXPECT_FALSE(game->isStopped);
}

TEST_F(LDGameOnlineControllerTest, TheMasterMarksARemovedMemberInTheRoom) {
    open(4, /*local=*/1, /*master=*/1);
    net.leave(3);
    net.leave(4);
    EXPECT_EQ(net.sentCount("RemovePlayer"), 2);
    EXPECT_EQ(std::get<std::string>(net.room.at(LDGameOnlineController::KEY_REMOVED_MEMBERS)),
              "3,4");
}

// A removal is decided once, when the master tells the room; a turn passed before its two
// seconds are up does not cancel it, and what the removed member sends afterwards (it came
// back before it heard) is not played.
TEST_F(LDGameOnlineControllerTest, ARemovalOutlastsATurnChangeAndTheRemovedMembersCallsAreIgnored) {
    open(3, /*local=*/2, /*master=*/3);
    ASSERT_EQ(turn(), LDTurnEnum::PLAYER_0);
    net.leave(1);
    net.receive("RemovePlayer", {std::int32_t{1}}, 3);
    runner().runFor(1);
    net.receive("NextTurn_RPC", {std::int32_t{step()}, std::string("PLAYER_1")}, 3);
    ASSERT_EQ(turn(), LDTurnEnum::PLAYER_1);
    const int at = step();
    net.receive("RollDice_RPC", {std::int32_t{at + 1}, std::int32_t{6}}, 1);
    EXPECT_EQ(step(), at);
    runner().runFor(1.5);
    const auto order = LDTurnManager::getInstance()->getListPlayer();
    EXPECT_EQ(std::count(order.begin(), order.end(), LDTurnEnum::PLAYER_0), 0);
    EXPECT_TRUE(seat(0)->PlayerManager.IsLose);
    EXPECT_TRUE(*LDGameOnlineController::IsPlay);
}

// Back in the room after a drop, with a snapshot from before its removal naming its own
// seat: the member leaves instead of playing a turn the others no longer give it, whether
// it finds its removal in the room or hears the master's call.
TEST_F(LDGameOnlineControllerTest, AMemberRemovedWhileAwayLeavesWhenItComesBack) {
    open(3, /*local=*/2, /*master=*/1, /*autoPerson=*/true);
    bool left = false;
    sync->OnLeaveMatch = [&] { left = true; };
    publishSnapshot(LDTurnEnum::PLAYER_1, 4);
    net.room[LDGameOnlineController::KEY_REMOVED_MEMBERS] = std::string("3,2");
    sync->onJoinedRoom();
    runner().runFor(3);
    EXPECT_TRUE(left);
    EXPECT_EQ(net.sentCount("RollDice_RPC"), 0);
}

TEST_F(LDGameOnlineControllerTest, AMemberThatHearsItsOwnRemovalLeaves) {
    open(3, /*local=*/2, /*master=*/1, /*autoPerson=*/true);
    bool left = false;
    sync->OnLeaveMatch = [&] { left = true; };
    publishSnapshot(LDTurnEnum::PLAYER_1, 4);
    sync->onJoinedRoom();
    net.receive("RemovePlayer", {std::int32_t{2}}, 1);
    runner().runFor(3);
    EXPECT_TRUE(left);
    EXPECT_EQ(net.sentCount("RollDice_RPC"), 0);
}

// A device that was away while a seat was removed (a master who dropped is not removed
// itself) takes the seat out of its turn order when it loads the room's snapshot.
TEST_F(LDGameOnlineControllerTest, ASnapshotWithALostSeatTakesItOutOfTheTurnOrder) {
    open(3, /*local=*/2, /*master=*/1);
    seat(2)->PlayerManager.IsLose = true;
    publishSnapshot(LDTurnEnum::PLAYER_1, 6);
    seat(2)->PlayerManager.IsLose = false;
    sync->onJoinedRoom();
    ASSERT_TRUE(runUntil([] { return *LDGameOnlineController::IsPlay && step() == 6; }, 3));
    const auto order = LDTurnManager::getInstance()->getListPlayer();
    EXPECT_EQ(order, (std::vector<LDTurnEnum>{LDTurnEnum::PLAYER_0, LDTurnEnum::PLAYER_1}));
    EXPECT_TRUE(seat(2)->PlayerManager.IsLose);
}

TEST_F(LDGameOnlineControllerTest, ANewMasterPublishesAtOnceAndPassesAnExpiredTurn) {
    open(3, /*local=*/2, /*master=*/1);
    runner().runFor(4);
    net.switchMaster(2);
    ASSERT_EQ(net.published.size(), 1u);
    EXPECT_TRUE(net.published[0].count(LDGameOnlineController::KEY_STATE_TABLE));
    EXPECT_EQ(
        std::get<std::int32_t>(net.published[0].at(LDGameOnlineController::KEY_CURRENT_ACTOR)), 1);
    // Four seconds into seat 0's turn: the turn keeps the clock it started with.
    EXPECT_DOUBLE_EQ(
        std::get<double>(net.published[0].at(LDGameOnlineController::KEY_PHOTON_TIME_START_TURN)),
        seat(0)->StartTime);
    EXPECT_LT(seat(0)->StartTime, net.networkTime() - 3);
    EXPECT_EQ(net.sentCount("NextTurn_RPC"), 0);

    // The old master had left with seat 0's clock still running: once it is over, the
    // next master passes the turn.
    net.switchMaster(1);
    runner().runFor(10);
    net.switchMaster(2);
    EXPECT_EQ(net.sentCount("NextTurn_RPC"), 1);
    EXPECT_EQ(std::get<std::string>(net.last("NextTurn_RPC")->args[1]), "PLAYER_1");
}

TEST_F(LDGameOnlineControllerTest, TheMasterReplaysAPendingThrowToAMemberWhoComesBack) {
    open(2, /*local=*/1, /*master=*/1, /*autoPerson=*/true);
    ASSERT_TRUE(runUntil([&] { return turn() == LDTurnEnum::PLAYER_1; }, 60));
    const int at = step();
    net.receive("RollDice_RPC", {std::int32_t{at + 1}, std::int32_t{6}}, 2);
    ASSERT_TRUE(runUntil([] { return *LDGameOnlineController::IsWaitDice; }, 5));
    ludo::net::Member back = *net.member(2);
    for (auto* l : std::vector(net.listeners)) l->onPlayerEnteredRoom(back);
    const auto* replay = net.last("RollDiceMaster_RPC");
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->to, 2);
    EXPECT_EQ(std::get<std::int32_t>(replay->args[0]), 6);
    EXPECT_EQ(std::get<std::int32_t>(replay->args[1]), at + 1);
}

TEST_F(LDGameOnlineControllerTest,
       ARejoinedDeviceDropsTheReplayedThrowAndLeavesTheTurnToTheMaster) {
    open(2, /*local=*/2, /*master=*/1);
    publishSnapshot(LDTurnEnum::PLAYER_1, 3);
    net.receive("RollDiceMaster_RPC", {std::int32_t{6}, std::int32_t{4}}, 1);
    EXPECT_EQ(LDGameOnlineController::stepIndexTemp, 4);
    runner().runFor(3);
    const std::size_t starts = game->turnStarts.size();
    sync->onJoinedRoom();
    ASSERT_TRUE(runUntil([] { return LDGameOnlineController::IsPlay && step() == 3; }, 3));
    EXPECT_TRUE(LDGameOnlineController::QueueActionDiceMaster->IsEmpty());
    EXPECT_EQ(game->turnStarts.size(), starts);
}

// Cut off right after its own throw, a device finds its turn start still published: the
// others may have played that throw, so it does not play the turn again from there.
TEST_F(LDGameOnlineControllerTest, ADeviceBackAfterItsOwnThrowWaitsForALaterTurnStart) {
    open(2, /*local=*/1, /*master=*/2, /*autoPerson=*/true);
    net.room[LDGameOnlineController::KEY_CURRENT_ACTOR] = std::int32_t{1};
    publishSnapshot(LDTurnEnum::PLAYER_0, 0);
    ASSERT_TRUE(runUntil([&] { return net.sentCount("RollDice_RPC") == 1; }, 10));
    sync->onJoinedRoom();
    runner().runFor(3);
    EXPECT_FALSE(*LDGameOnlineController::IsPlay);
    EXPECT_EQ(net.sentCount("RollDice_RPC"), 1);
    publishSnapshot(LDTurnEnum::PLAYER_0, 6);
    ASSERT_TRUE(runUntil([] { return *LDGameOnlineController::IsPlay && step() == 6; }, 3));
}

TEST_F(LDGameOnlineControllerTest, ADeviceTheRoomNoLongerTakesBackLeavesTheMatch) {
    open(2, /*local=*/2, /*master=*/1);
    bool left = false;
    sync->OnLeaveMatch = [&] { left = true; };
    net.joined = false;
    for (auto* l : std::vector(net.listeners)) l->onJoinRoomFailed("notFound", "");
    EXPECT_TRUE(left);
    EXPECT_EQ(net.calls.back(), "disconnect");
}

TEST_F(LDGameOnlineControllerTest, ADeviceComingBackAfterTheEndLeavesTheMatch) {
    open(2, /*local=*/2, /*master=*/1);
    bool left = false;
    sync->OnLeaveMatch = [&] { left = true; };
    publishSnapshot(LDTurnEnum::PLAYER_0, 9);
    net.room[LDGameOnlineController::KEY_MATCH_OVER] = true;
    sync->onJoinedRoom();
    runner().runFor(1);
    EXPECT_TRUE(left);
}

TEST_F(LDGameOnlineControllerTest, KickClosesOnlyTheSendersConnectionOnTheMaster) {
    open(3, 1, 1);
    net.receive("Kick_RPC", {std::int32_t{3}}, 3);
    EXPECT_EQ(net.closedConnections, std::vector<int>{3});
    sync->KickMe();
    EXPECT_EQ(net.newMaster, 2);
    EXPECT_EQ(std::get<std::int32_t>(net.last("Kick_RPC")->args[0]), 1);
    net.deliverLoopback();
    EXPECT_EQ(net.closedConnections, std::vector<int>{3});  // never its own

    net.master = 2;
    net.receive("Kick_RPC", {std::int32_t{2}}, 2);
    EXPECT_EQ(net.closedConnections, std::vector<int>{3});
}

TEST_F(LDGameOnlineControllerTest, OwnThrowsWaitUntilTheRoomNamesTheLocalMemberCurrent) {
    open(2, /*local=*/1, /*master=*/2);
    ASSERT_EQ(turn(), LDTurnEnum::PLAYER_0);
    sync->SendStep(2, 5);
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(net.sentCount("RollDice_RPC"), 0);
    net.room[LDGameOnlineController::KEY_CURRENT_ACTOR] = std::int32_t{1};
    for (auto* l : std::vector(net.listeners))
        l->onRoomPropertiesUpdate({{LDGameOnlineController::KEY_CURRENT_ACTOR, std::int32_t{1}}});
    ASSERT_EQ(net.sentCount("RollDice_RPC"), 1);
    EXPECT_EQ(net.last("RollDice_RPC")->target, RpcTarget::Others);
    EXPECT_EQ(std::get<std::int32_t>(net.last("RollDice_RPC")->args[0]), 1);
    EXPECT_EQ(std::get<std::int32_t>(net.last("RollDice_RPC")->args[1]), 5);
    // Not the local member's turn: nothing goes out.
    LDTurnManager::getInstance()->setCurrentTurn(LDTurnEnum::PLAYER_1);
    sync->SendStep(3, 0);
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(net.sentCount("RunChess_RPC"), 0);
}

TEST_F(LDGameOnlineControllerTest, ChatGoesToTheOthersWithSeatNames) {
    open(2, 2, 1);
    sync->SendChat(LDChatEnum::EMOJI, 4, LDTurnEnum::PLAYER_0, LDTurnEnum::PLAYER_1);
    sync->SendChat(LDChatEnum::TEXT, 1, LDTurnEnum::PLAYER_1, LDTurnEnum::PLAYER_1);
    ASSERT_EQ(net.sent.size(), 2u);
    EXPECT_EQ(net.sent[0].name, "SendEmoji_RPC");
    EXPECT_EQ(net.sent[0].args, (std::vector<Value>{std::int32_t{4}, std::string("PLAYER_0"),
                                                    std::string("PLAYER_1")}));
    EXPECT_EQ(net.sent[1].name, "SendText_RPC");
    EXPECT_EQ(net.sent[1].target, RpcTarget::Others);
}

TEST_F(LDGameOnlineControllerTest, InOfflineModeNothingIsSentOrPublished) {
    net.offline = true;
    open(2, 1, 1, /*autoPerson=*/true);
    runner().runFor(40);
    sync->SendChat(LDChatEnum::EMOJI, 0, LDTurnEnum::PLAYER_1, LDTurnEnum::PLAYER_0);
    sync->NextTurn(LDTurnEnum::PLAYER_1);
    EXPECT_TRUE(net.sent.empty());
    EXPECT_TRUE(net.published.empty());
}

}  // namespace
}  // namespace TARN::LUDO::testing
