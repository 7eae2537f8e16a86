// The lobby's rules in virtual time: time-outs, time-to-live, limits, reservations, roles.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "platform/net/protocol/Protocol.h"
#include "server/rooms/Lobby.h"

namespace ludo::server {
namespace {

using nlohmann::json;

// Records what the lobby sends, oldest first. close() only sets a flag, so a test can still read
// the final error after the connection was closed.
struct FakePeer : Peer {
    std::vector<json> inbox;
    bool closed = false;
    void send(std::shared_ptr<const std::string> frame) override {
        // parse throws on a frame that is not valid JSON, so a broken frame fails the test that
        // caused it.
        inbox.push_back(json::parse(*frame));
    }
    void close() override { closed = true; }
    // The last message of kind t, or null.
    json last(const std::string& t) const {
        // Searching from the back gives the newest match. When nothing matches the caller gets a
        // null json, and value() on null throws: a test that may find no message has to ask
        // is_null() first.
        for (auto it = inbox.rbegin(); it != inbox.rend(); ++it)
            if (it->value("t", "") == t) return *it;
        return nullptr;
    }
    int count(const std::string& t) const {
        int n = 0;
        for (const auto& m : inbox) n += m.value("t", "") == t ? 1 : 0;
        return n;
    }
};

// This node's view of a cluster: what it published and what other nodes hold.
struct FakeDirectory : ClusterDirectory {
    // When false, every query comes back as a default Reached and claims and new users are not
    // recorded. updateRoom and removeRoom ignore the flag.
    bool reachable = true;
    std::map<std::string, std::string> users;  // token hash by user
    std::map<std::string, json> published;     // this node's entries by room key
    // Rooms held by other nodes, by full room key. Both claimRoom and findRoom look here, and
    // neither reports this node's own published rooms as held.
    std::map<std::string, NodeAddress> elsewhere;
    std::vector<RemoteRoom> open;  // other nodes' joinable rooms
    // Counts updateRoom calls only; the first entry, written by claimRoom, is not included.
    int updates = 0;

    template <typename T>
    Reached<T> answer(T value) {
        return reachable ? Reached<T>{true, std::move(value)} : Reached<T>{};
    }
    std::optional<NodeAddress> holder(const std::string& key) {
        auto it = elsewhere.find(key);
        return it == elsewhere.end() ? std::nullopt : std::optional<NodeAddress>(it->second);
    }
    Reached<bool> addUser(const std::string& user, const std::string& hash) override {
        // emplace leaves an existing user untouched and yields false, so a taken name is told from
        // a new one. The reachable test comes first so that nothing is stored while the cluster is
        // away.
        return answer(reachable && users.emplace(user, hash).second);
    }
    Reached<std::string> userTokenHash(const std::string& user) override {
        // An unknown user is answered with an empty hash, which is still a reached answer and
        // differs from an unreachable cluster.
        return answer(users.count(user) ? users[user] : std::string());
    }
    Reached<std::optional<NodeAddress>> claimRoom(const std::string& key,
                                                  const json& entry) override {
        auto owner = holder(key);
        // The entry is published only if no other node holds the key. An empty owner in the answer
        // means the claim succeeded; otherwise it names the node to go to.
        if (reachable && !owner) published[key] = entry;
        return answer(owner);
    }
    Reached<std::optional<NodeAddress>> findRoom(const std::string& key) override {
        return answer(holder(key));
    }
    Reached<std::vector<RemoteRoom>> otherRooms(const std::string&) override {
        return answer(open);
    }
    void updateRoom(const std::string& key, const json& entry) override {
        published[key] = entry;
        ++updates;
    }
    void removeRoom(const std::string& key) override { published.erase(key); }
    void tick(double) override {}
};

// A room's cluster key is this prefix plus its name, as in kApp + "far". The pieces are separate
// literals because a hex escape takes every hex digit after it: "\x1f1" would swallow the version.
const std::string kApp = std::string("a\x1f") + "1\x1f";  // application "a", game version "1"

class LobbyTest : public ::testing::Test {
protected:
    // One simulated connection with the identity it was given. user stays empty if the lobby
    // refused the hello, and actor is filled in only by joinRoom.
    struct Client {
        FakePeer peer;
        Lobby::ConnId id = 0;
        std::string user;
        int actor = 0;
    };

