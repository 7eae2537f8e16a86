// Start of the game's cloud account on loopback: from the login request until the
// account's copy is merged into the profile, for a new account and for a returning one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "data/IOManager.h"
#include "data/LDDataManager.h"
#include "engine/MainThreadQueue.h"
#include "engine/SettingsStore.h"
#include "platform/backend/HttpBackendClient.h"
#include "services/LDCloudManager.h"
#include "services/WebConfig.h"
#include "tests/support/ServerProcess.h"

namespace {

using namespace TARN::LUDO;
using Milliseconds = std::chrono::duration<double, std::milli>;

// One start: a fresh profile folder, a new client, login and merge; the time it took.
double timeOneStart(std::uint16_t port, const std::string& device, const std::string& folder) {
    // Both kinds of start begin without a local profile; a returning one differs only in that the
    // server has seen its device before.
    std::filesystem::remove_all(folder);
    TARN::CORE::IOManager::Reset();
    LDDataManager::Reset();
    eng::SettingsStore store(folder);
    // The store is a local installed by address, so it has to be uninstalled before this function
    // returns it to the stack.
    eng::SettingsStore::install(&store);
    TARN::CORE::WebConfig::Instance().ResetPhoneInfos();
    TARN::CORE::WebConfig::Instance().InitPhoneInfos();
    LDDataManager::setPlayerChip(100);

    // Declared before the client, which is built on it, so the client is destroyed first.
    eng::MainThreadQueue queue;
    ludo::backend::BackendConfig config;
    config.port = port;
    ludo::backend::HttpBackendClient client(config, queue);
    bool merged = false;
    const auto start = std::chrono::steady_clock::now();
    auto& cloud = LDCloudManager::Start(client, device);
    // The queue is not drained before the loop below, so work posted to it since Start is still
    // waiting when this handler is set.
    cloud.OnMerged = [&] { merged = true; };
    while (!merged) {
        // Sleeps only when the queue had nothing to run, which keeps the polling delay near 0.1
        // ms.
        if (!queue.drain()) std::this_thread::sleep_for(std::chrono::microseconds(100));
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) return -1;
    }
    // Read before Stop, so the shutdown is not part of the time.
    const double took = Milliseconds(std::chrono::steady_clock::now() - start).count();
    LDCloudManager::Stop();
    eng::SettingsStore::install(nullptr);
    return took;
}

// Needs at least one time. With 30 runs the median is index 15 and p90 index 27 of the sorted
// times.
void report(const char* name, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-28s runs %zu  median %.2f ms  p90 %.2f ms  max %.2f ms\n", name, times.size(),
                times[times.size() / 2], times[times.size() * 9 / 10], times.back());
}

}  // namespace

int main() {
    ludo::testing::ServerProcess server;
    ludo::testing::TempDir dir;
    const std::string folder = dir.path() + "/profile";
    constexpr int kRuns = 30;
    std::vector<double> fresh, returning;
    for (int i = 0; i < kRuns; ++i) {
        const std::string device = "bench-device-" + std::to_string(i);
        // The order matters: the first start creates the device's account, the second finds it.
        fresh.push_back(timeOneStart(server.backendPort(), device, folder));
        returning.push_back(timeOneStart(server.backendPort(), device, folder));
    }
    // -1 marks a timeout. It is looked for before reporting, because sorted in it would pass as
    // the fastest run.
    if (std::find(fresh.begin(), fresh.end(), -1.0) != fresh.end() ||
        std::find(returning.begin(), returning.end(), -1.0) != returning.end()) {
        std::fprintf(stderr, "a start did not merge within 10 s\n");
        return 1;
    }
    report("login-to-merged, new", fresh);
    report("login-to-merged, returning", returning);
    return 0;
}
