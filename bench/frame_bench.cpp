// The CPU time of frames of the desktop game: logic and drawing into an offscreen
// 720 x 1280 target with SDL's software renderer, in a match and in the menu.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/AssetFolder.h"
#include "app/Frontend.h"
#include "app/GameSession.h"
#include "data/LDDataManager.h"
#include "engine/AssetStore.h"
#include "engine/Runtime.h"
#include "match/LDGameController.h"
#include "match/LDPopupGameController.h"
#include "shell/LDButtonManager.h"
#include "shell/LDPopupMenuController.h"
#include "shell/LDPopupStatisticManager.h"

namespace {

using namespace TARN::LUDO;

// The desktop game at its menu on a fresh profile, drawing offscreen.
class DrawnMenu {
public:
    DrawnMenu()
        : profile_(std::filesystem::temp_directory_path() /
                   ("frame_bench_menu_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(profile_);
        app::Frontend::Options options;
        options.mode = app::Frontend::Mode::Offscreen;
        options.pictures = [this](std::string_view name) { return store_->picture(name); };
        frontend_ = std::make_unique<app::Frontend>(options);
        store_ = &frontend_->runtime().assets();
        app::loadAssetFolder(LUDO_ASSET_DIR, *store_);
        app::GameSession::Options session;
        session.menu = true;
        session.profile = profile_;
        game_ = std::make_unique<app::GameSession>(frontend_->runtime(), session, nullptr);
        frame();
        // The first launch opens the settings by themselves; out of the way.
        if (LDPopupMenuController* menu = popups()) menu->CloseTopPopup();
        for (int i = 0; i < 60; ++i) frame();
    }
    ~DrawnMenu() {
        frontend_.reset();
        game_.reset();
        std::filesystem::remove_all(profile_);
    }

    void frame() {
        frontend_->frame();
        frontend_->draw();
    }
    eng::Runtime& runtime() { return frontend_->runtime(); }
    LDPopupMenuController* popups() { return runtime().findObjectOfType<LDPopupMenuController>(); }

private:
    std::filesystem::path profile_;
    eng::AssetStore* store_ = nullptr;
    std::unique_ptr<app::Frontend> frontend_;
    std::unique_ptr<app::GameSession> game_;
};

// One drawn frame of the menu as the setup list opens over it.
void BM_MenuFrame(benchmark::State& state) {
    DrawnMenu menu;
    for (auto _ : state) {
        menu.popups()->PopupStatisticManager->Show();
        menu.frame();
        state.PauseTiming();
        menu.popups()->PopupStatisticManager->Close();
        for (int i = 0; i < 30; ++i) menu.frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);

// From the menu to a drawn Ludo board and back, as the play button and the way home do.
void BM_SceneSwitch(benchmark::State& state) {
    DrawnMenu menu;
    for (auto _ : state) {
        menu.runtime().findObjectOfType<LDButtonManager>()->NewGame();
        menu.frame();
        menu.frame();
        if (menu.runtime().findObjectOfType<LDGameController>() == nullptr)
            state.SkipWithError("no board");
        menu.runtime().findObjectOfType<LDButtonManager>()->LoadMenuScene();
        menu.frame();
        menu.frame();
        if (menu.popups() == nullptr) state.SkipWithError("no menu");
        state.PauseTiming();
        LDDataManager::deleteFileSaveGame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneSwitch)->Unit(benchmark::kMillisecond);

// Frames of a running four-seat Ludo match, tokens on the move, the first match's
// how-to-play sheet closed as a person would or left open over the board.
void matchFrames(benchmark::State& state, bool sheetOpen) {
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
        // The last second is drawn, as a window would, so the frames measured are those
        // of a running match.
        for (int i = 0; i < 600; ++i) {
            frontend.frame();
            if (i == 60 && !sheetOpen)
                frontend.runtime().findObjectOfType<LDPopupGameController>()->ClosePopupHowToPlay();
            if (i >= 540) frontend.draw();
        }
        for (auto _ : state) {
            frontend.frame();
            frontend.draw();
        }
        state.SetLabel(frontend.rendererName() + " renderer");
    }
    std::filesystem::remove_all(profile);
}

void BM_MatchFrame(benchmark::State& state) {
    matchFrames(state, false);
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMillisecond);

void BM_MatchFrameUnderSheet(benchmark::State& state) {
    matchFrames(state, true);
}
BENCHMARK(BM_MatchFrameUnderSheet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