    // Small limits let a test cross them in a few messages or seconds. Tests count on these
    // numbers, such as 5 seconds of silence or a burst of 20, so a change here shifts their
    // arithmetic.
    void SetUp() override {
        options.heartbeatTimeoutSeconds = 5;
        options.emptyRoomTtlSeconds = 30;
        options.rateLimitPerSecond = 10;
        options.rateBurst = 20;
        options.maxRoomProps = 4;
        options.maxRoomPropsBytes = 100;
    }
    // The lobby is built on first use, so a test can set options and cluster before its first
    // connect. To apply other settings later, a test changes them and resets lobby_. The clock
    // reads now on each call, so time moves only when a test moves it.
    Lobby& lobby() {
        if (!lobby_)
            lobby_ = std::make_unique<Lobby>(
                options, [this] { return now; }, cluster);
        return *lobby_;
    }
    Client& connect(const std::string& remote = "test") {
        clients.push_back(std::make_unique<Client>());
        // Each client has its own heap allocation, so this reference and the peer handed to the
        // lobby stay valid when the vector grows.
        Client& c = *clients.back();
        c.id = lobby().connect(c.peer, remote);
        // The hello names no user, so every call here asks the lobby for a new one. That matters
        // to tests that count new users.
        say(c, {{"t", "hello"}, {"v", net::protocol::kVersion}, {"app", "a"}, {"version", "1"}});
        json welcome = c.peer.last("welcome");
        // A refused connection has no welcome, and reading a field from null would throw.
        c.user = welcome.is_null() ? "" : welcome.value("user", "");
        return c;
    }
    void say(Client& c, const json& m) { lobby().receive(c.id, m.dump()); }
    Client& joinRoom(const std::string& room, json options = {{"max", 4}},
                     json expected = json::array()) {
        Client& c = connect();
        say(c,
            {{"t", "joinOrCreate"}, {"room", room}, {"options", options}, {"expected", expected}});
        // The join has to succeed: without a "joined" message the value() call throws and the test
        // fails at this point.
        c.actor = c.peer.last("joined").value("actor", 0);
        return c;
    }
    // Moves time in half-second steps, so a time-out is noticed at most one step late. Two pings a
    // second stay below the refill of 10 tokens a second and never use up a client's burst.
    void advance(double seconds) {
        // Everyone but the silent ones keeps pinging, as real clients do.
        for (double t = 0; t < seconds; t += 0.5) {
            now += 0.5;
            for (auto& c : clients)
                if (!silent.count(c.get()) && !c->peer.closed) say(*c, {{"t", "ping"}});
            // The tick follows the pings, so every talking client has been heard at the current
            // time before time-outs are checked.
            lobby().tick();
        }
    }

