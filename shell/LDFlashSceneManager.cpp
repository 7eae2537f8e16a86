/*
 * Counts the launch at once, then leaves the waiting to a coroutine that opens the menu.
 */
#include "shell/LDFlashSceneManager.h"

#include "data/LDDataManager.h"
#include "engine/Runtime.h"
#include "engine/Wait.h"
#include "shell/LDLoadingPage.h"

namespace TARN::LUDO {

void LDFlashSceneManager::start() {
    LDDataManager::setAddTimeRanking();
    startRoutine(LoadMenu());
}

eng::Routine LDFlashSceneManager::LoadMenu() {
    co_await eng::EndOfFrame();
    co_await eng::Seconds(5);
    // The scene name is read after the wait, so start-up can still set it meanwhile.
    if (!LDLoadingPage::SceneMenu->empty()) runtime().loadScene(*LDLoadingPage::SceneMenu);
}

}  // namespace TARN::LUDO
