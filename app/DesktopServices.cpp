/*
 * Connects the game's reminders and sharing to the desktop through D-Bus, the SDL clipboard and
 * GIO. DesktopServices places raw pointers to its own members in static and singleton slots, and
 * its destructor clears them again. Between the two, frame has to run after each drawn frame,
 * since it drives both the reminder tick and the share step that follows drawing.
 */
#include "app/DesktopServices.h"

#include <SDL.h>
#include <gio/gio.h>

#include <cstdlib>

#include "app/Frontend.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "services/DesktopNotifications.h"
#include "services/LDNotificationManager.h"
#include "services/LDShareScreenshot.h"
#include "shell/LDLinkOpener.h"

namespace app {

bool showDesktopNotification(const std::string& title, const std::string& message) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        eng::Log::info(std::string("notification: no session bus: ") + error->message);
        g_error_free(error);
        return false;
    }
    // The call blocks until the reply arrives, for at most 2000 ms. The two null pointers build
    // the empty action and hint arrays of the signature, and -1 leaves the display time to the
    // notification server.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "Notify",
        g_variant_new("(susssasa{sv}i)", "Ludo", 0u, "", title.c_str(), message.c_str(), nullptr,
                      nullptr, -1),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
    g_object_unref(bus);
    if (reply == nullptr) {
        eng::Log::info(std::string("notification: not shown: ") + error->message);
        g_error_free(error);
        return false;
    }
    g_variant_unref(reply);
    return true;
}

void DesktopShareSheet::share(const TARN::LUDO::ShareRequest& request) {
    std::string clip = request.text;
    // Text "Hi" with title "Ludo" gives two lines, text first; equal ones are not copied twice.
    if (!request.title.empty() && request.title != request.text) clip += "\n" + request.title;
    if (SDL_SetClipboardText(clip.c_str()) != 0)
        eng::Log::info(std::string("share: clipboard: ") + SDL_GetError());
    for (const auto& file : request.files) {
        GError* error = nullptr;
        gchar* uri = g_filename_to_uri(file.c_str(), nullptr, &error);
        // Launching is tried only once a URI exists, so error holds the failure of whichever call
        // went wrong.
        if (uri == nullptr || !g_app_info_launch_default_for_uri(uri, nullptr, &error)) {
            eng::Log::info("share: cannot open " + file.string() + ": " +
                           (error != nullptr ? error->message : "no uri"));
        }
        if (error != nullptr) g_error_free(error);
        g_free(uri);
    }
}

bool FrontendCapture::savePng(const std::filesystem::path& file) {
    return frontend_.screenshot(file);
}

DesktopServices::DesktopServices(Frontend& frontend, bool showReminders) : capture_(frontend) {
    auto present = showReminders ? showDesktopNotification
                                 : [](const std::string&, const std::string&) { return false; };
    notifications_ =
        std::make_unique<TARN::LUDO::DesktopNotifications>(eng::SettingsStore::current(), present);
    TARN::LUDO::LDNotificationManager::Service = notifications_.get();
    auto& share = TARN::LUDO::LDShareScreenshot::getInstance();
    share.Sheet = &sheet_;
    share.Capture = &capture_;
    share.CacheFolder = cacheFolder();
    share.StoreLink = TARN::LUDO::LDLinkOpener::StorePage();
}

// The slots are emptied before the members they point to are destroyed, as the singleton lives on.
DesktopServices::~DesktopServices() {
    auto& share = TARN::LUDO::LDShareScreenshot::getInstance();
    share.Sheet = nullptr;
    share.Capture = nullptr;
    TARN::LUDO::LDNotificationManager::Service = nullptr;
}

void DesktopServices::frame() {
    notifications_->tick();
    TARN::LUDO::LDShareScreenshot::getInstance().AfterFrameDrawn();
}

std::filesystem::path cacheFolder() {
    // An XDG_CACHE_HOME that is set but empty counts as unset.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache != '\0')
        return std::filesystem::path(cache) / "ludo";
    if (const char* home = std::getenv("HOME")) return std::filesystem::path(home) / ".cache/ludo";
    return std::filesystem::temp_directory_path() / "ludo-cache";
}

}  // namespace app