    RoomsOptions options;
    ClusterDirectory* cluster = nullptr;
    double now = 1000;
    std::unique_ptr<Lobby> lobby_;
    std::vector<std::unique_ptr<Client>> clients;
    // Clients that advance() does not ping for, which lets their heartbeat run out.
    std::set<Client*> silent;
};

// The heartbeat limit is 5 seconds: 4.5 seconds of silence leave the master connected, and 6 in
// all close it. The other member keeps pinging and must learn of both the loss and its own new
// role.
TEST_F(LobbyTest, SilentMasterIsDroppedAfterHeartbeatAndTheNextMemberBecomesMaster) {
    Client& a = joinRoom("r");
    Client& b = joinRoom("r");
    ASSERT_EQ(a.actor, 1);
    ASSERT_EQ(b.actor, 2);
    silent.insert(&a);
    advance(4.5);
    EXPECT_FALSE(a.peer.closed);
    advance(1.5);
    EXPECT_TRUE(a.peer.closed);
    EXPECT_EQ(a.peer.last("error").value("code", ""), "timeout");
    json left = b.peer.last("memberLeft");
    EXPECT_EQ(left.value("actor", 0), 1);
    // The lost member is reported as inactive, not as gone. The default is false, so a missing
    // flag fails too.
    EXPECT_TRUE(left.value("inactive", false));
    EXPECT_EQ(b.peer.last("master").value("actor", 0), 2);
}

TEST_F(LobbyTest, HeartbeatRunsFromTheLastMessageHoweverLongTheConnectionLived) {
    Client& a = joinRoom("r");
    advance(23);  // heard from all along: never due
    EXPECT_FALSE(a.peer.closed);
    silent.insert(&a);
    advance(4.5);
    EXPECT_FALSE(a.peer.closed);
    advance(1.5);
    EXPECT_TRUE(a.peer.closed);
    EXPECT_EQ(a.peer.last("error").value("code", ""), "timeout");
}

TEST_F(LobbyTest, AfterShutdownNoPeerIsCalledWhateverTheConnectionsReport) {
    Client& a = joinRoom("r");
    Client& b = joinRoom("r");
    // Taken before the lobby forgets its connections; the inbox must be exactly this long at the
    // end.
    const std::size_t seenByB = b.peer.inbox.size();
    lobby().forgetConnections();
    // Peers may be gone by now: a loss, a message or a time-out must not reach them.
    lobby().disconnect(a.id, "network");
    lobby().receive(b.id, json{{"t", "ping"}}.dump());
    // Sixty seconds is far past the 5-second heartbeat, so a connection still remembered would be
    // timed out and its peer called by this tick.
    now += 60;
    lobby().tick();
    EXPECT_EQ(b.peer.inbox.size(), seenByB);
    EXPECT_FALSE(b.peer.closed);
    EXPECT_EQ(lobby().connectionCount(), 0u);
}

// A ttl of -1 keeps the place without limit, shown here over an hour. A ttl of 0 gives it up by
// the first tick. With 4000 ms the place is still held after 3 seconds and lost after 5.
TEST_F(LobbyTest, DroppedMemberKeepsItsPlaceForItsTimeToLive) {
    struct Case {
        std::int64_t ttlMs;
        double after;
        bool stillThere;
    };
    for (Case c :
         {Case{-1, 3600, true}, Case{0, 0.5, false}, Case{4000, 3, true}, Case{4000, 5, false}}) {
        SCOPED_TRACE(c.ttlMs);
        // Every case reuses the room name "r", so it needs a lobby of its own.
        clients.clear();
        lobby_.reset();
        Client& a = joinRoom("r", {{"max", 4}, {"ttl", c.ttlMs}});
        Client& b = joinRoom("r", {{"max", 4}, {"ttl", c.ttlMs}});
        lobby().disconnect(a.id, "network");
        advance(c.after);
        bool gone = false;
        // Only a memberLeft that says inactive is false means the place was given up. The default
        // of true keeps a message without the flag from counting as that.
        for (const auto& m : b.peer.inbox)
            gone = gone || (m.value("t", "") == "memberLeft" && !m.value("inactive", true));
        EXPECT_EQ(!gone, c.stillThere);
    }
}

// With an empty-room time of 30 seconds, a room whose one member dropped out still exists after 29
// and is gone after 31.
TEST_F(LobbyTest, RoomOfInactiveMembersIsRemovedAfterEmptyRoomTime) {
    Client& a = joinRoom("r");
    lobby().disconnect(a.id, "network");
    advance(29);
    EXPECT_EQ(lobby().roomCount(), 1u);
    advance(2);
    EXPECT_EQ(lobby().roomCount(), 0u);
}

// No time passes between the leave and the count: a final leave by the last member removes the
// room without waiting for a tick or the empty-room time.
TEST_F(LobbyTest, LeavingForGoodEmptiesTheRoomAtOnce) {
    Client& a = joinRoom("r");
    say(a, {{"t", "leave"}, {"inactive", false}});
    EXPECT_EQ(lobby().roomCount(), 0u);
    EXPECT_FALSE(a.peer.last("left").value("inactive", true));
}

// The bucket holds 20 messages and refills at 10 a second. The clock stands still while the burst
// is sent, so no token comes back unnoticed.
TEST_F(LobbyTest, RateLimitAllowsTheBurstThenClosesAndRefillsOverTime) {
    // Remote calls in a room take a path of their own; they count against the same bucket.
    const json call{{"t", "rpc"}, {"name", "Step"}, {"target", "others"}, {"args", json::array()}};
    for (bool inRoom : {false, true}) {
        SCOPED_TRACE(inRoom);
        Client& a = inRoom ? joinRoom("rated") : connect();
        Client* other = inRoom ? &joinRoom("rated") : nullptr;
        const json message = inRoom ? call : json{{"t", "ping"}};
        const int used = inRoom ? 2 : 1;  // hello, and the join
        // Outside a room the hello took one token, so 19 pings empty the bucket. In a room hello
        // and join took two, which leaves 18 calls.
        for (int i = used; i < 20; ++i) say(a, message);
        EXPECT_FALSE(a.peer.closed);
        now += 0.1;  // one token back
        say(a, message);
        EXPECT_FALSE(a.peer.closed);
        say(a, message);
        EXPECT_TRUE(a.peer.closed);
        EXPECT_EQ(a.peer.last("error").value("code", ""), "rateLimited");
        if (other) {
            // The other member gets the 18 calls of the burst and the one paid for by the refill,
            // 20 - 2 + 1 = 19. The call that closed the connection is not relayed.
            EXPECT_EQ(other->peer.count("rpc"), 20 - used + 1);
        }
    }
}

// The room may hold 4 properties and 100 bytes. An update that would pass either limit changes
// nothing, and the sender stays connected.
TEST_F(LobbyTest, PropertyLimitsRefuseTheWholeUpdate) {
    Client& a = joinRoom("r");
    say(a, {{"t", "setRoomProps"}, {"props", {{"k1", {{"i", 1}}}, {"k2", {{"i", 2}}}}}});
    EXPECT_EQ(a.peer.count("roomProps"), 1);
    struct Case {
        const char* what;
        json props;
    };
    // The first case adds three properties to the two held, five against a limit of four. The
    // second adds only one, so the count is fine and its 90-character string has to trip the byte
    // limit.
    for (const auto& c :
         {Case{"count", {{"k3", {{"i", 3}}}, {"k4", {{"i", 4}}}, {"k5", {{"i", 5}}}}},
          Case{"size", {{"k3", {{"s", std::string(90, 'x')}}}}}}) {
        SCOPED_TRACE(c.what);
        say(a, {{"t", "setRoomProps"}, {"props", c.props}});
        EXPECT_EQ(a.peer.last("error").value("code", ""), "propsLimit");
        // Still the one announcement from the accepted update: a refused one is not announced even
        // in part.
        EXPECT_EQ(a.peer.count("roomProps"), 1);
        EXPECT_FALSE(a.peer.closed);
    }
    // The room still holds only the accepted properties.
    Client& b = joinRoom("r");
    EXPECT_EQ(b.peer.last("joined")["room"]["props"].size(), 2u);
}

// The friend connects first because the reservation needs the user name from its welcome. In a
// room for two, the creator and the reserved place leave nothing for a stranger, while the friend
// can still take its own.
TEST_F(LobbyTest, ExpectedUsersKeepTheirPlaces) {
    Client& friendOfA = connect();
    Client& a = connect();
    say(a, {{"t", "joinOrCreate"},
            {"room", "f"},
            {"options", {{"max", 2}}},
            {"expected", {a.user, friendOfA.user}}});
    ASSERT_FALSE(a.peer.last("joined").is_null());
    Client& stranger = connect();
    say(stranger, {{"t", "join"}, {"room", "f"}});
    EXPECT_EQ(stranger.peer.last("error").value("code", ""), "full");
    say(friendOfA, {{"t", "join"}, {"room", "f"}});
    EXPECT_EQ(friendOfA.peer.last("joined").value("actor", 0), 2);
}

TEST_F(LobbyTest, ReservationsLapseAfterTheirTimeAndCountAgainstTheJoiner) {
    options.reservationTtlSeconds = 10;
    options.maxReservationsPerUser = 2;
    Client& a = connect();
    // Returns the last message a received, of whatever kind, so the caller can read either the
    // refusal code or the join.
    const auto create = [&](const std::string& room, const json& expected) {
        say(a, {{"t", "joinOrCreate"},
                {"room", room},
                {"options", {{"max", 4}}},
                {"expected", expected}});
        return a.peer.inbox.back();
    };
    // Three names exceed the limit of two reservations per user, and the request is refused as a
    // whole: the next line can still create the same room.
    EXPECT_EQ(create("r", {"X1", "X2", "X3"}).value("code", ""), "reservationLimit");
    EXPECT_EQ(create("r", {"X1", "X2"}).value("t", ""), "joined");
    Client& b = connect();
    // One member and two reservations fill three of four places. This joiner asks for two, its own
    // and one for X4, so it is refused; the plain join after it takes the fourth.
    say(b, {{"t", "join"}, {"room", "r"}, {"expected", {"X4"}}});
    EXPECT_EQ(b.peer.last("error").value("code", ""), "full");
    Client& c = joinRoom("r");
    EXPECT_EQ(c.actor, 2);
    // After exactly the 10 seconds of the reservation time both places are free again, so b
    // becomes the third member.
    advance(10);
    say(b, {{"t", "join"}, {"room", "r"}});
    EXPECT_EQ(b.peer.last("joined").value("actor", 0), 3);
    // The lapsed reservations no longer count against the joiner.
    say(a, {{"t", "leave"}, {"inactive", false}});
    EXPECT_EQ(create("s", {"Y1", "Y2"}).value("t", ""), "joined");
}

TEST_F(LobbyTest, OnePeerAddressHoldsBoundedConnectionsNewUsersRoomsAndRoomBytes) {
    options.maxConnectionsPerAddress = 3;
    options.newUsersPerAddressPerMinute = 4;
    options.maxRoomsPerUser = 2;
    options.maxRoomsPerAddress = 3;
    options.maxRoomPropsBytesPerAddress = 150;
    const auto lastCode = [](Client& c) { return c.peer.inbox.back().value("code", ""); };
    // Creates a room and steps out of it as an inactive member, so the room goes on counting while
    // the same client is free to create another. The reply is saved first because the leave adds
    // messages of its own.
    const auto park = [&](Client& c, const std::string& room, const json& props) {
        say(c,
            {{"t", "joinOrCreate"}, {"room", room}, {"options", {{"max", 4}, {"props", props}}}});
        const json reply = c.peer.inbox.back();
        say(c, {{"t", "leave"}, {"inactive", true}});
        return reply.value("t", "") == "joined" ? std::string("joined") : reply.value("code", "");
    };
    // The remotes differ only in the port and must still count as one address.
    Client& a = connect("10.0.0.1:1");
    Client& b = connect("10.0.0.1:2");
    EXPECT_EQ(park(a, "a1", json::object()), "joined");
    EXPECT_EQ(park(a, "a2", json::object()), "joined");
    // The address has two of its three rooms, but this user already has both of its own two.
    // Below, b is refused with only one room of its own, because the address then has three.
    EXPECT_EQ(park(a, "a3", json::object()), "roomLimit");  // per user
    EXPECT_EQ(park(b, "b1", json::object()), "joined");
    EXPECT_EQ(park(b, "b2", json::object()), "roomLimit");  // per address
    EXPECT_EQ(park(connect("10.0.0.2:1"), "c1", json::object()), "joined");

    Client& third = connect("10.0.0.1:3");
    // Three connections from this address are open, so the fourth is refused before any user is
    // made for it.
    EXPECT_EQ(connect("10.0.0.1:4").peer.last("error").value("code", ""), "addressBusy");
    say(third, {{"t", "leave"}, {"inactive", false}});
    lobby().disconnect(third.id, "gone");
    // Four new users a minute: three were made, and the refused connection made none.
    EXPECT_FALSE(connect("10.0.0.1:5").peer.closed);
    // Frees the connection place again, so that the next refusal can come only from the limit on
    // new users.
    lobby().disconnect(clients.back()->id, "gone");
    EXPECT_EQ(lastCode(connect("10.0.0.1:6")), "newUsersLimited");
    // At four new users a minute, 15 seconds give back one. The jump also exceeds the heartbeat
    // limit, so the tick drops the silent connections.
    now += 15;
    lobby().tick();
    Client& later = connect("10.0.0.1:7");
    EXPECT_FALSE(later.peer.closed);

    // Room bytes count against the address that created the room, whoever sets them.
    options.maxRoomsPerAddress = 10;
    lobby_.reset();
    clients.clear();
    const json big{{"k", {{"s", std::string(70, 'x')}}}};
    Client& d = connect("10.0.0.3:1");
    EXPECT_EQ(park(d, "d1", big), "joined");
    EXPECT_EQ(park(d, "d2", big), "joined");
    EXPECT_EQ(park(d, "d3", big), "roomLimit");
    Client& other = connect("10.0.0.4:1");
    say(other, {{"t", "join"}, {"room", "d1"}});
    // The two parked rooms hold 70 characters each. Twenty more make 160, over the 150 bytes
    // allowed to the address that created them, though the sender comes from another.
    say(other, {{"t", "setRoomProps"}, {"props", {{"k2", {{"s", std::string(20, 'y')}}}}}});
    EXPECT_EQ(lastCode(other), "propsLimit");
}

TEST_F(LobbyTest, OnlyTheMasterMayUseMasterOperations) {
    Client& a = joinRoom("r");
    Client& b = joinRoom("r");
    // Member 2 tries each operation in turn, including a kick of the master itself. The error
    // repeats the name of the refused operation, so a client can tell which request failed.
    for (const json& m :
         {json{{"t", "setMaster"}, {"actor", 2}}, json{{"t", "setRoomOpen"}, {"open", false}},
          json{{"t", "kick"}, {"actor", 1}}, json{{"t", "loadScene"}, {"scene", "Board"}}}) {
        SCOPED_TRACE(m.dump());
        std::size_t before = a.peer.inbox.size();
        say(b, m);
        EXPECT_EQ(b.peer.last("error").value("code", ""), "notMaster");
        EXPECT_EQ(b.peer.last("error").value("op", ""), m.value("t", ""));
        EXPECT_EQ(a.peer.inbox.size(), before);  // nothing reached the others
        EXPECT_FALSE(a.peer.closed);
    }
    // The master's own requests go through.
    say(a, {{"t", "kick"}, {"actor", 2}});
    EXPECT_TRUE(b.peer.closed);
    EXPECT_EQ(b.peer.last("error").value("code", ""), "kicked");
    // A kicked member is gone for good, so the others are told inactive is false; the default of
    // true makes a missing flag fail.
    EXPECT_FALSE(a.peer.last("memberLeft").value("inactive", true));
}

// The unlimited ttl rules out an expired place as the reason for the refusals: only the kick can
// have ended b's membership.
TEST_F(LobbyTest, AKickedUserStaysOutOfThatRoomEvenWithItsToken) {
    Client& a = joinRoom("r", {{"max", 4}, {"ttl", -1}});
    Client& b = joinRoom("r", {{"max", 4}, {"ttl", -1}});
    const std::string token = b.peer.last("welcome").value("token", "");
    say(a, {{"t", "kick"}, {"actor", b.actor}});
    ASSERT_TRUE(b.peer.closed);
    // The first rejoin meets an open room. The room is closed at the end of that pass, so the
    // remaining attempts, with rejoin once more as the last, meet a closed one.
    for (const char* op : {"rejoin", "join", "joinOrCreate", "rejoin"}) {
        SCOPED_TRACE(op);
        Client& again = *clients.emplace_back(std::make_unique<Client>());
        again.id = lobby().connect(again.peer, "test");
        say(again, {{"t", "hello"},
                    {"v", net::protocol::kVersion},
                    {"app", "a"},
                    {"version", "1"},
                    {"user", b.user},
                    {"token", token}});
        // The user name and token still work for the connection itself; the kick bars the user
        // from one room, not from the server.
        ASSERT_FALSE(again.peer.last("welcome").is_null());
        say(again, {{"t", op}, {"room", "r"}, {"options", {{"max", 4}}}});
        EXPECT_TRUE(again.peer.last("joined").is_null());
        // Closing the room to others keeps the kicked user out just the same.
        say(a, {{"t", "setRoomOpen"}, {"open", false}});
    }
    Client& stranger = connect();
    say(stranger, {{"t", "join"}, {"room", "r"}});
    // Someone who was never kicked is told that the room is closed.
    EXPECT_EQ(stranger.peer.last("error").value("code", ""), "closed");
}

TEST_F(LobbyTest, RandomJoinersFindOnlyOpenRoomsWithAPlaceAndTheirCurrentProperties) {
    const json gem50{{"Gem", {{"s", "50"}}}};
    Client& a = joinRoom("r", {{"max", 2}, {"props", gem50}});
    // Each call uses a new connection, which stays in the room if it matched. "noMatch" here
    // stands for no "joined" message at all.
    const auto joinRandom = [&](const json& props) {
        Client& c = connect();
        say(c, {{"t", "joinRandom"}, {"props", props}});
        return c.peer.last("joined").is_null() ? std::string("noMatch")
                                               : c.peer.last("joined")["room"].value("name", "");
    };
    say(a, {{"t", "setRoomOpen"}, {"open", false}});
    EXPECT_EQ(joinRandom(gem50), "noMatch");
    say(a, {{"t", "setRoomOpen"}, {"open", true}});
    say(a, {{"t", "setRoomProps"}, {"props", {{"Gem", {{"s", "500"}}}}}});
    // The room was created with Gem 50 and now holds 500, so matching must follow the update and
    // not the values from creation.
    EXPECT_EQ(joinRandom(gem50), "noMatch");
    EXPECT_EQ(joinRandom({{"Gem", {{"s", "500"}}}}), "r");
    // The last client connected is the one that just joined at random, now holding the second of
    // two places.
    Client& second = *clients.back();
    EXPECT_EQ(joinRandom(json::object()), "noMatch");  // the room is full now
    say(second, {{"t", "leave"}, {"inactive", false}});
    EXPECT_EQ(joinRandom(json::object()), "r");
}

TEST_F(LobbyTest, BadInputClosesTheConnectionWithAnError) {
    struct Case {
        std::string text;
        std::string code;
    };
    // The second text is valid JSON without the fields an rpc needs. The third is one byte over
    // the size limit and must be reported as too large, although blanks alone would not parse
    // either.
    for (const auto& c : {Case{"not json", "malformed"}, Case{R"({"t":"rpc"})", "malformed"},
                          Case{std::string(options.maxMessageBytes + 1, ' '), "tooLarge"}}) {
        SCOPED_TRACE(c.code);
        Client& a = connect();
        lobby().receive(a.id, c.text);
        EXPECT_TRUE(a.peer.closed);
        EXPECT_EQ(a.peer.last("error").value("code", ""), c.code);
    }
    // This client skips the hello that connect() would send, so a well-formed request is refused
    // for coming too early.
    Client& early = clients.emplace_back(std::make_unique<Client>()).operator*();
    early.id = lobby().connect(early.peer, "test");
    lobby().receive(early.id, R"({"t":"joinLobby"})");
    EXPECT_EQ(early.peer.last("error").value("code", ""), "notWelcome");
    // Every connection of this test ended in an error, and the lobby must have let go of all of
    // them.
    EXPECT_EQ(lobby().connectionCount(), 0u);
}

TEST_F(LobbyTest, CallPolicyRefusesForgedCallsToTheSenderAlone) {
    // For application "a", only the master may call Next or set State. Kick must carry the
    // sender's own actor as argument 0, and Roll is open only to the member whose actor the room
    // property Turn holds.
    options.callPolicy = CallPolicy::parse(R"({"apps":{"a":{
        "masterOnlyCalls":["Next"], "masterOnlyRoomProps":["State"],
        "ownMemberCalls":{"Kick":0}, "currentMemberCalls":["Roll"], "currentMemberProp":"Turn"}}})");
    Client& a = joinRoom("r");  // master
    Client& b = joinRoom("r");
    Client& c = joinRoom("r");
    // Turn names c, actor 3, so both a and b are out of turn in the cases below.
    const json turnToC{{"t", "setRoomProps"}, {"props", {{"Turn", {{"i", c.actor}}}}}};
    say(a, turnToC);
    auto rpc = [](const std::string& name, json args) {
        return json{{"t", "rpc"}, {"name", name}, {"args", args}, {"target", "all"}};
    };
    struct Case {
        Client* sender;
        json message;
        std::string refused;  // empty: relayed
    };
    // An own-member call is refused for another's actor, for no argument, and for the right number
    // 2 sent as a 64-bit value. Roll is refused to the master as well: being master does not
    // replace having the turn.
    const std::vector<Case> cases = {
        {&b, rpc("Next", json::array()), "notMaster"},
        {&a, rpc("Next", json::array()), ""},
        {&b, {{"t", "setRoomProps"}, {"props", {{"State", {{"s", "x"}}}}}}, "notMaster"},
        {&b, {{"t", "setRoomProps"}, {"props", {{"Other", {{"s", "x"}}}}}}, ""},
        {&b, rpc("Kick", json::array({{{"i", c.actor}}})), "notOwnMember"},
        {&b, rpc("Kick", json::array({{{"l", 2}}})), "notOwnMember"},
        {&b, rpc("Kick", json::array()), "notOwnMember"},
        {&b, rpc("Kick", json::array({{{"i", b.actor}}})), ""},
        {&b, rpc("Roll", json::array({{{"i", 6}}})), "notCurrentMember"},
        {&a, rpc("Roll", json::array({{{"i", 6}}})), "notCurrentMember"},
        {&c, rpc("Roll", json::array({{{"i", 6}}})), ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message.dump());
        // A member other than the sender, whose inbox shows whether the message was relayed.
        Client& other = k.sender == &a ? b : a;
        const std::size_t before = other.peer.inbox.size();
        // Errors accumulate over the cases, so an accepted message is one that leaves this count
        // unchanged.
        const int errors = k.sender->peer.count("error");
        say(*k.sender, k.message);
        if (k.refused.empty()) {
            EXPECT_EQ(k.sender->peer.count("error"), errors);
            EXPECT_GT(other.peer.inbox.size(), before);
        } else {
            EXPECT_EQ(k.sender->peer.last("error").value("code", ""), k.refused);
            EXPECT_EQ(other.peer.inbox.size(), before);
        }
        EXPECT_FALSE(k.sender->peer.closed);
    }
    // Another application's calls are held to the protocol only.
    options.callPolicy = CallPolicy::parse(R"({"apps":{"other":{"masterOnlyCalls":["Next"]}}})");
    lobby_.reset();
    clients.clear();
    joinRoom("r");
    Client& d = joinRoom("r");
    say(d, rpc("Next", json::array()));
    EXPECT_EQ(d.peer.count("error"), 0);
}

