// The menu's online play through a room held in memory: random, friend and code rooms, the
// waiting screen, the room's setup for a member who joined by code, a refused code, and
// the online board for every member.
#include <gtest/gtest.h>

#include "../online/FakeNetwork.h"
#include "MenuFixture.h"
#include "engine/InputField.h"
#include "online/LDGameOnlineController.h"
#include "online/LDMultiplayerManager.h"
#include "online/LDPopupPlayWithFriend.h"
#include "online/LDPopupWaittingManager.h"
#include "shell/LDPopupLoading.h"
#include "shell/LDRoomsOnlinePlay.h"

namespace TARN::LUDO::testing {
namespace {

using ludo::net::Value;

// Runs the menu's online play with no real service: a test calls the callbacks the service would
// make, in the order they would come, and reads from FakeNetwork what was asked of it.
class LDRoomsOnlinePlayTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        LDMultiplayerManager::Reset();
        LDBetteryManager::setCurrentRule(LDRuleEnum::INDIA);
        launch();
        online = std::make_unique<LDRoomsOnlinePlay>(net);
        // Each test begins outside a room. The user id is set because a friend room's name is
        // built from it.
        net.joined = false;
        net.user = "u-7";
    }
    void TearDown() override {
        // Goes first, while the menu and the network it was built on still exist.
        online.reset();
        LDMultiplayerManager::Reset();
        // The online mode is shared by all tests in the process, so it is put back to offline for
        // the next one.
        LDBetteryManager::setModeOnline(false);
        MenuFixture::TearDown();
    }
    // The service reaches the master server and the lobby.
    void reachLobby() {
        // The search or the creation of a room starts once the lobby is reached, so both steps
        // have to run before a test looks at the room calls.
        online->onConnectedToMaster();
        online->onJoinedLobby();
    }
    template <class T>
    T* find() {
        // Has to find closed popups as well, since the tests ask them IsOpen() and expect false.
        return rt().findObjectOfType<T>(true);
    }

    FakeNetwork net;
    std::unique_ptr<LDRoomsOnlinePlay> online;
};

TEST_F(LDRoomsOnlinePlayTest, ARandomRoomIsLookedForByTheSetupAndCreatedWhenNoneMatches) {
    // Table index 0 means two seats, which becomes the limit of 2 asked of the network below.
    LDBetteryManager::setCurrentTableIndex(0);
    LDBetteryManager::setCurrentBettery(80);
    online->SetMode(LDOnlineMode::NORMAL);
    online->ConnectForOnlinePlay();
    EXPECT_TRUE(find<LDPopupLoading>()->IsOpen());
    reachLobby();
    ASSERT_EQ(net.calls.back(), "joinRandomRoom");
    EXPECT_EQ(net.lastMaxPlayers, 2);
    // The filter a room has to match. The numbers travel as text, so equality depends on the type
    // as well as the value; Friend is the one boolean.
    EXPECT_EQ(net.lastExpected, (ludo::net::Props{{"Rule", std::string("INDIA")},
                                                  {"Chess", std::string("2")},
                                                  {"Table", std::string("0")},
                                                  {"Gem", std::string("80")},
                                                  {"Friend", false},
                                                  {"Version", std::string("1")}}));
    online->onJoinRandomFailed("notFound", "");
    // A failed search leads to a new room carrying the same properties that were looked for, so
    // the next player with this setup can find it.
    ASSERT_EQ(net.calls.back(), "joinOrCreateRoom");
    // rfind with position 0 matches at the very start or not at all, so this checks the prefix and
    // leaves the rest of the name open.
    EXPECT_EQ(net.lastRoomName.rfind("LUDO", 0), 0u);
    EXPECT_EQ(net.lastOptions.maxPlayers, 2);
    EXPECT_EQ(net.lastOptions.playerTtlMs, -1);
    EXPECT_FALSE(net.lastOptions.publishUserIds);
    EXPECT_EQ(net.lastOptions.props, net.lastExpected);

    // In the room: the loading popup gives way to the waiting screen.
    net.joined = true;
    net.seat(1);
    net.maxPlayers = 2;
    online->onJoinedRoom();
    EXPECT_FALSE(find<LDPopupLoading>()->IsOpen());
    EXPECT_TRUE(find<LDPopupWaittingManager>()->IsOpen());
}

TEST_F(LDRoomsOnlinePlayTest, AFriendRoomIsNamedByTheCreatorsCodeAndSendsItsSetupToNewcomers) {
    LDBetteryManager::setCurrentTableIndex(2);
    online->SetMode(LDOnlineMode::FRIEND);
    reachLobby();
    // The code a friend types is the creator's user id; the room's name is that id behind the
    // fixed prefix.
    EXPECT_EQ(net.lastRoomName, "LUDOu-7");
    EXPECT_EQ(net.lastExpectedUsers, std::vector<std::string>{"u-7"});
    // Friend rooms publish their members' ids, unlike the random room above.
    EXPECT_TRUE(net.lastOptions.publishUserIds);
    EXPECT_EQ(std::get<bool>(net.lastOptions.props.at("Friend")), true);

    net.joined = true;
    net.seat(1);
    net.maxPlayers = 4;
    online->onJoinedRoom();
    net.seat(2);
    online->onPlayerEnteredRoom(*net.member(2));
    const auto* setup = net.last(LDMultiplayerManager::kSetPropertiesGame);
    ASSERT_NE(setup, nullptr);
    // The setup goes to the newcomer alone, not to the whole room.
    EXPECT_EQ(setup->to, 2);
    // The order is rule, chess count, table index, stake, and the receiving side reads it the same
    // way. The integer widths matter: a Value holding 50 as 32 bits wouldn't equal one holding it
    // as 64.
    EXPECT_EQ(setup->args, (std::vector<Value>{std::string("INDIA"), std::int32_t{2},
                                               std::int32_t{2}, std::int64_t{50}}));
}

