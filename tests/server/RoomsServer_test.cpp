// A real ludo-server over WebSocket: identities, versions, limits and the log it writes.
#include <gtest/gtest.h>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "platform/net/protocol/Protocol.h"
#include "tests/support/RawPeer.h"
#include "tests/support/ServerProcess.h"

namespace ludo::test {

using ludo::testing::ServerProcess;
namespace {

using nlohmann::json;

// The first hello carries no user, so the server creates one and returns its token. Later
// connections claim that user with the right token and with two wrong ones.
TEST(RoomsServer, UserKeepsItsIdentityOnlyWithItsTokenAndTheTokenIsNeverLogged) {
    ServerProcess server;
    json first;
    {
        // The scope ends this connection before the same user returns below.
        RawPeer a(server.port());
        first = a.hello();
    }
    std::string user = first.value("user", "");
    std::string token = first.value("token", "");
    EXPECT_EQ(user.size(), 8u);
    EXPECT_EQ(user.find_first_of("01IOL"), std::string::npos);
    EXPECT_GE(token.size(), 32u);

    RawPeer again(server.port());
    json welcome = again.hello(user, token);
    EXPECT_EQ(welcome.value("user", ""), user);
    EXPECT_FALSE(welcome.contains("token"));  // a token is handed out once

    std::string oneDigitOff = token;
    // Swapping the first character for 0 or 1 guarantees a different token of the same length, so
    // a check of length alone would not refuse it. The second wrong token, "x", differs in length
    // as well.
    oneDigitOff[0] = token[0] == '0' ? '1' : '0';
    for (const std::string& wrong : {oneDigitOff, std::string("x")}) {
        RawPeer thief(server.port());
        // Null means no welcome came before the close or the time-out; closedWithin then tells the
        // two apart.
        EXPECT_TRUE(thief.hello(user, wrong).is_null());
        EXPECT_TRUE(thief.closedWithin(2));
    }
    EXPECT_TRUE(server.waitForLog({"authFailed", user}));
    server.stop();  // every line is in
    EXPECT_FALSE(server.logContains(token));
}

// The second client differs from the first only in its version, and must find the room neither by
// matching nor by name.
TEST(RoomsServer, OtherVersionsNeverMeet) {
    ServerProcess server;
    RawPeer a(server.port());
    a.hello();
    a.send({{"t", "joinOrCreate"},
            {"room", "LUDO1"},
            {"options", {{"max", 2}, {"props", {{"Gem", {{"s", "50"}}}}}}}});
    ASSERT_FALSE(a.waitFor("joined").is_null());

    RawPeer b(server.port());
    b.hello("", "", "2");
    // The property and the size equal those of the open room, so noMatch can't come from a
    // differing filter.
    b.send({{"t", "joinRandom"}, {"props", {{"Gem", {{"s", "50"}}}}}, {"max", 2}});
    EXPECT_EQ(b.waitFor("error").value("code", ""), "noMatch");
    b.send({{"t", "join"}, {"room", "LUDO1"}});
    EXPECT_EQ(b.waitFor("error").value("code", ""), "notFound");

    // A client of the previous protocol is told why, then closed.
    RawPeer old(server.port());
    // Built by hand because hello() sends the current protocol number.
    old.send({{"t", "hello"},
              {"v", net::protocol::kVersion - 1},
              {"app", "ludo-test"},
              {"version", "1"}});
    json refused = old.waitFor("error");
    EXPECT_EQ(refused.value("code", ""), "version");
    EXPECT_NE(refused.value("message", "").find("update the game"), std::string::npos);
    EXPECT_TRUE(old.closedWithin(2));
}

// Three clients break three different limits, each on a connection of its own because every one of
// them ends closed.
TEST(RoomsServer, OversizedAndFloodingClientsAreAnsweredAndClosed) {
    ServerProcess server({"--rooms-rate-limit", "20", "--rooms-rate-burst", "10"});
    RawPeer big(server.port());
    big.hello();
    // The padding keeps the message valid JSON of a known kind, so only its size of just over 20
    // KiB can be the reason for the refusal.
    big.sendRaw(R"({"t":"ping","pad":")" + std::string(20 * 1024, 'x') + R"("})");
    EXPECT_EQ(big.waitFor("error").value("code", ""), "tooLarge");
    EXPECT_TRUE(big.closedWithin(2));

    RawPeer flood(server.port());
    flood.hello();
    // Fifty pings back to back are five times the burst of 10 set above. Replies to the first ones
    // may arrive before the error; waitFor drops them.
    for (int i = 0; i < 50; ++i) flood.send({{"t", "ping"}, {"id", i}});
    EXPECT_EQ(flood.waitFor("error").value("code", ""), "rateLimited");
    EXPECT_TRUE(flood.closedWithin(2));

    // Far beyond the limit the WebSocket layer itself cuts the connection.
    RawPeer huge(server.port());
    huge.hello();
    // Only the close is expected here, not an error message. The write may fail halfway when the
    // server hangs up, which sendRaw tolerates.
    huge.sendRaw(std::string(200 * 1024, ' '));
    EXPECT_TRUE(huge.closedWithin(2));

    // The server serves on.
    RawPeer fine(server.port());
    EXPECT_FALSE(fine.hello().is_null());
    // The quotes are part of the searched text, so the close must be logged with exactly the code
    // the client was told.
    EXPECT_TRUE(server.waitForLog({"\"closed\"", "\"tooLarge\""}));
    EXPECT_TRUE(server.waitForLog({"\"closed\"", "\"rateLimited\""}));
}

TEST(RoomsServer, FailedHandshakesAreLoggedAtMostOncePerSecond) {
    ServerProcess server;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
        boost::asio::io_context io;
        boost::asio::ip::tcp::socket socket(io);
        socket.connect({boost::asio::ip::make_address("127.0.0.1"), server.port()});
        // A plain HTTP request without the upgrade headers, so the WebSocket handshake can't
        // succeed.
        boost::asio::write(socket, boost::asio::buffer(std::string("GET / HTTP/1.1\r\n\r\n")));
        boost::system::error_code ec;
        char byte;
        // Blocks until the server has dealt with this connection, so the twenty failures happen
        // one after another. Either outcome is fine, hence the unused error.
        socket.read_some(boost::asio::buffer(&byte, 1), ec);  // the server answers or hangs up
    }
    EXPECT_TRUE(server.waitForLog({"handshakeFailed", "127.0.0.1"}));
    server.stop();
    // Measured after the stop, so the span covers every moment at which a line could have been
    // written.
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int lines = 0;
    for (const auto& line : server.output())
        lines += line.find("handshakeFailed") != std::string::npos;
    EXPECT_GE(lines, 1);
    // One line at the start and one more for each full second: a run of 0.4 s may log 1 line, one
    // of 2.3 s at most 3.
    EXPECT_LE(lines, 1 + static_cast<int>(seconds));
}

TEST(RoomsServer, MembersOnDifferentThreadsRelayInOrderAndStayInTheirRooms) {
    // Connections go to the threads in turn, so each room's four members sit on four threads.
    ServerProcess server({"--threads", "4", "--rooms-rate-burst", "100"});
    // Peer i belongs to room i % 2, so peers 0, 2, 4 and 6 share one room and 1, 3, 5 and 7 the
    // other. The burst of 100 must stay above what one peer sends: peer 0 sends a hello, a join,
    // 80 calls and a property change, 83 messages, before its kick.
    constexpr int kRooms = 2, kSeats = 4, kCalls = 80;
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (int i = 0; i < kRooms * kSeats; ++i) {
        peers.push_back(std::make_unique<RawPeer>(server.port()));
        peers.back()->hello();
    }
    std::vector<int> actors;
    // Joins go one at a time, each confirmed before the next, so peer 0 is the first member of its
    // room. The kick at the end relies on that.
    for (int i = 0; i < kRooms * kSeats; ++i) {
        peers[i]->send({{"t", "joinOrCreate"},
                        {"room", "T" + std::to_string(i % kRooms)},
                        {"options", {{"max", kSeats}}}});
        actors.push_back(peers[i]->waitFor("joined").value("actor", 0));
        ASSERT_GT(actors.back(), 0);
    }
    // Every member calls at once, each from a thread of its own.
    std::vector<std::thread> callers;
    // A RawPeer has no locking, so each one is used by a single thread until the join below. The
    // value sent encodes sender and position: call 7 of peer 5 is 5007. That works while kCalls
    // stays under 1000.
    for (int i = 0; i < kRooms * kSeats; ++i)
        callers.emplace_back([&, i] {
            for (int k = 0; k < kCalls; ++k)
                peers[i]->send({{"t", "rpc"},
                                {"name", "Step"},
                                {"target", "others"},
                                {"args", json::array({json{{"i", i * 1000 + k}}})}});
        });
    for (auto& caller : callers) caller.join();
    // Sent by peer 0 only, so the members of its room must see it, the sender included, and the
    // other room must not.
    peers[0]->send({{"t", "setRoomProps"}, {"props", {{"turn", {{"i", 3}}}}}});
    // Every member sees the calls of its room in one order: (sender, value) as they came.
    std::vector<std::vector<std::pair<int, int>>> seen(kRooms * kSeats);
    for (int i = 0; i < kRooms * kSeats; ++i) {
        SCOPED_TRACE(i);
        std::map<int, std::vector<int>> bySender;  // sender's member number -> its values
        bool sawProps = false;
        for (const auto& m : peers[i]->drain(0.5)) {
            if (m.value("t", "") == "rpc") {
                int value = m["args"][0].value("i", -1);
                // Undoes the encoding: 5007 / 1000 is 5, and 5 % 2 is room 1.
                EXPECT_EQ(value / 1000 % kRooms, i % kRooms) << "a call of another room";
                bySender[m.value("from", 0)].push_back(value % 1000);
                seen[i].emplace_back(m.value("from", 0), value);
            }
            sawProps = sawProps ||
                       (m.value("t", "") == "roomProps" && m["props"]["turn"].value("i", 0) == 3);
        }
        // Calls go to "others", so a member hears its three companions and never itself.
        ASSERT_EQ(bySender.size(), static_cast<std::size_t>(kSeats - 1));
        for (const auto& [from, values] : bySender) {
            EXPECT_NE(from, actors[i]);
            // Comparing with the full list 0 to 79 catches a lost, repeated or reordered call
            // alike.
            std::vector<int> inOrder(kCalls);
            for (int k = 0; k < kCalls; ++k) inOrder[k] = k;
            EXPECT_EQ(values, inOrder) << "from " << from;
        }
        EXPECT_EQ(sawProps, i % kRooms == 0);
    }
    // Visits each pair within a room once: the step of kRooms keeps j in the room of i.
    for (int i = 0; i < kRooms * kSeats; ++i)
        for (int j = i + kRooms; j < kRooms * kSeats; j += kRooms) {
            // Neither member receives its own calls, so those of both are left out before
            // comparing. For peers 0 and 2 that leaves the calls of 4 and 6, which must be
            // interleaved identically in both.
            auto common = [&](int who) {
                std::vector<std::pair<int, int>> calls;
                for (const auto& call : seen[who])
                    if (call.first != actors[i] && call.first != actors[j]) calls.push_back(call);
                return calls;
            };
            EXPECT_EQ(common(i), common(j)) << "members " << i << " and " << j;
        }
    // The master's kick reaches a member on another thread, and its room hears of it.
    peers[0]->send({{"t", "kick"}, {"actor", actors[2]}});
    EXPECT_EQ(peers[2]->waitFor("error").value("code", ""), "kicked");
    EXPECT_TRUE(peers[2]->closedWithin(2));
    EXPECT_EQ(peers[4]->waitFor("memberLeft").value("actor", 0), actors[2]);
}

TEST(RoomsServer, RefusedMasterRequestIsAnsweredAndLogged) {
    ServerProcess server;
    RawPeer a(server.port());
    RawPeer b(server.port());
    a.hello();
    std::string bUser = b.hello().value("user", "");
    // The order matters: a enters first and becomes master, which makes b's request below one to
    // refuse.
    for (RawPeer* p : {&a, &b}) {
        p->send({{"t", "joinOrCreate"}, {"room", "R"}, {"options", {{"max", 4}}}});
        ASSERT_FALSE(p->waitFor("joined").is_null());
    }
    b.send({{"t", "loadScene"}, {"scene", "GameOnline"}});
    json error = b.waitFor("error");
    EXPECT_EQ(error.value("code", ""), "notMaster");
    EXPECT_EQ(error.value("op", ""), "loadScene");
    EXPECT_TRUE(server.waitForLog({"refused", bUser, "loadScene"}));
    // A refused request must not have reached the room either, so everything a received is
    // searched for a scene message.
    for (const auto& m : a.drain()) EXPECT_NE(m.value("t", ""), "scene");

    // Outside a room every act is refused and logged alike.
    RawPeer outside(server.port());
    std::string outsideUser = outside.hello().value("user", "");
    for (const json& m : {json{{"t", "kick"}, {"actor", 1}}, json{{"t", "setMaster"}, {"actor", 1}},
                          json{{"t", "loadScene"}, {"scene", "GameOnline"}},
                          json{{"t", "setRoomProps"}, {"props", {{"k", {{"i", 1}}}}}}}) {
        // The message kind doubles as the operation name expected in the log line.
        const std::string op = m.value("t", "");
        SCOPED_TRACE(op);
        outside.send(m);
        // Waiting for the answer before the next request ties each error to its own operation.
        EXPECT_EQ(outside.waitFor("error").value("code", ""), "notInRoom");
        EXPECT_TRUE(server.waitForLog({"refused", outsideUser, op}));
    }
}

}  // namespace
}  // namespace ludo::test