TEST_F(LobbyTest, ClusterSeesEveryChangeOfARoomsLobbyEntry) {
    FakeDirectory directory;
    // Must come before the first joinRoom, which builds the lobby with whatever cluster is set
    // then.
    cluster = &directory;
    Client& a = joinRoom("r", {{"max", 2},
                               {"props", {{"Gem", {{"s", "50"}}}, {"Chat", {{"b", true}}}}},
                               {"lobby", {"Gem"}}});
    const json& entry = directory.published[kApp + "r"];
    EXPECT_EQ(entry.value("free", -1), 1);
    EXPECT_EQ(entry["lobby"], json({{"Gem", {{"s", "50"}}}}));  // lobby keys only

    Client& b = joinRoom("r");
    // The second member takes the last of two places, and the leave below gives it back; each
    // change must reach the cluster entry at once.
    EXPECT_EQ(directory.published[kApp + "r"].value("free", -1), 0);
    EXPECT_EQ(directory.published[kApp + "r"].value("members", 0), 2);
    say(b, {{"t", "leave"}, {"inactive", false}});
    EXPECT_EQ(directory.published[kApp + "r"].value("free", -1), 1);
    say(a, {{"t", "setRoomOpen"}, {"open", false}});
    EXPECT_FALSE(directory.published[kApp + "r"].value("open", true));
    say(a, {{"t", "setRoomProps"}, {"props", {{"Gem", {{"s", "100"}}}}}});
    EXPECT_EQ(directory.published[kApp + "r"]["lobby"]["Gem"], json({{"s", "100"}}));
    int updates = directory.updates;
    say(a, {{"t", "setRoomProps"}, {"props", {{"Chat", {{"b", false}}}}}});
    EXPECT_EQ(directory.updates, updates);  // not lobby-visible
    say(a, {{"t", "leave"}, {"inactive", false}});
    // The last member leaving for good removes the room, and its cluster entry has to go with it.
    EXPECT_TRUE(directory.published.empty());
}

