/*
 * Opens the popup with the no-video text, looked up anew on each showing through the service
 * hooks.
 */
#include "services/LDPopupNoVideoManager.h"

#include "services/LDServiceHooks.h"

namespace TARN::LUDO {

std::string LDPopupNoVideoManager::NoVideoText() {
    return LDServiceHooks::Text("KEY_LUDO_ONLINE_NOTIFICATION_NOT_VIDEO", kNoVideoText);
}

void LDPopupNoVideoManager::Show() {
    LDAnimatedPopup::Show(NoVideoText());
}

}  // namespace TARN::LUDO
