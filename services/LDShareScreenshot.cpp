/*
 * Turns button presses into share requests on the platform's sheet. The store link goes out at
 * once, while a screenshot press only raises a flag that AfterFrameDrawn picks up, so the picture
 * shows a finished frame.
 */
#include "services/LDShareScreenshot.h"

#include <system_error>

#include "engine/Log.h"
#include "services/ShareSheet.h"

namespace TARN::LUDO {

LDShareScreenshot& LDShareScreenshot::getInstance() {
    return eng::Context::current().get<LDShareScreenshot>();
}

void LDShareScreenshot::OnShareLinkMenuGameButtonPressed() {
    if (Sheet != nullptr) Sheet->share({kSubject, StoreLink, kMessage, {}});
}

void LDShareScreenshot::OnShareLinkOverGameButtonPressed() {
    screenshotWanted_ = true;
}

void LDShareScreenshot::ShareSocialMedia() {
    isSharing = true;
}

void LDShareScreenshot::AfterFrameDrawn() {
    if (isSharing) {
        isSharing = false;
        screenshotWanted_ = true;
    }
    if (!screenshotWanted_) return;
    // Cleared before the capture, so a failed one is not tried again on each later frame; several
    // presses within one frame give one share.
    screenshotWanted_ = false;
    _takeSSAndShare();
}

void LDShareScreenshot::_takeSSAndShare() {
    if (Sheet == nullptr || Capture == nullptr || CacheFolder.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(CacheFolder, error);
    // Written beside the old picture and renamed over it, so a failed capture leaves the
    // old file whole rather than half a new one.
    const auto partial = CacheFolder / (std::string(kFileName) + ".partial");
    if (!Capture->savePng(partial)) {
        std::filesystem::remove(partial, error);
        return;
    }
    // rename sets error anew, so the test below sees this step alone and not a leftover from
    // create_directories.
    std::filesystem::rename(partial, ImagePath(), error);
    if (error) {
        eng::Log::warning("share: " + ImagePath().string() + ": " + error.message());
        return;
    }
    Sheet->share({kSubject, kMessage, kSubject, {ImagePath()}});
}

}  // namespace TARN::LUDO