namespace ludo::test {
namespace {

// Two servers run in turn on one data folder; the second must know the user the first created and
// still refuse a wrong token.
TEST(RoomsServer, UsersOutliveARestartAndTheServerStopsCleanly) {
    // The process id keeps test runs at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() /
               ("ludo-rooms-restart-" + std::to_string(::getpid()));
    std::string user, token;
    {
        ServerProcess server({}, dir);
        RawPeer a(server.port());
        json welcome = a.hello();
        user = welcome.value("user", "");
        token = welcome.value("token", "");
        a.send({{"t", "joinOrCreate"}, {"room", "R"}, {"options", {{"max", 2}}}});
        ASSERT_FALSE(a.waitFor("joined").is_null());
        // SIGTERM with a member connected: a clean exit, logged.
        int status = server.stop();
        // False if the signal itself killed the process, so this holds only when the server caught
        // SIGTERM and exited by itself.
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(server.logContains("\"stopped\""));
        EXPECT_FALSE(server.logContains(token));
    }
    {
        ServerProcess server({}, dir);
        RawPeer again(server.port());
        EXPECT_EQ(again.hello(user, token).value("user", ""), user);
        RawPeer thief(server.port());
        // Dropping the first character and adding one at the end keeps the length but shifts the
        // content.
        EXPECT_TRUE(thief.hello(user, token.substr(1) + "0").is_null());
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ludo::test
