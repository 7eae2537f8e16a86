// Offline mode runs the room calls locally: no server is listening on the port used here.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "platform/net/ClockEstimator.h"
#include "tests/platform/net/NetTestKit.h"

namespace ludo::test {
namespace {

using net::RpcTarget;
using net::Value;

TEST(OfflineMode, RunsTheRoomScenarioLocallyAsTheOnlyMasterMember) {
    eng::ManualClock clock;
    eng::ScopedClock installed(clock);
    clock.advance(42.5);
    Device d(1);  // nothing listens there
    d.net.setOfflineMode(true);
    ASSERT_TRUE(waitEvent(d, "connected", 1));
    EXPECT_TRUE(d.net.isConnectedAndReady());
    d.net.joinLobby();
    ASSERT_TRUE(waitEvent(d, "lobby", 1));
    net::RoomOptions options;
    options.maxPlayers = 4;
    options.props = {{"Rule", std::string("INDIA")}};
    d.net.setLocalPlayerProperties({{"KEY_DOC_PLAYER_NAME", std::string("Me")}});
    ASSERT_TRUE(d.net.joinOrCreateRoom("LUDO7", options, {}));
    EXPECT_FALSE(d.recorder.has("joined"));  // callbacks wait for the main thread's drain
    ASSERT_TRUE(waitEvent(d, "joined", 1));
    EXPECT_TRUE(d.net.isMasterClient());
    EXPECT_EQ(d.net.localActorNumber(), 1);
    ASSERT_EQ(d.net.members().size(), 1u);
    EXPECT_EQ(d.net.members()[0].props.at("KEY_DOC_PLAYER_NAME"), Value{std::string("Me")});
    EXPECT_EQ(d.net.roomProperties().at("Rule"), Value{std::string("INDIA")});
    EXPECT_EQ(d.net.networkTime(), 42.5);

    d.net.rpc("Others_RPC", RpcTarget::Others, {1});
    d.net.rpc("NextTurn_RPC", RpcTarget::All, {3, std::string("PLAYER_1")});
    d.net.rpcTo(1, "Self_RPC", {});
    EXPECT_FALSE(d.net.rpcTo(2, "Nobody_RPC", {}));
    d.net.setRoomProperties({{"KEY_STEP_INDEX", std::int32_t{3}}});
    d.net.loadLevel("GameOnline");
    d.net.closeRoom();
    ASSERT_TRUE(waitEvent(d, "scene:GameOnline", 1));
    ASSERT_EQ(d.recorder.rpcs.size(), 2u);
    EXPECT_EQ(d.recorder.rpcs[0].name, "NextTurn_RPC");
    EXPECT_EQ(d.recorder.rpcs[0].info.sender, 1);
    EXPECT_EQ(d.recorder.rpcs[0].info.sentTime, 42.5);
    EXPECT_EQ(d.recorder.rpcs[1].name, "Self_RPC");
    EXPECT_TRUE(d.recorder.has("roomProps:KEY_STEP_INDEX"));
    EXPECT_FALSE(d.net.roomOpen());
    EXPECT_TRUE(d.net.setMasterClient(1));
    EXPECT_FALSE(d.net.closeConnection(1));
    EXPECT_FALSE(d.net.reconnectAndRejoin());

    d.net.leaveRoom(true);
    ASSERT_TRUE(waitEvent(d, "leftRoom", 1));
    EXPECT_FALSE(d.net.inRoom());
    d.net.disconnect();
    ASSERT_TRUE(waitEvent(d, disconnectedBy(net::DisconnectCause::DisconnectByClientLogic), 1));
    EXPECT_FALSE(d.net.isConnected());
}

TEST(ClockEstimator, TrustsTheShortestRoundTrip) {
    net::ClockEstimator clock;
    EXPECT_FALSE(clock.ready());
    // Server is 100 s ahead. A slow reply (0.4 s, all of it on the way back) would mislead;
    // the quick one (0.02 s, symmetric) wins.
    clock.addSample(10.0, 110.0, 10.4);
    clock.addSample(20.0, 120.01, 20.02);
    EXPECT_NEAR(clock.offset(), 100.0, 1e-9);
    EXPECT_NEAR(clock.roundTrip(), 0.02, 1e-9);
    // Old samples age out, so a changed path is followed.
    for (int i = 0; i < 8; ++i) clock.addSample(30.0 + i, 130.1 + i, 30.1 + i);
    EXPECT_NEAR(clock.offset(), 100.05, 1e-9);
    // A new connection drops the samples; until its first one the last offset holds, so the
    // server time read meanwhile does not fall back to the local clock.
    clock.reset();
    EXPECT_FALSE(clock.ready());
    EXPECT_NEAR(clock.offset(), 100.05, 1e-9);
    clock.addSample(50.0, 160.01, 50.02);
    EXPECT_NEAR(clock.offset(), 110.0, 1e-9);
}

}  // namespace
}  // namespace ludo::test
