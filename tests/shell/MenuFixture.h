#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../data/ProfileFixture.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "match/LDGameController.h"
#include "match/LDGameLogicController.h"
#include "match/LDSoundManager.h"
#include "match/LDTurnManager.h"
#include "services/LDRankingManager.h"
#include "shell/LDLinkOpener.h"
#include "shell/LDMenuSceneBuilder.h"
#include "shell/LDPopupMenuController.h"
#include "shell/LDScenes.h"

namespace TARN::LUDO::testing {

// The menu and the offline boards in virtual time on a fresh profile; the player presses
// the screen's own buttons by their object paths.
class MenuFixture : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // Its first use sets every match setting to its default (seating the turn order, which
        // needs a runtime); the tests set their own after.
        runner_ = std::make_unique<eng::HeadlessRunner>(30);
        LDBetteryManager::getInstance();
        LDBetteryManager::setModeOnline(false);
        LDBetteryManager::setIsWin(false);
        LDBetteryManager::setCurrentBettery(50);
        LDRankingManager::Reset();
        LDSoundManager::getInstance()->Output = [this](LDSoundEnum cue) { sounds.push_back(cue); };
        LDLinkOpener::Launch = [this](const std::string& link) {
            opened.push_back(link);
            return true;
        };
    }

    void TearDown() override {
        LDSoundManager::getInstance()->Output = nullptr;
        // The music plays on across launches of one process, as across screens.
        LDSoundManager::getInstance()->StopBackGroundMusic();
        LDLinkOpener::Launch = nullptr;
        LDTurnManager::isAuto = false;
        runner_.reset();
        ProfileFixture::TearDown();
    }

    // Starts the game at the menu, as a launch does; laid out by `screen` (a compiled menu
    // screen) when one is given.
    void launch(const std::string& screen = {}) {
        runner_.reset();
        runner_ = std::make_unique<eng::HeadlessRunner>(30);
        if (!screen.empty())
            rt().assets().put(eng::AssetStore::Kind::Screen, LDMenuSceneBuilder::kScreen, screen);
        if (!settingsMade_) {
            settingsMade_ = true;
            LDBetteryManager::setCurrentTableIndex(2);
            LDBetteryManager::setCurrentChessCount(2);
        }
        LDMenuSceneBuilder::RegisterScenes(runner_->runtime());
        runner_->runtime().loadScene(LDScenes::SceneMenu);
        frames(2);
    }

    // A new launch on the same profile folder.
    void relaunch() {
        runner_.reset();
        newRun();
        LDRankingManager::Reset();
        launch();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) runner_->step();
    }

    eng::Runtime& rt() { return runner_->runtime(); }

    eng::GameObject* object(const std::string& path) {
        eng::GameObject* found = rt().find(path);
        EXPECT_NE(found, nullptr) << "no object " << path;
        return found;
    }

    // Presses the button at the path and lets a frame run; false when it is missing or
    // refuses the press.
    bool press(const std::string& path) {
        const bool taken = tap(path);
        frames(1);
        return taken;
    }

    // Presses the button without running a frame.
    bool tap(const std::string& path) {
        eng::GameObject* found = object(path);
        if (found == nullptr) return false;
        eng::Button* button = found->get<eng::Button>();
        EXPECT_NE(button, nullptr) << path << " is no button";
        if (button == nullptr) return false;
        return button->click();
    }

    bool isOpen(const std::string& popup) {
        eng::GameObject* found = object(popup);
        return found != nullptr && found->get<eng::Animator>()->getBool(eng::Animator::kOpen);
    }

    std::string text(const std::string& path) {
        eng::GameObject* found = object(path);
        return found != nullptr && found->get<eng::Text>() != nullptr
                   ? found->get<eng::Text>()->text()
                   : std::string("<no text>");
    }

    LDGameLogicController* game() {
        auto* screen = rt().findObjectOfType<LDGameController>();
        return screen != nullptr ? screen->GetGameLogicController() : nullptr;
    }

    bool onMenu() { return rt().find("Menu") != nullptr; }

    // The person is played by the computer until the match stops.
    bool playToEnd() {
        LDTurnManager::getInstance()->setIsAuto(true);
        const bool ended =
            runner_->runUntil([this] { return game() != nullptr && game()->isStopped; }, 4 * 3600);
        LDTurnManager::getInstance()->setIsAuto(false);
        return ended;
    }

    std::unique_ptr<eng::HeadlessRunner> runner_;
    bool settingsMade_ = false;
    std::vector<LDSoundEnum> sounds;
    std::vector<std::string> opened;
};

}  // namespace TARN::LUDO::testing
