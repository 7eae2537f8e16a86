/*
 * Chooses the board's scene name from the rule in force at each call; India is also the fallback
 * after the switch.
 */
#include "shell/LDScenes.h"

#include "data/LDBetteryManager.h"

namespace TARN::LUDO {

std::string LDScenes::GAMESCENE() {
    switch (LDBetteryManager::getCurrentRule()) {
        case LDRuleEnum::CHINA:
            return ScenePlayChina;
        case LDRuleEnum::GERMANY:
            return ScenePlayGermany;
        case LDRuleEnum::INDIA:
            break;
    }
    return ScenePlayIndia;
}

}  // namespace TARN::LUDO
