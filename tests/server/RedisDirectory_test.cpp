// The cluster directory against a real Redis: two nodes sharing rooms and users, a node
// that stops refreshing, and an outage with an emptied Redis afterwards.
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>

#include <chrono>
#include <thread>

#include "server/rooms/RedisDirectory.h"
#include "tests/support/RedisProcess.h"

namespace ludo::server {
namespace {

using nlohmann::json;

const std::string kRoom = std::string("app\x1f") + "1\x1froom";
const std::string kPrefix = std::string("app\x1f") + "1\x1f";

json entry(int free, bool open = true) {
    return {{"max", 4}, {"free", free}, {"open", open}, {"lobby", json::object()}, {"since", 1}};
}

class RedisDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!redis.available()) GTEST_SKIP() << redis.why();
    }
    std::unique_ptr<RedisDirectory> node(const std::string& host, double ttl = 3) {
        // A generous time-out: a loaded test machine must not read as a Redis outage.
        auto d = std::make_unique<RedisDirectory>(
            RedisDirectory::Settings{redis.address(), ttl, kTimeoutSeconds});
        d->start(host, 5000, now);
        return d;
    }
    // Whether Redis still holds the key, asked directly.
    bool exists(const std::string& key) {
        redisContext* c = redisConnectUnix(redis.address().substr(5).c_str());
        auto* reply =
            static_cast<redisReply*>(redisCommand(c, "EXISTS %b", key.data(), key.size()));
        bool found = reply && reply->type == REDIS_REPLY_INTEGER && reply->integer == 1;
        freeReplyObject(reply);
        redisFree(c);
        return found;
    }
    static std::string ownerHost(const Reached<std::optional<NodeAddress>>& r) {
        EXPECT_TRUE(r.reached);
        return r.value ? r.value->host : "";
    }

    static constexpr double kTimeoutSeconds = 5;
    testing::RedisProcess redis;
    double now = 100;
};

TEST_F(RedisDirectoryTest, NodesShareUsersAndFindEachOthersRooms) {
    auto a = node("host-a");
    auto b = node("host-b");

    EXPECT_TRUE(a->addUser("USER2345", "aa").value);
    Reached<bool> taken = b->addUser("USER2345", "bb");
    EXPECT_TRUE(taken.reached);
    EXPECT_FALSE(taken.value);
    EXPECT_EQ(b->userTokenHash("USER2345").value, "aa");
    EXPECT_EQ(b->userTokenHash("NOBODY22").value, "");

    EXPECT_EQ(ownerHost(a->claimRoom(kRoom, entry(3))), "");  // taken by a
    EXPECT_EQ(ownerHost(b->claimRoom(kRoom, entry(3))), "host-a");
    EXPECT_EQ(ownerHost(b->findRoom(kRoom)), "host-a");
    EXPECT_EQ(ownerHost(a->findRoom(kRoom)), "");  // a node never points to itself

    auto rooms = b->otherRooms(kPrefix);
    ASSERT_EQ(rooms.value.size(), 1u);
    EXPECT_EQ(rooms.value[0].key, kRoom);
    EXPECT_EQ(rooms.value[0].node.host, "host-a");
    EXPECT_EQ(rooms.value[0].node.port, 5000);
    EXPECT_TRUE(a->otherRooms(kPrefix).value.empty());
    EXPECT_TRUE(b->otherRooms("other\x1f").value.empty());

    // Full or closed: still held, no longer offered to random matching.
    for (json changed : {entry(0), entry(2, false)}) {
        a->updateRoom(kRoom, changed);
        a->tick(now);
        EXPECT_TRUE(b->otherRooms(kPrefix).value.empty());
        EXPECT_EQ(ownerHost(b->findRoom(kRoom)), "host-a");
    }
    a->removeRoom(kRoom);
    a->tick(now);
    EXPECT_EQ(ownerHost(b->findRoom(kRoom)), "");
    EXPECT_EQ(ownerHost(b->claimRoom(kRoom, entry(3))), "");
    EXPECT_EQ(ownerHost(a->findRoom(kRoom)), "host-b");
}

TEST_F(RedisDirectoryTest, NodeThatStopsRefreshingIsForgottenAndAStoppedOneAtOnce) {
    // Redis expires entries in real time: a TTL long enough that the steps before the
    // silence always fit in it, even under the sanitizers on a busy machine.
    auto a = node("host-a", 1);
    auto b = node("host-b", 1);
    auto c = node("host-c", 1);
    a->claimRoom(kRoom, entry(3));
    c->claimRoom(kRoom + "2", entry(3));
    EXPECT_EQ(b->otherRooms(kPrefix).value.size(), 2u);

    c->stop();
    EXPECT_EQ(ownerHost(b->findRoom(kRoom + "2")), "");

    // a falls silent; b keeps refreshing.
    for (int i = 0; i < 15; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        now += 0.1;
        b->tick(now);
    }
    EXPECT_EQ(ownerHost(b->findRoom(kRoom)), "");
    EXPECT_TRUE(b->otherRooms(kPrefix).value.empty());
    EXPECT_EQ(ownerHost(b->claimRoom(kRoom, entry(3))), "");
    // Nothing of the silent node is left behind, not even its first room's hashes.
    for (const char* kind : {"node", "rooms", "open"})
        EXPECT_FALSE(exists(std::string("ludo:") + kind + ":" + a->nodeId())) << kind;
}

TEST_F(RedisDirectoryTest, OutageRefusesLookupsAndRecoveryRewritesTheNodesRooms) {
    auto a = node("host-a");
    a->claimRoom(kRoom, entry(3));
    a->updateRoom(kRoom, entry(2));

    redis.stop();
    EXPECT_FALSE(a->findRoom(kRoom).reached);
    EXPECT_FALSE(a->claimRoom(kRoom + "2", entry(3)).reached);
    EXPECT_FALSE(a->addUser("USER2345", "aa").reached);
    EXPECT_FALSE(a->reachable());
    a->tick(now += 5);  // still down: stays unreachable, does not block
    EXPECT_FALSE(a->reachable());

    ASSERT_TRUE(redis.start());  // empty again
    a->tick(now += 5);
    EXPECT_TRUE(a->reachable());
    auto b = node("host-b");
    auto rooms = b->otherRooms(kPrefix);
    ASSERT_EQ(rooms.value.size(), 1u);
    EXPECT_EQ(rooms.value[0].entry.value("free", 0), 2);  // the latest entry, not the claim's
}

}  // namespace
}  // namespace ludo::server
