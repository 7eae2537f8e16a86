// Devices in rooms of a real ludo-server on a loopback ephemeral port.
#include <gtest/gtest.h>

#include "tests/platform/net/NetTestKit.h"
#include "tests/support/RawPeer.h"
#include "tests/support/ServerProcess.h"

namespace ludo::test {

using ludo::testing::ServerProcess;
namespace {

using net::Props;
using net::RpcTarget;
using net::Value;

// The values are what random matching compares: two setups that differ only in the bet must not
// meet. The bet travels as a string, so checks on "Gem" compare with a string value and not a
// number.
Props setup(const std::string& bet, bool isFriend = false) {
    return {{"Rule", std::string("INDIA")}, {"Chess", std::string("0")},
            {"Table", std::string("0")},    {"Gem", bet},
            {"Friend", isFriend},           {"Version", std::string("1")}};
}

// GoogleTest builds a fresh fixture for each test, so each one gets its own server, and room names
// may repeat between tests. The devices are declared after the server and are therefore destroyed
// while it still exists.
class NetworkClientTest : public ::testing::Test {
protected:
    // The low heartbeat timeout lets a member that stops answering be dropped well within the
    // default five-second wait, which the master handover test depends on.
    ServerProcess server{
        {"--heartbeat-timeout", "0.6", "--rooms-rate-limit", "500", "--rooms-rate-burst", "500"}};

    Device& device() {
        // Held by pointer so that the references handed out to tests stay valid when the vector
        // grows.
        devices_.push_back(std::make_unique<Device>(server.port()));
        return *devices_.back();
    }
    // Connects a device and waits for the server's welcome.
    Device& online() {
        Device& d = device();
        d.net.connectUsingSettings();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns a reference.
        EXPECT_TRUE(waitEvent(d, "connected"));
        return d;
    }
    // The game's random flow: join a matching room, or create one when none matches.
    void quickPlay(Device& d, const Props& props, int maxPlayers) {
        d.net.joinRandomRoom(props, maxPlayers);
        // Either outcome ends the wait. Both are looked up in the full history, so the device must
        // not have joined a room or failed a match before this call.
        ASSERT_TRUE(pumpUntil({&d}, [&] {
            return d.recorder.has("joined") || d.recorder.has("randomFailed:noMatch");
        }));
        if (d.recorder.has("joined")) return;
        net::RoomOptions options;
        options.maxPlayers = maxPlayers;
        options.props = props;
        // The counter gives every created room a new name: LUDO1, then LUDO2 and so on.
        d.net.joinOrCreateRoom("LUDO" + std::to_string(++rooms_), options, {});
        ASSERT_TRUE(waitEvent(d, "joined"));
    }
    // The first device to name a room creates it and the later ones join it. Because each call
    // waits for its join, member numbers follow the order of the calls: the first device is 1, the
    // second 2.
    Device& inRoom(const std::string& room, int maxPlayers = 4) {
        Device& d = online();
        net::RoomOptions options;
        options.maxPlayers = maxPlayers;
        d.net.joinOrCreateRoom(room, options, {});
        EXPECT_TRUE(waitEvent(d, "joined"));
        return d;
    }
    std::vector<Device*> all() {
        std::vector<Device*> out;
        for (auto& d : devices_) out.push_back(d.get());
        return out;
    }
    // Waits until the devices in which have seen the event, or all devices when the list is empty.
    // It pumps every device either way, so the ones not asked about also keep receiving their
    // callbacks.
    bool everyone(const std::string& event, std::vector<Device*> which = {}) {
        if (which.empty()) which = all();
        return pumpUntil(all(), [&] {
            for (Device* d : which)
                if (!d->recorder.has(event)) return false;
            return true;
        });
    }

