// Analytics events per second a ludo-server stores: 16 players each send batches of 100
// events back to back for a few seconds; the count is then read back from the server's
// report, so only stored events count.
#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "platform/backend/HttpBackendClient.h"
#include "tests/support/ServerProcess.h"

namespace {

using namespace ludo::backend;

constexpr int kPlayers = 16;
constexpr int kBatch = 100;
constexpr auto kDuration = std::chrono::seconds(4);

// Runs the report command on the data folder and adds up the second column of the rows. Gives -1
// when the command fails, which can't equal a sent count, so main() then exits with 1.
long long storedEvents(const std::string& dataDir) {
    std::string output;
    if (ludo::testing::ServerProcess::run({"--data-dir", dataDir, "report"}, output) != 0)
        return -1;
    std::istringstream lines(output);
    std::string line;
    long long total = 0;
    std::getline(lines, line);  // heading
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string day;
        long long count = 0;
        if (fields >> day >> count) total += count;
    }
    return total;
}

}  // namespace

int main() {
    ludo::testing::TempDir data;
    long long sent = 0;
    double seconds = 0;
    {
        // The enclosing block ends before the report runs, so the server object is destroyed
        // first, while the data folder lives on.
        ludo::testing::ServerProcess server(
            {"--backend-rate-limit", "1e6", "--backend-rate-burst", "1e6"}, data.path());
        // The callbacks below change plain counters without a lock, so they must run on this
        // thread, inside drain(). Declared before the clients, the queue outlives them.
        eng::MainThreadQueue queue;
        BackendConfig config;
        config.port = server.backendPort();
        std::vector<std::unique_ptr<HttpBackendClient>> clients;
        int loggedIn = 0;
        for (int i = 0; i < kPlayers; ++i) {
            clients.push_back(std::make_unique<HttpBackendClient>(config, queue));
            clients.back()->login("analytics-bench-" + std::to_string(i), true,
                                  [&](const BackendResult<LoginResult>& r) { loggedIn += r.ok(); });
        }
        while (loggedIn < kPlayers) queue.drain();

        std::vector<AnalyticsEvent> batch(kBatch, {"COUNT TURN", "COUNT TURN IN PLAYING GAME", 20});
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + kDuration;
        int inFlight = 0;
        bool failed = false;
        // Each client has one batch under way at a time, as its callback sends the next, so at
        // most 16 are in flight. The function has a name so that it can call itself, and it must
        // outlive the callbacks, which the wait on inFlight ensures.
        std::function<void(HttpBackendClient&)> sendOne = [&](HttpBackendClient& client) {
            ++inFlight;
            client.logAnalytics(batch, [&](const BackendResult<Done>& result) {
                --inFlight;
                if (!result.ok()) failed = true;
                if (result.ok()) sent += kBatch;
                // After the deadline or a failure no new batch starts, but those under way still
                // finish and are counted.
                if (std::chrono::steady_clock::now() < end && !failed) sendOne(client);
            });
        };
        for (auto& client : clients) sendOne(*client);
        while (inFlight > 0)
            if (!queue.drain()) std::this_thread::sleep_for(std::chrono::microseconds(50));
        // Includes the wait for the last batches, so it can exceed kDuration.
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (failed) {
            std::fprintf(stderr, "a batch was refused\n");
            return 1;
        }
    }
    const long long stored = storedEvents(data.path());
    // The rate counts what was stored, not what was sent: 200000 stored in 4 s gives 50000
    // events/s.
    std::printf("analytics: %lld events sent, %lld stored in %.2f s: %.0f events/s stored\n", sent,
                stored, seconds, stored / seconds);
    return stored == sent ? 0 : 1;
}