TEST_F(LobbyTest, JoinsOfRoomsOnOtherNodesAreRedirectedOrRefusedWithoutTheCluster) {
    FakeDirectory directory;
    cluster = &directory;
    directory.elsewhere[kApp + "far"] = {"n2", "10.0.0.2", 7000};
    // A remote room for four with two places free. Only a random join that accepts this size may
    // be sent to it.
    json entry{{"max", 4}, {"free", 2}, {"open", true}, {"lobby", json::object()}, {"since", 1}};
    directory.open.push_back({{"n3", "10.0.0.3", 7001}, kApp + "other", entry});
    Client& home = joinRoom("home", {{"max", 3}});  // no local match for four players
    Client& c = connect();

    struct Case {
        json request;
        std::string host;  // empty: not redirected
        std::string code;
    };
    for (const auto& k : {
             Case{{{"t", "join"}, {"room", "far"}}, "10.0.0.2", ""},
             Case{{{"t", "rejoin"}, {"room", "far"}}, "10.0.0.2", ""},
             Case{{{"t", "joinOrCreate"}, {"room", "far"}, {"options", {{"max", 4}}}},
                  "10.0.0.2",
                  ""},
             Case{{{"t", "join"}, {"room", "nowhere"}}, "", "notFound"},
             Case{{{"t", "joinRandom"}, {"max", 4}}, "10.0.0.3", ""},
             Case{{{"t", "joinRandom"}, {"max", 2}}, "", "noMatch"},
             // Sent on by another node: this one answers with what it holds itself.
             Case{{{"t", "joinRandom"}, {"max", 4}, {"redirected", true}}, "", "noMatch"},
         }) {
        SCOPED_TRACE(k.request.dump());
        // Without this, last() could find the redirect or error of an earlier case.
        c.peer.inbox.clear();
        say(c, k.request);
        json redirect = c.peer.last("redirect");
        EXPECT_EQ(redirect.is_null() ? "" : redirect.value("host", ""), k.host);
        if (!k.host.empty()) {
            ASSERT_FALSE(redirect.is_null());
            // The redirect names the operation it answers, so the client knows what to repeat at
            // the other node.
            EXPECT_EQ(redirect.value("op", ""), k.request.value("t", ""));
        }
        EXPECT_EQ(c.peer.last("error").is_null() ? "" : c.peer.last("error").value("code", ""),
                  k.code);
    }

    // Without the cluster: what needs it is refused, the node's own rooms keep working.
    directory.reachable = false;
    // Each request needs an answer from the cluster: who holds "far", which other rooms are open,
    // and whether the name "new" is free. None may be guessed at, so "new" is not created locally.
    for (const json& request :
         {json{{"t", "join"}, {"room", "far"}}, json{{"t", "joinRandom"}, {"max", 2}},
          json{{"t", "joinOrCreate"}, {"room", "new"}, {"options", {{"max", 4}}}}}) {
        SCOPED_TRACE(request.dump());
        say(c, request);
        EXPECT_EQ(c.peer.last("error").value("code", ""), "clusterUnavailable");
    }
    say(c, {{"t", "join"}, {"room", "home"}});
    EXPECT_EQ(c.peer.last("joined").value("actor", 0), 2);
    EXPECT_EQ(home.peer.count("memberJoined"), 1);
    // A connected client goes on working, but a new user cannot be recorded in the cluster, so the
    // newcomer is turned away.
    Client& newcomer = connect();
    EXPECT_TRUE(newcomer.peer.closed);
    EXPECT_EQ(newcomer.peer.last("error").value("code", ""), "unavailable");
}

// The nodes share only the directory. The second lobby has never seen this user and can judge the
// token only by the hash stored there.
TEST_F(LobbyTest, UserCreatedOnOneNodeConnectsToAnother) {
    FakeDirectory directory;
    cluster = &directory;
    Client& a = connect();
    std::string token = a.peer.last("welcome").value("token", "");
    ASSERT_EQ(directory.users.count(a.user), 1u);

    // Another node: its own lobby, the same cluster.
    Lobby other(
        options, [this] { return now; }, &directory);
    // The right token must be welcomed; the same token with one character added must be refused
    // with "auth".
    for (const auto& [given, code] :
         {std::pair<std::string, std::string>{token, ""}, {token + "0", "auth"}}) {
        FakePeer peer;
        auto id = other.connect(peer, "test");
        other.receive(id, json{{"t", "hello"},
                               {"v", net::protocol::kVersion},
                               {"app", "a"},
                               {"version", "1"},
                               {"user", a.user},
                               {"token", given}}
                              .dump());
        EXPECT_EQ(peer.last("welcome").is_null(), !code.empty());
        if (!code.empty()) {
            EXPECT_EQ(peer.last("error").value("code", ""), code);
        }
    }
}

}  // namespace
}  // namespace ludo::server
