// One online turn through a local ludo-server: the master publishes the match at the turn
// start, the current device throws and moves, and the other devices receive both. Reports
// the time from a throw (or move) being sent to the last other device holding it, p50 and
// p99, and the payload bytes every device exchanged per turn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "board/LDChessManager.h"
#include "data/LDGameLogicData.h"
#include "engine/GameObject.h"
#include "engine/MainThreadQueue.h"
#include "engine/Runtime.h"
#include "match/LDMatchSnapshot.h"
#include "match/LDPlayerManager.h"
#include "online/LDGameOnlineController.h"
#include "platform/net/NetworkClient.h"
#include "tests/support/ServerProcess.h"

namespace {

using namespace TARN::LUDO;
using Clock = std::chrono::steady_clock;
namespace net = ludo::net;

// Runs four clients of one room and the snapshot text they share from a single thread, so network
// callbacks are handled when pump() drains the device queues. The devices join one at a time, and
// the table text is built once, before timing starts. Each iteration then publishes the turn
// start, waits until all four devices hold it, and relays a throw and after it a move. Arrival is
// judged by the devices' running call counters, and each relayed call leaves one latency sample
// for the percentiles.
constexpr int kDevices = 4;

// A device of the room: its client and the remote calls it has received.
struct Device : net::NetworkListener {
    // Declared before the client, so it is destroyed after the client that was constructed with
    // it.
    eng::MainThreadQueue queue;
    std::unique_ptr<net::NetworkClient> client;
    // Counts remote calls whatever their name or arguments and is not reset between turns, so a
    // waiter compares it with a value read earlier.
    int received = 0;
    bool joined = false;
    // Holds the latest error only; a newer one overwrites it.
    std::string refusal;