TEST_F(LDRoomsOnlinePlayTest, AMemberWhoJoinedByCodePlaysTheRoomsSetup) {
    // Starts from a rule and a stake other than those sent, so the checks can't pass on values
    // that were already there.
    LDBetteryManager::setCurrentRule(LDRuleEnum::INDIA);
    LDBetteryManager::setCurrentBettery(50);
    online->onRpc(LDMultiplayerManager::kSetPropertiesGame,
                  {std::string("GERMANY"), std::int32_t{0}, std::int32_t{2}, std::int64_t{500}},
                  {});
    EXPECT_EQ(LDBetteryManager::getCurrentRule(), LDRuleEnum::GERMANY);
    EXPECT_EQ(LDBetteryManager::getCurrentChessCount(), 0);
    EXPECT_EQ(LDBetteryManager::getCurrentTableIndex(), 2);
    EXPECT_EQ(LDBetteryManager::getCurrentBettery(), 500);
    // A setup no room can have changes nothing.
    online->onRpc(LDMultiplayerManager::kSetPropertiesGame,
                  {std::string("MARS"), std::int32_t{9}, std::int32_t{2}, std::int64_t{5}}, {});
    EXPECT_EQ(LDBetteryManager::getCurrentRule(), LDRuleEnum::GERMANY);
}

TEST_F(LDRoomsOnlinePlayTest, AnUnknownOrFullCodeSendsThePlayerBackToTheCodeEntrySayingWhy) {
    auto* join = find<LDPopupPlayWithFriend>();
    join->Show();
    join->Join();
    EXPECT_EQ(join->TxtMessage->text(), "Type your friend's code");
    // An empty code is answered in the popup itself, before any connection is tried.
    EXPECT_EQ(std::count(net.calls.begin(), net.calls.end(), "connect"), 0);

    join->InputCode->setText("u-9");
    join->Join();
    // Joining has two stages: the press connects and closes the popup, and the typed code is used
    // only when the lobby is reached.
    EXPECT_EQ(net.calls.back(), "connect");
    EXPECT_FALSE(join->IsOpen());
    reachLobby();
    EXPECT_EQ(net.calls.back(), "joinRoom");
    EXPECT_EQ(net.lastRoomName, "LUDOu-9");
    // The code is also passed as the expected user, since it is the id of the member who created
    // the room.
    EXPECT_EQ(net.lastExpectedUsers, std::vector<std::string>{"u-9"});

    for (const auto& [code, message] :
         {std::pair{"notFound", "No room has this code"}, {"full", "This room is full"}}) {
        online->onJoinRoomFailed(code, "");
        EXPECT_TRUE(join->IsOpen());
        EXPECT_EQ(join->TxtMessage->text(), message);
        // A failure closes the loading popup too; otherwise it would stay open with nothing left
        // to wait for.
        EXPECT_FALSE(find<LDPopupLoading>()->IsOpen());
    }
}

TEST_F(LDRoomsOnlinePlayTest, TheMastersLoadOpensTheOnlineBoardWithEveryMemberSeated) {
    // Deliberately not the table for three. The room has three members, so the index must have
    // become 1 by the time the board is open.
    LDBetteryManager::setCurrentTableIndex(0);
    net.joined = true;
    net.seat(3);
    net.local = 2;
    net.maxPlayers = 3;
    online->onLoadScene(LDMultiplayerManager::GAMESCENEONLINE);
    frames(2);
    ASSERT_NE(find<LDGameOnlineController>(), nullptr);
    EXPECT_TRUE(LDBetteryManager::getModeOnline());
    EXPECT_EQ(LDBetteryManager::getCurrentTableIndex(), 1);
    // The local member is number 2, and turns count from zero.
    EXPECT_EQ(LDMultiplayerManager::getTurnEnum(2), LDTurnEnum::PLAYER_1);

    // Leaving with others still there tells the master first, then goes back to the menu.
    online->ExitGameMPS();
    // The message names the leaving member by number. It is sent before the disconnect, the last
    // call made, because nothing can be sent to the room afterwards.
    EXPECT_EQ(std::get<std::int32_t>(net.last("Kick_RPC")->args[0]), 2);
    EXPECT_EQ(net.calls.back(), "disconnect");
    frames(2);
    EXPECT_EQ(find<LDGameOnlineController>(), nullptr);
    EXPECT_FALSE(LDBetteryManager::getModeOnline());
}

}  // namespace
}  // namespace TARN::LUDO::testing
