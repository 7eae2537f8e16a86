#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/AssetBundle.h"
#include "engine/Behaviour.h"
#include "engine/Context.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "services/LDAdsManager.h"

namespace eng {
class AssetStore;
class Runtime;
class Text;
}  // namespace eng

namespace TARN::LUDO {

// The start-up screen: sets the bundle keys when it is made, then starts the services the
// later screens rely on, draws the run's gender, loads the seven protected bundles (and
// fills the screen registry from them) and opens the menu three seconds later. When a
// bundle cannot be loaded it says which on screen and in the log and goes no further.
class LDLoadingPage : public eng::Behaviour {
public:
    // The screen registry, filled from the bundles' first scene paths.
    static inline eng::PerGame<std::string> SceneMenu;
    static inline eng::PerGame<std::string> SceneGameOnline;
    static inline eng::PerGame<std::string> ScenePlayIndia;
    static inline eng::PerGame<std::string> ScenePlayChina;
    static inline eng::PerGame<std::string> ScenePlayGermany;
    // The data bundle: the text assets (language tables, names).
    static inline eng::PerGame<std::optional<eng::AssetBundle>> bundleLoadText;

    // The offline and the online board of the current rule set.
    static std::string GAMESCENE();
    static std::string GAMESCENEONLINE();
    static std::optional<std::string> GetLanguageFromAssetBundle(std::string_view name);
    // Empties the registry and the data bundle, as at the start of a run.
    static void ResetRegistry();

    // The read-only folder the bundle files are installed in.
    static inline eng::PerGame<std::filesystem::path> StreamingAssets;
    // Start-up calls into the services layer, installed by the program. The web service
    // touch must make the build identifier known; by default it fills the device
    // information and makes the dice random service, which is what the web service's own
    // initialisation does.
    static inline eng::PerGame<std::function<void()>> TouchWebService;
    // The advertising manager's by default.
    static inline eng::PerGame<std::function<void()>> InitAds{&LDAdsManager::InitAds};

    // Where a start-up failure is shown.
    eng::Handle<eng::Text> Message;

    void awake() override;
    void start() override;

    // The path the bundle file can be read from: on the desktop the installed file itself,
    // never a copy. Nothing when it is not there.
    static std::optional<std::filesystem::path> CopyData(std::string_view baseName,
                                                         std::string_view extension);
    // Loads the seven bundles into the runtime's assets and fills the registry; false, with
    // nothing loaded, when one of them is missing or damaged.
    bool AssetBundle();
    // The same into any store, for a program that opens a screen without the start-up one
    // (UTILS::Encrypt initialised with the data key first); on failure `file` and `why` say
    // what stopped it.
    static bool LoadBundles(eng::AssetStore& into, std::string& file, std::string& why);
    // Why the bundle step stopped, for the player; empty while all is well.
    const std::string& Failure() const { return failure_; }

    // The start-up screen: this page, the splash companion, the web-service hook, a title
    // and the message line.
    static void BuildScreen(eng::Runtime& runtime);

private:
    eng::Routine LoadMenuAfterPause();
    void fail(std::string_view file, const std::string& why);

    std::string failure_;
};

}  // namespace TARN::LUDO