    std::vector<std::unique_ptr<Device>> devices_;
    int rooms_ = 0;
};

TEST_F(NetworkClientTest, SameSetupMeetsInOneRandomRoomAndAnotherBetDoesNot) {
    Device& a = online();
    Device& b = online();
    Device& c = online();
    a.net.joinLobby();
    ASSERT_TRUE(waitEvent(a, "lobby"));
    // Here a finds nothing and creates LUDO1, b matches it as member 2, and c with the other bet
    // gets noMatch and creates LUDO2.
    quickPlay(a, setup("50"), 2);
    quickPlay(b, setup("50"), 2);
    quickPlay(c, setup("80"), 2);
    EXPECT_EQ(a.net.roomName(), b.net.roomName());
    EXPECT_NE(c.net.roomName(), a.net.roomName());
    EXPECT_TRUE(c.recorder.has("randomFailed:noMatch"));
    EXPECT_EQ(b.net.localActorNumber(), 2);
    EXPECT_TRUE(a.net.isMasterClient());
    EXPECT_FALSE(b.net.isMasterClient());
    // The news of b's arrival reaches a separately from b's own join, so a has to be pumped before
    // its member count is checked.
    ASSERT_TRUE(waitEvent(a, "entered:2"));
    EXPECT_EQ(a.net.roomMemberCount(), 2);
    EXPECT_EQ(b.net.roomMaxPlayers(), 2);
    EXPECT_EQ(b.net.roomProperties().at("Gem"), Value{std::string("50")});
    // A full room is no longer offered.
    Device& d = online();
    quickPlay(d, setup("50"), 2);
    EXPECT_NE(d.net.roomName(), a.net.roomName());
}

TEST_F(NetworkClientTest, FriendJoinsByCodeAndTheCreatorStartsTheMatch) {
    Device& host = online();
    std::string code = host.net.userId();
    ASSERT_FALSE(code.empty());
    net::RoomOptions options;
    options.maxPlayers = 2;
    options.props = setup("50", true);
    options.publishUserIds = true;
    // The host lists its own id among the expected users. That uses up no second place, since the
    // guest, who is not on the list, still gets in with a maximum of two.
    host.net.joinOrCreateRoom("LUDO" + code, options, {code});
    ASSERT_TRUE(waitEvent(host, "joined"));

    Device& guest = online();
    guest.net.joinRoom("LUDO" + code, {code});
    ASSERT_TRUE(waitEvent(guest, "joined"));
    ASSERT_TRUE(waitEvent(host, "entered:2"));
    auto members = guest.net.members();
    ASSERT_EQ(members.size(), 2u);
    // Members are listed by number, so the creator comes first and the guest second.
    EXPECT_EQ(members[0].userId, code);
    EXPECT_EQ(members[1].userId, guest.net.userId());
    EXPECT_TRUE(members[1].isLocal);

    // The host tells the newcomer the room's setup, then starts for both.
    host.net.rpcTo(2, "SetPropertiesGame",
                   {std::string("INDIA"), std::int32_t{0}, std::int32_t{0}, std::int64_t{50}});
    ASSERT_TRUE(waitEvent(guest, "rpc:SetPropertiesGame"));
    const auto& call = guest.recorder.rpcs.back();
    EXPECT_EQ(call.args.at(3), Value{std::int64_t{50}});
    EXPECT_EQ(call.info.sender, 1);
    EXPECT_TRUE(host.net.closeRoom());
    host.net.loadLevel("GameOnline");
    EXPECT_TRUE(everyone("scene:GameOnline"));
    // Checked once the scene event, sent later, has reached the host; a copy of the call addressed
    // to member 2 would have shown up by then.
    EXPECT_FALSE(host.recorder.has("rpc:SetPropertiesGame"));
}

TEST_F(NetworkClientTest, FullClosedAndReservedRoomsRefuse) {
    Device& stranger = online();
    Device& expected = online();
    Device& host = online();
    net::RoomOptions options;
    options.maxPlayers = 2;
    // Both places are spoken for from the start: one by the host, one held for the expected user.
    // The stranger is therefore refused as full while only one member is inside.
    host.net.joinOrCreateRoom("RESERVED", options, {host.net.userId(), expected.net.userId()});
    ASSERT_TRUE(waitEvent(host, "joined"));
    stranger.net.joinRoom("RESERVED", {});
    EXPECT_TRUE(waitEvent(stranger, "joinFailed:full"));
    expected.net.joinRoom("RESERVED", {});
    EXPECT_TRUE(waitEvent(expected, "joined"));
    // The first refusal left the same string in the history, and without clearing it the next wait
    // would succeed at once. This time the room is full with two real members.
    stranger.recorder.events.clear();
    stranger.net.joinRoom("RESERVED", {});
    EXPECT_TRUE(waitEvent(stranger, "joinFailed:full"));

    // Three places with one taken, so the refusal that follows can only come from the room being
    // closed and not from lack of space.
    Device& master = inRoom("CLOSED", 3);
    master.net.closeRoom();
    stranger.recorder.events.clear();
    // Waits until the master itself sees the room as closed, so the stranger's join cannot arrive
    // ahead of the closing.
    ASSERT_TRUE(pumpUntil(all(), [&] { return !master.net.roomOpen(); }));
    stranger.net.joinRoom("CLOSED", {});
    EXPECT_TRUE(waitEvent(stranger, "joinFailed:closed"));
    stranger.net.joinRoom("NOWHERE", {});
    EXPECT_TRUE(waitEvent(stranger, "joinFailed:notFound"));
    EXPECT_FALSE(stranger.net.inRoom());
}

TEST_F(NetworkClientTest, PropertiesReachEveryMemberWithTheirKinds) {
    Device& a = inRoom("P");
    Device& b = device();
    // Set before there is a connection: the client has to keep them and bring them along when it
    // joins. The gem count does not fit in 32 bits, so a narrowed integer would show up in the
    // comparison below.
    b.net.setLocalPlayerProperties({{"KEY_DOC_PLAYER_NAME", std::string("Bea")},
                                    {"KEY_DOC_PLAYER_GEM", std::int64_t{5'000'000'000}}});
    b.net.connectUsingSettings();
    ASSERT_TRUE(waitEvent(b, "connected"));
    b.net.joinRoom("P", {});
    ASSERT_TRUE(waitEvent(b, "joined"));
    ASSERT_TRUE(waitEvent(a, "playerProps:2:KEY_DOC_PLAYER_GEM,KEY_DOC_PLAYER_NAME"));
    EXPECT_EQ(a.net.member(2)->props.at("KEY_DOC_PLAYER_GEM"), Value{std::int64_t{5'000'000'000}});

    a.net.setRoomProperties({{"KEY_STATE_INDEX", std::int32_t{3}},
                             {"KEY_PHOTON_TIME_START_TURN", 12.5},
                             {"KEY_STATE_TABLE", std::string(R"({"TurnIndex":1})")}});
    // The setter reads its own write at once.
    EXPECT_EQ(a.net.roomProperties().at("KEY_STATE_INDEX"), Value{std::int32_t{3}});
    ASSERT_TRUE(everyone("roomProps:KEY_PHOTON_TIME_START_TURN,KEY_STATE_INDEX,KEY_STATE_TABLE"));
    EXPECT_EQ(b.net.roomProperties().at("KEY_PHOTON_TIME_START_TURN"), Value{12.5});

    b.net.setLocalPlayerProperties({{"KEY_DOC_PLAYER_AVT", std::int32_t{4}}});
    ASSERT_TRUE(everyone("playerProps:2:KEY_DOC_PLAYER_AVT"));

    // A latecomer finds all of it.
    Device& c = online();
    c.net.joinRoom("P", {});
    ASSERT_TRUE(waitEvent(c, "joined"));
    EXPECT_EQ(c.net.roomProperties().size(), 3u);
    // Name and gem from before the join plus the avatar set later make three: an update merges
    // into the earlier properties and does not replace them.
    EXPECT_EQ(c.net.member(2)->props.size(), 3u);
    EXPECT_EQ(c.net.member(2)->props.at("KEY_DOC_PLAYER_NAME"), Value{std::string("Bea")});
}

TEST_F(NetworkClientTest, RemoteCallsArriveInOrderWithSenderAndServerTime) {
    Device& a = inRoom("R");
    Device& b = inRoom("R");
    Device& c = inRoom("R");
    ASSERT_TRUE(pumpUntil(all(), [&] { return a.net.roomMemberCount() == 3; }));
    // The two readings of b's clock enclose the sending of all sixty calls. With 100.00 before and
    // 100.20 after, a stamp from 99.95 to 100.25 is accepted.
    double before = b.net.networkTime();
    for (int step = 1; step <= 60; ++step) b.net.rpc("RollDice_RPC", RpcTarget::Others, {step, 6});
    ASSERT_TRUE(pumpUntil(
        all(), [&] { return a.recorder.rpcs.size() == 60 && c.recorder.rpcs.size() == 60; }));
    double after = b.net.networkTime();
    for (Device* d : {&a, &c}) {
        for (int i = 0; i < 60; ++i) {
            const auto& call = d->recorder.rpcs[i];
            // Steps are sent from 1 to 60, so the call at index 0 must carry 1 and the one at
            // index 59 must carry 60. A lost, doubled or swapped call breaks the match.
            ASSERT_EQ(call.args.at(0), Value{i + 1});
            EXPECT_EQ(call.info.sender, 2);
            // Stamped by the server; the clocks agree within the loopback's round trip.
            EXPECT_GE(call.info.sentTime, before - 0.05);
            EXPECT_LE(call.info.sentTime, after + 0.05);
        }
    }
    EXPECT_NEAR(a.net.networkTime(), c.net.networkTime(), 0.05);

    struct Case {
        const char* name;
        RpcTarget target;
        // A number other than zero selects rpcTo with that member, and target is then not used;
        // zero selects rpc with the target.
        int to;
        std::vector<Device*> receivers;
    };
    for (const auto& t : {Case{"ToAll", RpcTarget::All, 0, {&a, &b, &c}},
                          Case{"ToOthers", RpcTarget::Others, 0, {&a, &c}},
                          Case{"ToOne", RpcTarget::One, 3, {&c}}}) {
        SCOPED_TRACE(t.name);
        // Also removes the Marker of the previous case, which would otherwise end the wait below
        // too early.
        for (Device* d : all()) d->recorder.rpcs.clear();
        if (t.to) {
            b.net.rpcTo(t.to, t.name, {});
        } else {
            b.net.rpc(t.name, t.target, {});
        }
        b.net.rpcTo(1, "Marker", {});  // every earlier call has been relayed once this arrives
        ASSERT_TRUE(pumpUntil(all(), [&] {
            return !a.recorder.rpcs.empty() && a.recorder.rpcs.back().name == "Marker";
        }));
        // The condition is never true, so this pumps for the full 0.05 seconds and its result is
        // ignored. The marker goes to a alone; the extra time lets calls still on their way to b
        // and c arrive, wanted or not.
        pumpUntil(
            all(), [] { return false; }, 0.05);
        for (Device* d : all()) {
            bool got = false;
            for (const auto& r : d->recorder.rpcs) got = got || r.name == t.name;
            // The sender b is among the receivers for All but not for Others. Comparing by name
            // keeps the Marker out of the result.
            bool expected =
                std::find(t.receivers.begin(), t.receivers.end(), d) != t.receivers.end();
            EXPECT_EQ(got, expected) << "member " << d->net.localActorNumber();
        }
    }
}

TEST_F(NetworkClientTest, MasterIsHandedOverOnRequestOnLeaveAndOnDrop) {
    // Speaks to the server without a NetworkClient, so nothing answers on its behalf. It joins
    // first and becomes member 1 and master, which makes a, b and c members 2, 3 and 4.
    RawPeer silent(server.port());
    silent.hello();
    silent.send({{"t", "joinOrCreate"}, {"room", "M"}, {"options", {{"max", 4}}}});
    ASSERT_FALSE(silent.waitFor("joined").is_null());
    Device& a = inRoom("M");
    Device& b = inRoom("M");
    Device& c = inRoom("M");
    EXPECT_EQ(a.net.masterActorNumber(), 1);
    // The raw member stops answering: dropped, its place kept, the next member is master.
    ASSERT_TRUE(everyone("left:1:inactive"));
    ASSERT_TRUE(everyone("master:2"));
    EXPECT_TRUE(a.net.isMasterClient());
    EXPECT_TRUE(a.net.member(1).has_value());
    // The dropped member can still be looked up, but the count covers active members only: 2, 3
    // and 4.
    EXPECT_EQ(a.net.roomMemberCount(), 3);

    a.net.setMasterClient(a.net.nextMember(2)->actor);
    ASSERT_TRUE(everyone("master:3"));
    EXPECT_TRUE(b.net.isMasterClient());

    // Leaving with false gives the place up, so the others see 3 as gone, whereas the dropped
    // member 1 was only inactive.
    b.net.leaveRoom(false);
    ASSERT_TRUE(waitEvent(b, "leftRoom"));
    ASSERT_TRUE(everyone("master:2", {&a, &c}));
    EXPECT_TRUE(everyone("left:3:gone", {&a, &c}));
    // Member 1 is inactive and 3 has left, so the search from 4 passes over 1 and lands on 2.
    EXPECT_EQ(c.net.nextMember(4)->actor, 2);  // wraps around past the highest number
}

TEST_F(NetworkClientTest, NonMasterRequestsAreRefusedAndTheMasterMayCloseAConnection) {
    Device& a = inRoom("K");
    Device& b = inRoom("K");
    ASSERT_TRUE(waitEvent(a, "entered:2"));
    // A refused request comes back to the sender as an error callback naming the operation and the
    // reason; the connection stays up and b can go on to the next request.
    b.net.closeConnection(1);
    EXPECT_TRUE(waitEvent(b, "error:kick:notMaster"));
    b.net.loadLevel("GameOnline");
    EXPECT_TRUE(waitEvent(b, "error:loadScene:notMaster"));
    b.net.setMasterClient(2);
    EXPECT_TRUE(waitEvent(b, "error:setMaster:notMaster"));
    EXPECT_TRUE(a.net.inRoom());
    EXPECT_FALSE(a.recorder.has("scene:GameOnline"));
    EXPECT_TRUE(a.net.isMasterClient());

    // A member the master closed out leaves for good: no place is kept for it.
    a.net.closeConnection(2);
    EXPECT_TRUE(waitEvent(b, disconnectedBy(net::DisconnectCause::ServerClosed)));
    EXPECT_TRUE(waitEvent(a, "left:2:gone"));
}

TEST_F(NetworkClientTest, RejoinKeepsNumberAndPropertiesAndCatchesUpOnState) {
    Device& a = inRoom("J");
    Device& b = inRoom("J");
    b.net.setLocalPlayerProperties({{"KEY_DOC_PLAYER_NAME", std::string("Bo")}});
    ASSERT_TRUE(waitEvent(a, "playerProps:2:KEY_DOC_PLAYER_NAME"));
    std::string code = b.net.userId();

    // Unlike leaving the room, disconnecting keeps the place, so the others see member 2 as
    // inactive and the number stays taken. That is why c becomes member 3 below.
    b.net.disconnect();
    ASSERT_TRUE(waitEvent(b, disconnectedBy(net::DisconnectCause::DisconnectByClientLogic)));
    ASSERT_TRUE(waitEvent(a, "left:2:inactive"));
    // What happens while b is away is state b must find on return.
    a.net.setRoomProperties({{"KEY_STEP_INDEX", std::int32_t{7}}});
    a.net.loadLevel("GameOnline");
    ASSERT_TRUE(waitEvent(a, "scene:GameOnline"));
    Device& c = inRoom("J");
    a.net.setMasterClient(3);
    ASSERT_TRUE(waitEvent(c, "master:3"));

    // The first session left "connected" and "joined" behind. Clearing them makes the wait see the
    // new join and gives the check for no "connected" its meaning: a rejoin leads straight into
    // the room.
    b.recorder.events.clear();
    ASSERT_TRUE(b.net.reconnectAndRejoin());
    ASSERT_TRUE(waitEvent(b, "joined"));
    // The level was loaded while b was away, so the scene has to be delivered again as part of the
    // rejoin.
    EXPECT_TRUE(waitEvent(b, "scene:GameOnline"));
    EXPECT_FALSE(b.recorder.has("connected"));
    EXPECT_EQ(b.net.userId(), code);
    EXPECT_EQ(b.net.localActorNumber(), 2);
    EXPECT_EQ(b.net.member(2)->props.at("KEY_DOC_PLAYER_NAME"), Value{std::string("Bo")});
    EXPECT_EQ(b.net.roomProperties().at("KEY_STEP_INDEX"), Value{std::int32_t{7}});
    EXPECT_EQ(b.net.masterActorNumber(), 3);
    EXPECT_TRUE(waitEvent(a, "entered:2"));
}

TEST_F(NetworkClientTest, RejoinWithoutAKeptPlaceEndsOnTheMasterServer) {
    Device& b = online();
    net::RoomOptions options;
    options.playerTtlMs = 0;  // a dropped member leaves at once
    b.net.joinOrCreateRoom("NOKEEP", options, {});
    ASSERT_TRUE(waitEvent(b, "joined"));
    // Stays in the room after b has gone, so b's rejoin fails over its lost membership and not
    // over a missing room.
    Device& a = inRoom("NOKEEP");
    b.net.disconnect();
    ASSERT_TRUE(waitEvent(b, disconnectedBy(net::DisconnectCause::DisconnectByClientLogic)));
    ASSERT_TRUE(waitEvent(a, "left:1:gone"));
    // The wait for "connected" below must see the connection that follows the failed rejoin, not
    // the one from the start of the test.
    b.recorder.events.clear();
    ASSERT_TRUE(b.net.reconnectAndRejoin());
    EXPECT_TRUE(waitEvent(b, "joinFailed:notMember"));
    EXPECT_TRUE(waitEvent(b, "connected"));
    EXPECT_FALSE(b.net.inRoom());
    EXPECT_TRUE(b.net.isConnectedAndReady());
}

TEST_F(NetworkClientTest, RejoinNeedsTheUsersToken) {
    Device& a = inRoom("T");
    Device& b = inRoom("T");
    std::string user = b.net.userId();
    b.net.disconnect();
    ASSERT_TRUE(waitEvent(a, "left:2:inactive"));
    // The history holds "entered:2" from b's first join, which would spoil the check at the end
    // that nobody took that place.
    a.recorder.events.clear();

    Device& thief = device();
    // The user id is b's own but the token is made up, so the server has to reject the pair even
    // though a place is being kept for that user.
    thief.net.setCredentials(user, "0123456789abcdef0123456789abcdef0123456789abcdef");
    thief.net.connectUsingSettings();
    EXPECT_TRUE(waitEvent(thief, disconnectedBy(net::DisconnectCause::InvalidAuthentication)));
    EXPECT_FALSE(thief.net.reconnectAndRejoin());
    // Proving that something does not happen takes a fixed wait: a has 0.1 seconds in which an
    // unwanted entry could arrive.
    pumpUntil(
        all(), [] { return false; }, 0.1);
    EXPECT_FALSE(a.recorder.has("entered:2"));
    EXPECT_FALSE(a.net.member(2)->active);
}

TEST_F(NetworkClientTest, SilentServerEndsInClientTimeout) {
    Device& a = inRoom("Z");
    // A timeout of 300 ms leaves ample room within the three-second wait below.
    a.net.setDisconnectTimeoutMs(300);
    server.freeze();
    // The result is stored and checked only after the thaw, so the server is running again before
    // any expectation is evaluated and before teardown.
    bool timedOut = waitEvent(a, disconnectedBy(net::DisconnectCause::ClientTimeout), 3);
    server.thaw();
    EXPECT_TRUE(timedOut);
    EXPECT_FALSE(a.net.inRoom());
    EXPECT_EQ(a.net.connectionState(), net::ConnectionState::Disconnected);
}

}  // namespace
}  // namespace ludo::test
