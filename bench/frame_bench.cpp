// The CPU time of one frame of the desktop game: logic and drawing into an offscreen
// 720 x 1280 target with SDL's software renderer.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/AssetFolder.h"
#include "app/Frontend.h"
#include "app/GameSession.h"
#include "engine/AssetStore.h"
#include "engine/Runtime.h"

namespace {

void BM_MatchFrame(benchmark::State& state) {
    const auto profile =
        std::filesystem::temp_directory_path() / ("frame_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(profile);
    eng::AssetStore* store = nullptr;
    app::Frontend::Options options;
    options.mode = app::Frontend::Mode::Offscreen;
    options.pictures = [&store](std::string_view name) { return store->picture(name); };
    ::setenv("LUDO_BACKEND", "off", 1);  // frames only, no cloud account
    {
        app::Frontend frontend(options);
        store = &frontend.runtime().assets();
        app::loadAssetFolder(LUDO_ASSET_DIR, *store);
        app::GameSession::Options match;
        match.seats = 4;
        match.autoPlay = true;
        match.profile = profile;
        app::GameSession game(frontend.runtime(), match, nullptr);
        // Into the match: past the start, tokens on the move.
        for (int i = 0; i < 600; ++i) frontend.frame();
        for (auto _ : state) {
            frontend.frame();
            frontend.draw();
        }
    }
    std::filesystem::remove_all(profile);
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
