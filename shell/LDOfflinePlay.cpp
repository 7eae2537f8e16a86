#include "shell/LDOfflinePlay.h"

#include "engine/Runtime.h"
#include "shell/LDScenes.h"

namespace TARN::LUDO {

void LDOfflinePlay::ExitGameMPS() {
    eng::Runtime::current().loadScene(LDScenes::SceneMenu);
}

LDOnlinePlay& LDOnlinePlay::Get() {
    static LDOfflinePlay offline;
    return Installed != nullptr ? *Installed : offline;
}

}  // namespace TARN::LUDO
