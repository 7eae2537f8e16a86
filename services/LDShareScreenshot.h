#pragma once

#include <filesystem>
#include <string>

#include "engine/Context.h"

namespace TARN::LUDO {

class ScreenCapture;
class ShareSheet;

// Sharing the game: its store link as text, or a screenshot of the screen. A screenshot
// is taken once the frame is fully drawn (the front end calls AfterFrameDrawn), written to
// "Share_Image.png" in the cache folder (replacing an older one whole, never leaving half a
// file) and offered through the share sheet. Failures are not shown.
class LDShareScreenshot {
public:
    static constexpr const char* kFileName = "Share_Image.png";
    static constexpr const char* kSubject = "Dicevale";
    static constexpr const char* kMessage = "~~~ play game now - ludo ludo ~~~";

    static LDShareScreenshot& getInstance();

    // The platform's services (not owned); without them nothing is shared.
    ShareSheet* Sheet = nullptr;
    ScreenCapture* Capture = nullptr;
    std::filesystem::path CacheFolder;
    std::string StoreLink;

    // Set by ShareSocialMedia, seen after the frame's updates.
    static inline eng::PerGame<bool> isSharing{false};

    void OnShareLinkMenuGameButtonPressed();
    void OnShareLinkOverGameButtonPressed();
    void ShareSocialMedia();
    // The end of a drawn frame: takes and shares the screenshot a button asked for.
    void AfterFrameDrawn();

    std::filesystem::path ImagePath() const { return CacheFolder / kFileName; }

private:
    friend class eng::Context;
    LDShareScreenshot() = default;
    void _takeSSAndShare();

    bool screenshotWanted_ = false;
};

}  // namespace TARN::LUDO