    void onJoinedRoom() override { joined = true; }
    void onRpc(const std::string&, const std::vector<net::Value>&, const net::RpcInfo&) override {
        ++received;
    }
    void onError(const std::string& op, const std::string& code, const std::string&) override {
        refusal = op + ": " + code;
    }
};

// The snapshot a master publishes for a four-seat match with four tokens each.
std::string snapshot() {
    eng::Runtime runtime;
    LDGameLogicData data;
    data.TurnIndex = "PLAYER_1";
    data.Bettery = "50";
    // Emptied first so that the list ends up with exactly the 16 texts pushed below, whatever a
    // new LDGameLogicData starts with.
    data.ChessInfo.clear();
    for (int seat = 0; seat < 4; ++seat)
        for (int token = 0; token < 4; ++token) {
            auto* chess = runtime.createObject("Chess")->add<LDChessManager>();
            chess->ColorEnum = static_cast<LDTurnEnum>(seat);
            chess->HouseIndex = token;
            data.ChessInfo.push_back(LDMatchSnapshot::ChessText(*chess));
        }
    data.PlayerInfo.clear();
    for (int seat = 0; seat < 4; ++seat) {
        LDPlayerManager record;
        record.PlayerName = "Player " + std::to_string(seat);
        record.PlayerChip = 12345;
        record.PlayerColorEnum = static_cast<LDTurnEnum>(seat);
        data.PlayerInfo.push_back(LDMatchSnapshot::PlayerText(record));
    }
    return data.ToJson();
}

// Runs every device's callbacks until done() holds; false after five seconds without.
template <class Done>
bool pump(std::vector<std::unique_ptr<Device>>& devices, Done done) {
    const auto limit = Clock::now() + std::chrono::seconds(5);
    // Spins without sleeping, so no sleep interval is added to the measured latency. The condition
    // is tested between full rounds over the devices, and once more on return, so an arrival in
    // the last round still counts.
    while (!done() && Clock::now() < limit)
        for (auto& d : devices) d->queue.drain();
    return done();
}

void BM_OnlineTurn(benchmark::State& state) {
    // A real device sends a few messages a turn; the bench sends turns back to back, so the
    // server's per-connection flood limit is lifted.
    ludo::testing::ServerProcess server(
        {"--rooms-rate-limit", "100000", "--rooms-rate-burst", "100000"});
    // Declared after the server, so the clients are destroyed while the server object still
    // exists.
    std::vector<std::unique_ptr<Device>> devices;
    for (int i = 0; i < kDevices; ++i) {
        auto d = std::make_unique<Device>();
        net::NetworkSettings settings;
        settings.port = server.port();
        d->client = std::make_unique<net::NetworkClient>(settings, d->queue);
        d->client->addListener(d.get());
        // Moving the unique_ptr leaves the Device where it is, so this pointer stays valid. The
        // device must be in the vector before the waits below, because pump() drains only the
        // queues found there.
        Device* raw = d.get();
        devices.push_back(std::move(d));
        raw->client->connectUsingSettings();
        pump(devices, [&] { return raw->client->isConnectedAndReady(); });
        net::RoomOptions options;
        options.maxPlayers = kDevices;
        raw->client->joinOrCreateRoom("BENCH", options, {});
        pump(devices, [&] { return raw->joined; });
        if (!raw->joined) {
            state.SkipWithError("a device could not join the room");
            return;
        }
    }
    // Each join was waited for before the next began, so device 0 was the first one in the room.
    Device& master = *devices[0];
    Device& current = *devices[1];
    const int currentActor = current.client->localActorNumber();
    const std::string table = snapshot();
    std::vector<double> samples;
    std::uint64_t bytesBefore = 0;
    // Taken after the joins, so the traffic of connecting is left out of bytes_per_turn.
    for (auto& d : devices) bytesBefore += d->client->trafficBytes();
    std::int64_t turns = 0;
    // Goes up by one with each relayed call, so a turn starts at 0, 2, 4 and so on. The published
    // step therefore differs from the previous turn's.
    int step = 0;

    auto others = [&] {
        int n = 0;
        for (std::size_t i = 0; i < devices.size(); ++i)
            if (devices[i].get() != &current) n += devices[i]->received;
        return n;
    };
    auto relay = [&](const char* name, int value) {
        // Read before sending, otherwise a quick arrival could be counted in the starting value
        // and the wait would never be met.
        const int before = others();
        const auto sent = Clock::now();
        current.client->rpc(name, net::RpcTarget::Others,
                            {std::int32_t{++step}, std::int32_t{value}});
        // Each of the three receivers adds one to the sum: from 6, the wait ends at 9. A call that
        // times out leaves no sample.
        if (!pump(devices, [&] { return others() >= before + kDevices - 1; })) return false;
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        return true;
    };
    auto fail = [&](const char* what) {
        const std::string why =
            std::string(what) + (current.refusal.empty() ? "" : " (" + current.refusal + ")");
        state.SkipWithError(why.c_str());
    };
    for (auto _ : state) {
        master.client->setRoomProperties(
            {{LDGameOnlineController::KEY_STATE_TABLE, table},
             {LDGameOnlineController::KEY_STATE_INDEX, std::int32_t{0}},
             {LDGameOnlineController::KEY_STEP_INDEX, std::int32_t{step}},
             {LDGameOnlineController::KEY_PHOTON_TIME_START_TURN, master.client->networkTime()},
             {LDGameOnlineController::KEY_CURRENT_ACTOR, std::int32_t{currentActor}}});
        // Comparing with the current step keeps a device that still holds the last turn's
        // properties from passing. This wait is part of the iteration time but not of the latency
        // samples.
        const bool published = pump(devices, [&] {
            return std::all_of(devices.begin(), devices.end(), [&](auto& d) {
                const auto& props = d->client->roomProperties();
                auto it = props.find(LDGameOnlineController::KEY_STEP_INDEX);
                return it != props.end() && std::get<std::int32_t>(it->second) == step;
            });
        });
        if (!published) {
            fail("the turn start did not reach every device");
            // SkipWithError only marks the run as failed; it does not leave the loop by itself.
            break;
        }
        // The move is sent only once the throw has reached the three receivers, because || stops
        // at the first failure.
        if (!relay("RollDice_RPC", 6) || !relay("RunChess_RPC", 2)) {
            fail("a throw or move did not reach every device");
            break;
        }
        ++turns;
    }
    std::uint64_t bytesAfter = 0;
    for (auto& d : devices) bytesAfter += d->client->trafficBytes();
    std::sort(samples.begin(), samples.end());
    // Picks from the sorted samples by rank. With 2000 full turns there are 4000 samples, so 0.50
    // reads index 2000 and 0.99 index 3960; the min keeps the index inside the vector.
    auto at = [&](double q) {
        return samples.empty() ? 0.0
                               : samples[std::min(samples.size() - 1,
                                                  static_cast<std::size_t>(q * samples.size()))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["bytes_per_turn"] =
        turns > 0 ? static_cast<double>(bytesAfter - bytesBefore) / static_cast<double>(turns) : 0;
    // Each client was given a raw pointer to its Device, so it is withdrawn before the vector
    // destroys them.
    for (auto& d : devices) d->client->removeListener(d.get());
}

// The fixed count gives the percentiles the same number of samples in every complete run. Wall
// time is used because the server's share of the work is not in this process's CPU time.
BENCHMARK(BM_OnlineTurn)->Iterations(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
