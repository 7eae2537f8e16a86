// The menu's cost to the frame: one frame of the menu with a popup opening (logic; the
// drawing joins when the window's renderer exists), and the switch a person's click makes
// from the menu to a four-seat Ludo board and back.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/IOManager.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "match/LDGameController.h"
#include "services/WebConfig.h"
#include "shell/LDButtonManager.h"
#include "shell/LDMenuSceneBuilder.h"
#include "shell/LDPopupMenuController.h"
#include "shell/LDPopupStatisticManager.h"
#include "shell/LDScenes.h"

namespace {

using namespace TARN::LUDO;

class Menu {
public:
    Menu()
        : folder_(std::filesystem::temp_directory_path() /
                  ("menu_bench_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        store_ = std::make_unique<eng::SettingsStore>(folder_);
        eng::SettingsStore::install(store_.get());
        TARN::CORE::WebConfig::Instance().InitPhoneInfos();
        eng::Random::shared().reseed(1);
        runner_ = std::make_unique<eng::HeadlessRunner>(60);
        LDBetteryManager::getInstance();
        LDBetteryManager::setCurrentRule(LDRuleEnum::INDIA);
        LDBetteryManager::setCurrentTableIndex(2);
        LDBetteryManager::setCurrentChessCount(2);
        LDMenuSceneBuilder::RegisterScenes(runner_->runtime());
        runner_->runtime().loadScene(LDScenes::SceneMenu);
        // Past the first-launch popup and the arrival steps.
        runner_->runFor(1);
    }
    ~Menu() {
        runner_.reset();
        TARN::CORE::IOManager::Reset();
        eng::SettingsStore::install(nullptr);
        store_.reset();
        std::filesystem::remove_all(folder_);
    }

    eng::HeadlessRunner& runner() { return *runner_; }
    LDPopupMenuController* popups() {
        return runner_->runtime().findObjectOfType<LDPopupMenuController>();
    }
    void press(const std::string& path) {
        runner_->runtime().find(path)->get<eng::Button>()->click();
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<eng::SettingsStore> store_;
    std::unique_ptr<eng::HeadlessRunner> runner_;
};

void BM_MenuFrame(benchmark::State& state) {
    Menu menu;
    LDPopupStatisticManager* list = menu.popups()->PopupStatisticManager.get();
    for (auto _ : state) {
        // The setup list opens as its button is pressed: rebuilt and flagged open, then the
        // frame runs.
        list->Show();
        menu.runner().step();
        state.PauseTiming();
        list->Close();
        menu.runner().step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

void BM_SceneSwitch(benchmark::State& state) {
    Menu menu;
    eng::Runtime& rt = menu.runner().runtime();
    for (auto _ : state) {
        menu.press("Menu/PopupPlayGame/Panel/BtnPlay");
        menu.runner().step();
        menu.runner().step();
        if (rt.findObjectOfType<LDGameController>() == nullptr) state.SkipWithError("no board");
        rt.findObjectOfType<LDButtonManager>()->LoadMenuScene();
        menu.runner().step();
        menu.runner().step();
        if (rt.find("Menu") == nullptr) state.SkipWithError("no menu");
        state.PauseTiming();
        LDDataManager::deleteFileSaveGame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneSwitch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
