#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "services/ShareSheet.h"

namespace eng {
class SettingsStore;
}

namespace TARN::LUDO {
class DesktopNotifications;
}

namespace app {

class Frontend;

// Shows a reminder through the desktop's notification service (the freedesktop
// notification interface on the session bus); false when there is none.
bool showDesktopNotification(const std::string& title, const std::string& message);

// The desktop's share sheet: the text (and link) goes to the clipboard, a file is opened
// with the desktop's default application for it.
class DesktopShareSheet final : public TARN::LUDO::ShareSheet {
public:
    void share(const TARN::LUDO::ShareRequest& request) override;
};

// The front end's last drawn picture.
class FrontendCapture final : public TARN::LUDO::ScreenCapture {
public:
    explicit FrontendCapture(Frontend& frontend) : frontend_(frontend) {}
    bool savePng(const std::filesystem::path& file) override;

private:
    Frontend& frontend_;
};

// The desktop's cache folder of the game: $XDG_CACHE_HOME/ludo, else ~/.cache/ludo.
std::filesystem::path cacheFolder();

// Installs the desktop's reminders and sharing for the game's lifetime (the settings store
// of the running session must outlive it); reminders show on the desktop only when
// showReminders is set (not in headless runs).
class DesktopServices {
public:
    DesktopServices(Frontend& frontend, bool showReminders);
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    // At the end of each drawn frame.
    void frame();

private:
    DesktopShareSheet sheet_;
    FrontendCapture capture_;
    std::unique_ptr<TARN::LUDO::DesktopNotifications> notifications_;
};

}  // namespace app
