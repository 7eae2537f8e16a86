/*
 * Supplies the fallback for online play: Get picks the installed implementation at each call, else
 * the context's offline one.
 */
#include "shell/LDOfflinePlay.h"

#include "engine/Context.h"
#include "engine/Runtime.h"
#include "shell/LDScenes.h"

namespace TARN::LUDO {

void LDOfflinePlay::ExitGameMPS() {
    eng::Runtime::current().loadScene(LDScenes::SceneMenu);
}

LDOnlinePlay& LDOnlinePlay::Get() {
    return Installed != nullptr ? **Installed : eng::Context::current().get<LDOfflinePlay>();
}

}  // namespace TARN::LUDO
