#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/LDEnums.h"
#include "platform/backend/BackendTypes.h"
#include "platform/net/NetworkTypes.h"

namespace ludo::backend {
class BackendClient;
}
namespace ludo::net {
class NetworkClient;
}
namespace TARN::LUDO {
class BackendAnalytics;
class LDRoomsOnlinePlay;
class LDRoomsProfile;
}  // namespace TARN::LUDO
namespace ludo::ads {
class HouseAdsService;
}
namespace ludo::purchase {
class BackendPurchaseService;
}
namespace ludo::http {
class HttpGetClient;
}

namespace eng {
class Runtime;
class SettingsStore;
}  // namespace eng

namespace app {

class AudioOutput;

// The game inside the front end: the person's profile on disk, either the menu or the
// offline match the command line asks for, and the game's sound and vibration hooks
// pointed at the desktop.
class GameSession {
public:
    struct Options {
        TARN::LUDO::LDRuleEnum rule = TARN::LUDO::LDRuleEnum::INDIA;
        int seats = 4;
        int tokens = 4;
        std::int64_t bet = 100;
        // The computer plays the person's seat too.
        bool autoPlay = false;
        std::filesystem::path profile;
        // Open the menu, where the person chooses the match, instead of the match above.
        bool menu = false;
        // The rooms server of online play as host[:port], "off" for none; empty: see
        // roomsSettings.
        std::string rooms;
    };

    // The folder of the person's profile: $LUDO_PROFILE_DIR, else the user's data folder.
    static std::filesystem::path defaultProfile();
    // The cloud backend: $LUDO_BACKEND as host[:port], "off" for none; this machine's
    // ludo-server (127.0.0.1:5056) when unset. No answer there just means offline play.
    static std::optional<ludo::backend::BackendConfig> backendConfig();
    // The rooms server of online play: `setting`, else $LUDO_ROOMS, as host[:port], "off"
    // for none (the menu then shows no online buttons); this machine's ludo-server
    // (127.0.0.1:5055) when both are unset. Nothing when the setting is malformed.
    static std::optional<ludo::net::NetworkSettings> roomsSettings(const std::string& setting);
    // The cross-promotion web service, "http://host:port/": $LUDO_WEB_SERVICE, "off" for
    // none; unset, the backend's listener when $LUDO_BACKEND names one, none when it is
    // off, else the build's setting.
    static std::optional<std::string> webServiceBase();
    // Empty when the combination can be played, else why not.
    static std::string refusal(const Options& options);

    GameSession(eng::Runtime& runtime, const Options& options, AudioOutput* audio);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Once a frame: the music follows its switch.
    void frame();
    // The window is closing: save as when the application is paused.
    void close();
    // Whether the match on screen has ended.
    bool matchOver() const;

private:
    // The account, analytics, house advertising and the store stand-in on the backend.
    void connectBackend(const ludo::backend::BackendConfig& config);
    // Online play through the rooms server: the menu's online buttons, rooms and boards.
    void connectRooms(const ludo::net::NetworkSettings& settings);

    eng::Runtime& runtime_;
    AudioOutput* audio_;
    std::unique_ptr<eng::SettingsStore> store_;
    std::unique_ptr<ludo::backend::BackendClient> backend_;
    std::unique_ptr<TARN::LUDO::BackendAnalytics> analytics_;
    std::unique_ptr<ludo::ads::HouseAdsService> ads_;
    std::unique_ptr<ludo::purchase::BackendPurchaseService> purchases_;
    std::unique_ptr<ludo::net::NetworkClient> rooms_;
    std::unique_ptr<TARN::LUDO::LDRoomsProfile> roomsProfile_;
    std::unique_ptr<TARN::LUDO::LDRoomsOnlinePlay> online_;
    std::unique_ptr<ludo::http::HttpGetClient> http_;
};

}  // namespace app
