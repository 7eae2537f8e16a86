/*
 * Starts and stops one run of the game: it opens the profile store, wires the cloud backend, the
 * rooms server and the web service as far as the settings allow, then loads the menu or an offline
 * match. The services hang on global hooks and installed pointers, while this object owns what
 * they point to. The constructor therefore installs the store first and loads the scene last, and
 * the destructor unhooks each service before freeing it. In between, the front end calls frame()
 * regularly to keep music and analytics going.
 */
#include "app/GameSession.h"

#include <cstdlib>

#include "app/AudioOutput.h"
#include "board/LDChessboardController.h"
#include "data/IOManager.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Tween.h"
#include "match/LDGameController.h"
#include "match/LDGameLogicController.h"
#include "match/LDOfflineMatchRun.h"
#include "match/LDSoundManager.h"
#include "match/LDTurnManager.h"
#include "match/LDVibrationManager.h"
#include "online/LDRoomsProfile.h"
#include "platform/ads/HouseAdsService.h"
#include "platform/backend/HttpBackendClient.h"
#include "platform/http/HttpGetClient.h"
#include "platform/net/NetworkClient.h"
#include "platform/purchase/BackendPurchaseService.h"
#include "services/BackendAnalytics.h"
#include "services/LDAdsManager.h"
#include "services/LDAnalytics.h"
#include "services/LDCloudManager.h"
#include "services/LDIAPManager.h"
#include "services/LDNotificationManager.h"
#include "services/LDServiceHooks.h"
#include "services/LDStorePaymentPopup.h"
#include "services/LDWebService.h"
#include "services/WebConfig.h"
#include "shell/LDMenuSceneBuilder.h"
#include "shell/LDRoomsOnlinePlay.h"
#include "shell/LDScenes.h"

