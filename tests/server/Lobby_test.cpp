// The lobby's rules in virtual time: time-outs, time-to-live, limits, reservations, roles.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "platform/net/protocol/Protocol.h"
#include "server/rooms/Lobby.h"

namespace ludo::server {
namespace {

using nlohmann::json;

struct FakePeer : Peer {
    std::vector<json> inbox;
    bool closed = false;
    void send(std::shared_ptr<const std::string> frame) override {
        inbox.push_back(json::parse(*frame));
    }
    void close() override { closed = true; }
    // The last message of kind t, or null.
    json last(const std::string& t) const {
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
    bool reachable = true;
    std::map<std::string, std::string> users;  // token hash by user
    std::map<std::string, json> published;     // this node's entries by room key
    std::map<std::string, NodeAddress> elsewhere;
    std::vector<RemoteRoom> open;  // other nodes' joinable rooms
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
        return answer(reachable && users.emplace(user, hash).second);
    }
    Reached<std::string> userTokenHash(const std::string& user) override {
        return answer(users.count(user) ? users[user] : std::string());
    }
    Reached<std::optional<NodeAddress>> claimRoom(const std::string& key,
                                                  const json& entry) override {
        auto owner = holder(key);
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

const std::string kApp = std::string("a\x1f") + "1\x1f";  // application "a", game version "1"

class LobbyTest : public ::testing::Test {
protected:
    struct Client {
        FakePeer peer;
        Lobby::ConnId id = 0;
        std::string user;
        int actor = 0;
    };

    void SetUp() override {
        options.heartbeatTimeoutSeconds = 5;
        options.emptyRoomTtlSeconds = 30;
        options.rateLimitPerSecond = 10;
        options.rateBurst = 20;
        options.maxRoomProps = 4;
        options.maxRoomPropsBytes = 100;
    }
    Lobby& lobby() {
        if (!lobby_)
            lobby_ = std::make_unique<Lobby>(
                options, [this] { return now; }, cluster);
        return *lobby_;
    }
    Client& connect() {
        clients.push_back(std::make_unique<Client>());
        Client& c = *clients.back();
        c.id = lobby().connect(c.peer, "test");
        say(c, {{"t", "hello"}, {"v", net::protocol::kVersion}, {"app", "a"}, {"version", "1"}});
        json welcome = c.peer.last("welcome");
        c.user = welcome.is_null() ? "" : welcome.value("user", "");
        return c;
    }
    void say(Client& c, const json& m) { lobby().receive(c.id, m.dump()); }
    Client& joinRoom(const std::string& room, json options = {{"max", 4}},
                     json expected = json::array()) {
        Client& c = connect();
        say(c,
            {{"t", "joinOrCreate"}, {"room", room}, {"options", options}, {"expected", expected}});
        c.actor = c.peer.last("joined").value("actor", 0);
        return c;
    }
    void advance(double seconds) {
        // Everyone but the silent ones keeps pinging, as real clients do.
        for (double t = 0; t < seconds; t += 0.5) {
            now += 0.5;
            for (auto& c : clients)
                if (!silent.count(c.get()) && !c->peer.closed) say(*c, {{"t", "ping"}});
            lobby().tick();
        }
    }

    RoomsOptions options;
    ClusterDirectory* cluster = nullptr;
    double now = 1000;
    std::unique_ptr<Lobby> lobby_;
    std::vector<std::unique_ptr<Client>> clients;
    std::set<Client*> silent;
};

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
    EXPECT_TRUE(left.value("inactive", false));
    EXPECT_EQ(b.peer.last("master").value("actor", 0), 2);
}

TEST_F(LobbyTest, DroppedMemberKeepsItsPlaceForItsTimeToLive) {
    struct Case {
        std::int64_t ttlMs;
        double after;
        bool stillThere;
    };
    for (Case c :
         {Case{-1, 3600, true}, Case{0, 0.5, false}, Case{4000, 3, true}, Case{4000, 5, false}}) {
        SCOPED_TRACE(c.ttlMs);
        clients.clear();
        lobby_.reset();
        Client& a = joinRoom("r", {{"max", 4}, {"ttl", c.ttlMs}});
        Client& b = joinRoom("r", {{"max", 4}, {"ttl", c.ttlMs}});
        lobby().disconnect(a.id, "network");
        advance(c.after);
        bool gone = false;
        for (const auto& m : b.peer.inbox)
            gone = gone || (m.value("t", "") == "memberLeft" && !m.value("inactive", true));
        EXPECT_EQ(!gone, c.stillThere);
    }
}

TEST_F(LobbyTest, RoomOfInactiveMembersIsRemovedAfterEmptyRoomTime) {
    Client& a = joinRoom("r");
    lobby().disconnect(a.id, "network");
    advance(29);
    EXPECT_EQ(lobby().roomCount(), 1u);
    advance(2);
    EXPECT_EQ(lobby().roomCount(), 0u);
}

TEST_F(LobbyTest, LeavingForGoodEmptiesTheRoomAtOnce) {
    Client& a = joinRoom("r");
    say(a, {{"t", "leave"}, {"inactive", false}});
    EXPECT_EQ(lobby().roomCount(), 0u);
    EXPECT_FALSE(a.peer.last("left").value("inactive", true));
}

TEST_F(LobbyTest, RateLimitAllowsTheBurstThenClosesAndRefillsOverTime) {
    Client& a = connect();
    for (int i = 0; i < 19; ++i) say(a, {{"t", "ping"}});  // hello used one token
    EXPECT_FALSE(a.peer.closed);
    now += 0.1;  // one token back
    say(a, {{"t", "ping"}});
    EXPECT_FALSE(a.peer.closed);
    say(a, {{"t", "ping"}});
    EXPECT_TRUE(a.peer.closed);
    EXPECT_EQ(a.peer.last("error").value("code", ""), "rateLimited");
}

TEST_F(LobbyTest, PropertyLimitsRefuseTheWholeUpdate) {
    Client& a = joinRoom("r");
    say(a, {{"t", "setRoomProps"}, {"props", {{"k1", {{"i", 1}}}, {"k2", {{"i", 2}}}}}});
    EXPECT_EQ(a.peer.count("roomProps"), 1);
    struct Case {
        const char* what;
        json props;
    };
    for (const auto& c :
         {Case{"count", {{"k3", {{"i", 3}}}, {"k4", {{"i", 4}}}, {"k5", {{"i", 5}}}}},
          Case{"size", {{"k3", {{"s", std::string(90, 'x')}}}}}}) {
        SCOPED_TRACE(c.what);
        say(a, {{"t", "setRoomProps"}, {"props", c.props}});
        EXPECT_EQ(a.peer.last("error").value("code", ""), "propsLimit");
        EXPECT_EQ(a.peer.count("roomProps"), 1);
        EXPECT_FALSE(a.peer.closed);
    }
    // The room still holds only the accepted properties.
    Client& b = joinRoom("r");
    EXPECT_EQ(b.peer.last("joined")["room"]["props"].size(), 2u);
}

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

TEST_F(LobbyTest, OnlyTheMasterMayUseMasterOperations) {
    Client& a = joinRoom("r");
    Client& b = joinRoom("r");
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
    EXPECT_TRUE(a.peer.last("memberLeft").value("inactive", false));
}

TEST_F(LobbyTest, BadInputClosesTheConnectionWithAnError) {
    struct Case {
        std::string text;
        std::string code;
    };
    for (const auto& c : {Case{"not json", "malformed"}, Case{R"({"t":"rpc"})", "malformed"},
                          Case{std::string(options.maxMessageBytes + 1, ' '), "tooLarge"}}) {
        SCOPED_TRACE(c.code);
        Client& a = connect();
        lobby().receive(a.id, c.text);
        EXPECT_TRUE(a.peer.closed);
        EXPECT_EQ(a.peer.last("error").value("code", ""), c.code);
    }
    Client& early = clients.emplace_back(std::make_unique<Client>()).operator*();
    early.id = lobby().connect(early.peer, "test");
    lobby().receive(early.id, R"({"t":"joinLobby"})");
    EXPECT_EQ(early.peer.last("error").value("code", ""), "notWelcome");
    EXPECT_EQ(lobby().connectionCount(), 0u);
}

TEST_F(LobbyTest, ClusterSeesEveryChangeOfARoomsLobbyEntry) {
    FakeDirectory directory;
    cluster = &directory;
    Client& a = joinRoom("r", {{"max", 2},
                               {"props", {{"Gem", {{"s", "50"}}}, {"Chat", {{"b", true}}}}},
                               {"lobby", {"Gem"}}});
    const json& entry = directory.published[kApp + "r"];
    EXPECT_EQ(entry.value("free", -1), 1);
    EXPECT_EQ(entry["lobby"], json({{"Gem", {{"s", "50"}}}}));  // lobby keys only

    Client& b = joinRoom("r");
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
    EXPECT_TRUE(directory.published.empty());
}

TEST_F(LobbyTest, JoinsOfRoomsOnOtherNodesAreRedirectedOrRefusedWithoutTheCluster) {
    FakeDirectory directory;
    cluster = &directory;
    directory.elsewhere[kApp + "far"] = {"n2", "10.0.0.2", 7000};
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
        c.peer.inbox.clear();
        say(c, k.request);
        json redirect = c.peer.last("redirect");
        EXPECT_EQ(redirect.is_null() ? "" : redirect.value("host", ""), k.host);
        if (!k.host.empty()) {
            ASSERT_FALSE(redirect.is_null());
            EXPECT_EQ(redirect.value("op", ""), k.request.value("t", ""));
        }
        EXPECT_EQ(c.peer.last("error").is_null() ? "" : c.peer.last("error").value("code", ""),
                  k.code);
    }

    // Without the cluster: what needs it is refused, the node's own rooms keep working.
    directory.reachable = false;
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
    Client& newcomer = connect();
    EXPECT_TRUE(newcomer.peer.closed);
    EXPECT_EQ(newcomer.peer.last("error").value("code", ""), "unavailable");
}

TEST_F(LobbyTest, UserCreatedOnOneNodeConnectsToAnother) {
    FakeDirectory directory;
    cluster = &directory;
    Client& a = connect();
    std::string token = a.peer.last("welcome").value("token", "");
    ASSERT_EQ(directory.users.count(a.user), 1u);

    // Another node: its own lobby, the same cluster.
    Lobby other(
        options, [this] { return now; }, &directory);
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
