// Rooms nodes sharing one Redis: clients connected to different nodes meet in one room,
// whichever node holds it, and see a clean loss when that node dies.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/platform/net/NetTestKit.h"
#include "tests/support/RedisProcess.h"
#include "tests/support/ServerProcess.h"

namespace ludo::test {
namespace {

using ludo::testing::RedisProcess;
using ludo::testing::ServerProcess;
using net::RpcTarget;
using ::testing::PrintToString;

class ClusterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!redis.available()) GTEST_SKIP() << redis.why();
    }
    void startNodes(int count) {
        for (int i = 0; i < count; ++i)
            nodes.push_back(std::make_unique<ServerProcess>(
                std::vector<std::string>{"--redis", redis.address(), "--node-ttl", "1"}));
    }
    Device& online(int node) {
        devices.push_back(std::make_unique<Device>(nodes.at(node)->port()));
        Device& d = *devices.back();
        d.net.connectUsingSettings();
        EXPECT_TRUE(waitEvent(d, "connected"));
        d.recorder.events.clear();
        return d;
    }
    void expectJoined(Device& d, const std::string& room) {
        ASSERT_TRUE(waitEvent(d, "joined")) << PrintToString(d.recorder.events);
        EXPECT_EQ(d.net.roomName(), room);
        d.recorder.events.clear();
    }
    // Every other member hears the sender's call.
    void exchange(Device& from, const std::string& name, const std::vector<Device*>& members) {
        ASSERT_TRUE(from.net.rpc(name, RpcTarget::Others, {}));
        for (Device* d : members) {
            if (d != &from) {
                EXPECT_TRUE(waitEvent(*d, "rpc:" + name));
            }
        }
    }
    // The id a node registered under, from its log.
    std::string nodeId(int node) {
        for (const auto& line : nodes.at(node)->output()) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == "clusterJoined")
                return j.value("node", "");
        }
        return "";
    }
    std::vector<Device*> all() {
        std::vector<Device*> out;
        for (auto& d : devices) out.push_back(d.get());
        return out;
    }

    RedisProcess redis;
    std::vector<std::unique_ptr<ServerProcess>> nodes;
    std::vector<std::unique_ptr<Device>> devices;
};

TEST_F(ClusterTest, ClientsOnThreeNodesMeetInOneRandomAndOneFriendRoomAndSeeTheirNodeDie) {
    startNodes(3);
    Device& a = online(0);
    Device& b = online(1);
    Device& c = online(2);
    Device& d = online(1);

    // Random matching: nothing open yet anywhere, so the first creates; the others, on other
    // nodes, are matched into it.
    a.net.joinRandomRoom({}, 4);
    ASSERT_TRUE(waitEvent(a, "randomFailed:noMatch"));
    net::RoomOptions options;
    options.maxPlayers = 4;
    a.net.joinOrCreateRoom("RANDOM1", options, {});
    expectJoined(a, "RANDOM1");
    for (Device* other : {&b, &c, &d}) {
        other->net.joinRandomRoom({}, 4);
        expectJoined(*other, "RANDOM1");
    }
    ASSERT_TRUE(pumpUntil(all(), [&] { return a.net.roomMemberCount() == 4; }));
    exchange(c, "fromC", {&a, &b, &c, &d});
    EXPECT_TRUE(nodes[0]->logContains("\"event\":\"hello\""));
    for (auto& device : devices) {
        device->net.leaveRoom(false);
        ASSERT_TRUE(waitEvent(*device, "leftRoom"));
        device->recorder.events.clear();
    }

    // Sent to the first node for the random room, everyone stays connected there; a friend
    // room is created where its creator is, and found by name from a fresh client anywhere.
    c.net.joinOrCreateRoom("FRIEND7", options, {});
    expectJoined(c, "FRIEND7");
    Device& e = online(2);
    e.net.joinRoom("FRIEND7", {});
    expectJoined(e, "FRIEND7");
    for (Device* other : {&a, &b}) {
        other->net.joinRoom("FRIEND7", {});
        expectJoined(*other, "FRIEND7");
    }
    exchange(a, "fromA", {&a, &b, &c, &e});
    exchange(e, "fromE", {&a, &b, &c, &e});

    // The node holding the room dies: every member loses its connection as with any network
    // loss, and after the node's time-to-live nothing of it is listed.
    nodes[0]->stop(SIGKILL);
    for (Device* member : {&a, &b, &c, &e}) {
        EXPECT_TRUE(waitEvent(*member, disconnectedBy(net::DisconnectCause::ServerClosed)))
            << PrintToString(member->recorder.events);
        EXPECT_FALSE(member->net.inRoom());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Device& late = online(1);
    late.net.joinRoom("FRIEND7", {});
    EXPECT_TRUE(waitEvent(late, "joinFailed:notFound"));
    late.net.joinRandomRoom({}, 4);
    EXPECT_TRUE(waitEvent(late, "randomFailed:noMatch"));
}

TEST_F(ClusterTest, RedisOutageKeepsLocalRoomsRunningAndRefusesCrossNodeJoinsUntilItReturns) {
    startNodes(2);
    Device& a = online(0);
    Device& b = online(0);
    net::RoomOptions options;
    options.maxPlayers = 4;
    a.net.joinOrCreateRoom("HOME", options, {});
    expectJoined(a, "HOME");
    b.net.joinRoom("HOME", {});
    expectJoined(b, "HOME");

    Device& far = online(1);

    redis.stop();
    exchange(a, "stillHere", {&a, &b});
    far.net.joinRoom("HOME", {});
    EXPECT_TRUE(waitEvent(far, "joinFailed:clusterUnavailable"));
    far.recorder.events.clear();
    far.net.joinOrCreateRoom("ELSEWHERE", options, {});
    EXPECT_TRUE(waitEvent(far, "joinFailed:clusterUnavailable"));
    far.recorder.events.clear();

    // Back, but empty: the nodes register again and list their rooms and users anew.
    ASSERT_TRUE(redis.start());
    ASSERT_TRUE(nodes[0]->waitForLog({"clusterRecovered"}, 3));
    ASSERT_TRUE(nodes[1]->waitForLog({"clusterRecovered"}, 3));
    far.net.joinRoom("HOME", {});
    expectJoined(far, "HOME");
    EXPECT_TRUE(pumpUntil(all(), [&] { return a.net.roomMemberCount() == 3; }));
}

TEST_F(ClusterTest, ClientFollowsOneRedirectOnly) {
    startNodes(2);
    // A damaged directory: each node believes the other holds the room.
    for (int node : {0, 1}) {
        std::string command =
            "redis-cli -s " + redis.address().substr(5) +
            " EVAL \"redis.call('HSET', KEYS[1], ARGV[1], 1)\" 1 ludo:rooms:" + nodeId(node) +
            " \"$(printf 'ludo-test\\037%s\\037%s' 1 LOOP)\" > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    Device& a = online(0);
    a.net.joinRoom("LOOP", {});
    EXPECT_TRUE(waitEvent(a, "joinFailed:redirectFailed")) << PrintToString(a.recorder.events);
    EXPECT_TRUE(a.net.isConnectedAndReady());
}

}  // namespace
}  // namespace ludo::test