namespace app {

using namespace TARN::LUDO;

namespace {

// How far the board moves while the device "vibrates", canvas units.
constexpr double kShakeStrength = 10;

}  // namespace

namespace {

// A server address as host[:port] into `host` and `port` (kept when the text names none);
// false for "off" or a port out of range.
bool readAddress(const std::string& text, std::string& host, std::uint16_t& port) {
    // Both "off" and a bad port come back as false, so the callers below end up with no server in
    // either case. On false neither output has been written.
    if (text == "off") return false;
    // The last colon separates the port. Text without a colon is all host and leaves the port the
    // caller put in.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) {
        host = text;
        return true;
    }
    // Text that does not start with a number gives 0 here and is refused with the zero and
    // negative ports. "box:6000" gives box and 6000, "box:70000" fails the range check, and
    // ":6000" fails because its host is empty.
    const int number = std::atoi(text.c_str() + colon + 1);
    if (colon == 0 || number <= 0 || number > 65535) return false;
    host = text.substr(0, colon);
    port = static_cast<std::uint16_t>(number);
    return true;
}

// An unset variable and an empty one both read as the empty string, so either leaves the defaults
// in place.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

// A default-constructed config is the answer when the variable is unset. An empty optional means
// that no backend is to be connected, and the constructor then creates no account, analytics,
// advertising or purchase service.
std::optional<ludo::backend::BackendConfig> GameSession::backendConfig() {
    ludo::backend::BackendConfig config;
    const std::string setting = environment("LUDO_BACKEND");
    if (setting.empty()) return config;
    if (!readAddress(setting, config.host, config.port)) return std::nullopt;
    return config;
}

// A non-empty `setting` hides the environment variable completely: when it is malformed the result
// is empty, with no second try at LUDO_ROOMS.
std::optional<ludo::net::NetworkSettings> GameSession::roomsSettings(const std::string& setting) {
    ludo::net::NetworkSettings settings;
    const std::string text = !setting.empty() ? setting : environment("LUDO_ROOMS");
    if (text.empty()) return settings;
    if (!readAddress(text, settings.host, settings.port)) return std::nullopt;
    return settings;
}

std::optional<std::string> GameSession::webServiceBase() {
    const char* setting = std::getenv("LUDO_WEB_SERVICE");
    if (setting != nullptr && *setting != '\0') {
        const std::string text = setting;
        if (text == "off") return std::nullopt;
        // The base is handed on with a closing slash, added here only when the person left it out.
        // back() is valid because the empty text was ruled out above.
        return text.back() == '/' ? text : text + "/";
    }
    const auto backend = backendConfig();
    if (!backend) return std::nullopt;
    // The service shares the backend's listener: a backend named for this run names it too.
    const char* named = std::getenv("LUDO_BACKEND");
    if (named != nullptr && *named != '\0')
        return "http://" + backend->host + ":" + std::to_string(backend->port) + "/";
    return std::string(LUDO_WEB_SERVICE_URL);
}

std::filesystem::path GameSession::defaultProfile() {
    if (const char* own = std::getenv("LUDO_PROFILE_DIR")) return own;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0')
        return std::filesystem::path(data) / "ludo";
    if (const char* home = std::getenv("HOME"))
        return std::filesystem::path(home) / ".local/share/ludo";
    return std::filesystem::temp_directory_path() / "ludo";
}

// Looks at the rule, seats and tokens only; the bet plays no part in the answer.
std::string GameSession::refusal(const Options& options) {
    return LDOfflineMatchRun::Refusal(options.rule, options.seats, options.tokens);
}

// The order of the steps matters: the store comes before the managers that read the profile, the
// rooms before the menu, and the sound and vibration outputs before the first scene can use them.
// `audio` may be null, in which case the game runs silently.
GameSession::GameSession(eng::Runtime& runtime, const Options& options, AudioOutput* audio)
    : runtime_(runtime), audio_(audio) {
    std::filesystem::create_directories(options.profile);
    store_ = std::make_unique<eng::SettingsStore>(options.profile);
    // The rest of the game reaches the store through this global pointer, so it is set before
    // anything below reads or writes the profile.
    eng::SettingsStore::install(store_.get());
    TARN::CORE::WebConfig::Instance().InitPhoneInfos();
    // The wheel's spins are counted, and a weekly bonus claim schedules the next reminder.
    LDServiceHooks::OnEventSpin = [](int spins) { LDAnalytics::Instance().OnEventSpin(spins); };
    LDServiceHooks::ConfirmNotification = [] { LDNotify::ConfirmNotification(); };
    if (auto backend = backendConfig()) connectBackend(*backend);
    // Before the menu is built: its online buttons show only when online play is there.
    if (auto rooms = roomsSettings(options.rooms)) connectRooms(*rooms);
    if (auto web = webServiceBase()) {
        TARN::CORE::WebConfig::Instance().SetWsAPI(*web);
        // The client is kept in a member because the web service is started with a reference to it
        // and goes on using it until Stop in the destructor.
        http_ = std::make_unique<ludo::http::HttpGetClient>();
        LDWebService::Start(*http_, options.profile);
    }
    LDBetteryManager::getInstance();
    LDTurnManager::getInstance()->setIsAuto(options.autoPlay);
    if (!options.menu) {
        LDBetteryManager::setModeOnline(false);
        // The manager takes tokens and seats as numbers counted from two: 4 tokens are stored as
        // 2, and 2 seats as 0.
        LDBetteryManager::setCurrentRule(options.rule);
        LDBetteryManager::setCurrentChessCount(options.tokens - 2);
        LDBetteryManager::setCurrentBettery(options.bet);
        LDBetteryManager::setCurrentTableIndex(options.seats - 2);
        // A new profile cannot pay its first stake; the desktop starts it with enough chips.
        if (LDDataManager::getPlayerChip() < options.bet)
            LDDataManager::setPlayerChip(options.bet * 20);
    }

    // The hooks capture this session, so the destructor has to clear them; otherwise a later cue
    // would call into a destroyed object.
    LDSoundManager::getInstance()->Output = [this](LDSoundEnum cue) {
        if (audio_ != nullptr) audio_->play(cue);
    };
    // The vibration switch is read by the manager before it calls the output.
    LDVibrationManager::Output = [this](int milliseconds) {
        // The shake takes seconds, so 200 milliseconds become 0.2. On a screen without a board
        // nothing moves.
        if (auto* board = runtime_.findObjectOfType<LDChessboardController>())
            eng::shakePosition(board->gameObject(), milliseconds / 1000.0, kShakeStrength, 30);
    };
    // Scenes have to be registered before one can be loaded by name. Loading is the last step
    // because building the scene reads the state set up above.
    LDMenuSceneBuilder::RegisterScenes(runtime_);
    runtime_.loadScene(options.menu ? LDScenes::SceneMenu : LDScenes::GAMESCENE());
}

// Takes things down users first: each global pointer or service is cleared before the object
// behind it is freed. The resets also run for parts that were never connected, where they do
// nothing.
GameSession::~GameSession() {
    // Online play and the rooms profile both hold the network client, so they go before it, and
    // the data manager forgets the profile before that is freed.
    online_.reset();
    LDDataManager::Network = nullptr;
    roomsProfile_.reset();
    rooms_.reset();
    LDWebService::Stop();
    http_.reset();
    LDServiceHooks::OnEventSpin = nullptr;
    LDServiceHooks::ConfirmNotification = nullptr;
    LDIAPManager::Install(nullptr);
    purchases_.reset();
    LDAdsManager::Install(nullptr);
    ads_.reset();
    TARN::LUDO::LDAnalytics::Instance().Init(nullptr);
    analytics_.reset();
    TARN::LUDO::LDCloudManager::Stop();
    // Purchases, advertising, analytics and the cloud manager were all given a reference to this
    // client, so it can go only after the four of them.
    backend_.reset();
    LDSoundManager::getInstance()->Output = nullptr;
    LDVibrationManager::Output = nullptr;
    // The profile cache reads the store this session owns: written back, then dropped.
    TARN::CORE::IOManager::Instance().SaveAll();
    TARN::CORE::IOManager::Reset();
    // The store itself is freed as a member after this body ends, so the global pointer must be
    // cleared here.
    eng::SettingsStore::install(nullptr);
}

// The client is created first because everything after it takes a reference to it. The cloud
// account is started under this device's identifier.
void GameSession::connectBackend(const ludo::backend::BackendConfig& config) {
    backend_ = std::make_unique<ludo::backend::HttpBackendClient>(config);
    auto& cloud =
        TARN::LUDO::LDCloudManager::Start(*backend_, TARN::CORE::WebConfig::Instance().DevideID());
    analytics_ =
        std::make_unique<TARN::LUDO::BackendAnalytics>(*backend_, eng::MainThreadQueue::main());
    TARN::LUDO::LDAnalytics::Instance().Init(analytics_.get());

    ads_ = std::make_unique<ludo::ads::HouseAdsService>(*backend_);
    // The opener is set before the service is installed, so the first advertisement shown can
    // already be followed.
    ads_->setLinkOpener(&LDAdsManager::FollowLink);
    LDAdsManager::Install(ads_.get());
    // The server hands out creatives and receipts to a logged-in player only: the fetch
    // the loading screen starts and the store's start with the menu may come too early, so
    // both are repeated once the account is in.
    cloud.OnMerged = [] {
        LDAdsManager::InitAds();
        LDIAPManager::InitializeStore();
    };
    // The catalogue holds one product, bought once and priced from the purchase manager. The
    // payment popup is passed as the step that confirms a purchase.
    purchases_ = std::make_unique<ludo::purchase::BackendPurchaseService>(
        *backend_,
        std::vector<ludo::purchase::Product>{{LDIAPManager::kRemoveAds,
                                              ludo::purchase::ProductType::NonConsumable, false,
                                              "Remove ads", LDIAPManager::Price.get()}},
        &LDStorePaymentPopup::Confirm);
    LDIAPManager::Install(purchases_.get());
}

// The client must outlive the profile and the online play built on it; the destructor frees them
// in the opposite order.
void GameSession::connectRooms(const ludo::net::NetworkSettings& settings) {
    rooms_ = std::make_unique<ludo::net::NetworkClient>(settings, eng::MainThreadQueue::main());
    roomsProfile_ = std::make_unique<LDRoomsProfile>(*rooms_);
    LDDataManager::Network = roomsProfile_.get();
    online_ = std::make_unique<LDRoomsOnlinePlay>(*rooms_);
}

void GameSession::frame() {
    if (audio_ != nullptr) audio_->followMusic(LDDataManager::getMusic());
    // Without a backend there is no analytics object and nothing to tick.
    if (analytics_) analytics_->tick();
}

void GameSession::close() {
    runtime_.setApplicationPaused(true);
}

// Also true when there is no match screen, as in the menu, or when its game logic does not exist
// yet, so a caller waiting for the end must first know that a match has begun.
bool GameSession::matchOver() const {
    const auto* screen = runtime_.findObjectOfType<LDGameController>();
    const LDGameLogicController* game =
        screen != nullptr ? screen->GetGameLogicController() : nullptr;
    return game == nullptr || game->isStopped;
}

}  // namespace app
