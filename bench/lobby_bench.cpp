// Random matchmaking against many parked rooms: the cost of one joinRandom that finds
// nothing, and of one whose only fitting room was created last, at 100 to 100,000 rooms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/net/protocol/Protocol.h"
#include "server/rooms/Lobby.h"

namespace {

using ludo::server::Lobby;
using ludo::server::Peer;
using nlohmann::json;

// Counts the answers, so a run whose joins were refused for another reason shows as such.
struct CountingPeer : Peer {
    void send(std::shared_ptr<const std::string> frame) override {
        if (frame->find(R"("t":"joined")") != std::string::npos) ++joined;
        if (frame->find(R"("t":"error")") != std::string::npos) ++errors;
    }
    void close() override {}
    std::int64_t joined = 0;
    std::int64_t errors = 0;
};

// The lobby logs every room it creates; the setup's hundred thousand lines go nowhere.
class QuietStdout {
public:
    QuietStdout() : saved_(::dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
    }

private:
    int saved_;
};

struct ParkedRooms {
    explicit ParkedRooms(int rooms) : peers(static_cast<std::size_t>(rooms) + 1) {
        ludo::server::RoomsOptions options;
        options.rateLimitPerSecond = 1e12;
        options.rateBurst = 1e12;
        // Every parked room comes from the one address of this program.
        options.maxConnectionsPerAddress = static_cast<std::size_t>(rooms) + 1;
        options.newUsersPerAddressPerMinute = 1e12;
        options.maxRoomsPerAddress = static_cast<std::size_t>(rooms);
        options.maxRoomPropsBytesPerAddress = static_cast<std::size_t>(rooms) * 64;
        lobby = std::make_unique<Lobby>(options, [] { return 0.0; });
        for (int i = 0; i <= rooms; ++i) {
            auto id = lobby->connect(peers[static_cast<std::size_t>(i)], "bench");
            say(id, {{"t", "hello"},
                     {"v", ludo::net::protocol::kVersion},
                     {"app", "a"},
                     {"version", "1"}});
            if (i == rooms) {
                seeker = id;
                break;
            }
            // Every room but the last asks for 50 gems; the last for 500.
            json props{{"Gem", {{"s", i + 1 == rooms ? "500" : "50"}}}};
            say(id, {{"t", "joinOrCreate"},
                     {"room", "r" + std::to_string(i)},
                     {"options", {{"max", 4}, {"props", props}}}});
        }
        ready = lobby->roomCount() == static_cast<std::size_t>(rooms);
    }
    CountingPeer& seekerPeer() { return peers.back(); }
    void say(Lobby::ConnId id, const json& m) { lobby->receive(id, m.dump()); }

    std::vector<CountingPeer> peers;
    std::unique_ptr<Lobby> lobby;
    Lobby::ConnId seeker = 0;
    bool ready = false;
};

void BM_JoinRandomNoMatch(benchmark::State& state) {
    QuietStdout quiet;
    ParkedRooms parked(static_cast<int>(state.range(0)));
    if (!parked.ready) return state.SkipWithError("the rooms were not all created");
    const std::string ask = json{{"t", "joinRandom"}, {"props", {{"Gem", {{"s", "5"}}}}}}.dump();
    for (auto _ : state) parked.lobby->receive(parked.seeker, ask);
    if (parked.seekerPeer().errors != state.iterations())
        state.SkipWithError("a join was not answered with noMatch");
}
BENCHMARK(BM_JoinRandomNoMatch)->Arg(100)->Arg(100000);

void BM_JoinRandomLastRoomAndLeave(benchmark::State& state) {
    QuietStdout quiet;
    ParkedRooms parked(static_cast<int>(state.range(0)));
    if (!parked.ready) return state.SkipWithError("the rooms were not all created");
    const std::string ask = json{{"t", "joinRandom"}, {"props", {{"Gem", {{"s", "500"}}}}}}.dump();
    const std::string leave = json{{"t", "leave"}, {"inactive", false}}.dump();
    for (auto _ : state) {
        parked.lobby->receive(parked.seeker, ask);
        parked.lobby->receive(parked.seeker, leave);
    }
    if (parked.seekerPeer().joined != state.iterations())
        state.SkipWithError("a random join missed the room");
}
BENCHMARK(BM_JoinRandomLastRoomAndLeave)->Arg(100)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
