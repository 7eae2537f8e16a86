// Start-up: locating, unscrambling and loading the seven protected bundles, as the start-up
// screen does before the menu can open.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/HeadlessRunner.h"
#include "shell/LDLoadingPage.h"

namespace {

using TARN::LUDO::LDLoadingPage;

void BM_LoadBundles(benchmark::State& state) {
    eng::HeadlessRunner runner;
    LDLoadingPage::StreamingAssets = std::filesystem::path(LUDO_ASSET_DIR) / "StreamingAssets";
    auto* page = runner.runtime().createObject("LoadingPage")->add<LDLoadingPage>();
    std::uintmax_t total = 0;
    // The sizes are added up before the timed loop, so walking the folder costs the result
    // nothing.
    for (const auto& entry : std::filesystem::directory_iterator(*LDLoadingPage::StreamingAssets))
        total += entry.file_size();
    for (auto _ : state) {
        // Both resets come before the load, so an iteration doesn't start from what the last one
        // left behind. They run inside the loop, so their own cost is part of the measured time.
        runner.runtime().assets().clear();
        LDLoadingPage::ResetRegistry();
        if (!page->AssetBundle()) {
            // SkipWithError only marks the run as failed and does not leave the loop, hence the
            // break.
            state.SkipWithError("the bundles did not load; build the ludo_assets target first");
            break;
        }
        benchmark::DoNotOptimize(LDLoadingPage::SceneMenu->data());
    }
    state.counters["bundle_bytes"] = static_cast<double>(total);
    state.counters["bundle_MB"] = static_cast<double>(total) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadBundles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
