/*
 * Turns the protected bundle files into the game's assets and the registry of screen names, then
 * opens the menu. Awake sets the data key, and start brings up the services and has LoadBundles
 * decrypt and parse the files into a staging store, check their first screens and then publish the
 * lot in one go. A failure ends in the log and on the message line, and the menu routine is not
 * started. The board lookups and the language reader answer from what that load stored.
 */
#include "shell/LDLoadingPage.h"

#include <functional>
#include <vector>

#include "board/LDController.h"
#include "data/Encrypt.h"
#include "data/LDBetteryManager.h"
#include "data/LDBundleFiles.h"
#include "data/LDDataManager.h"
#include "data/LDKeyValueJson.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/ScreenData.h"
#include "engine/Text.h"
#include "engine/Wait.h"
#include "services/WebConfig.h"
#include "shell/LDFlashSceneManager.h"
#include "shell/LDWS.h"

namespace TARN::LUDO {

namespace {

// Why a screen would show nothing where the game expects a picture; empty when it is sound.
std::string missingPicture(const eng::AssetStore& store, const std::string& screen) {
    std::string error;
    // The screen must already be in the store, because its data is dereferenced without a test;
    // LoadBundles checks that before it calls.
    const std::optional<eng::ScreenData> data =
        eng::ScreenData::parse(*store.screen(screen), error);
    if (!data) return "its screen " + screen + " is damaged: " + error;
    std::string missing;
    std::function<void(const eng::ScreenNode&)> walk = [&](const eng::ScreenNode& node) {
        // The first missing picture is the one reported; the walk still visits the remaining nodes
        // but no longer overwrites it. An image with an empty picture name passes, as it asks for
        // nothing.
        if (missing.empty() && node.image && !node.image->picture.empty() &&
            !store.has(eng::AssetStore::Kind::Picture, node.image->picture))
            missing = "its screen " + screen + " shows the picture \"" + node.image->picture +
                      "\", which no bundle holds";
        for (const eng::ScreenNode& child : node.children) walk(child);
    };
    for (const eng::ScreenNode& root : data->roots) walk(root);
    return missing;
}

// Aeroplane and Don't Get Angry have one board screen for both modes, Ludo one each.
const std::string& boardOfRule(const std::string& ludo) {
    // A rule set without a case of its own gets the board the caller passed in, which is how the
    // two Ludo modes differ.
    switch (LDBetteryManager::getCurrentRule()) {
        case LDRuleEnum::CHINA:
            return LDLoadingPage::ScenePlayChina;
        case LDRuleEnum::GERMANY:
            return LDLoadingPage::ScenePlayGermany;
        default:
            return ludo;
    }
}

}  // namespace

std::string LDLoadingPage::GAMESCENE() {
    return boardOfRule(ScenePlayIndia);
}

std::string LDLoadingPage::GAMESCENEONLINE() {
    return boardOfRule(SceneGameOnline);
}

std::optional<std::string> LDLoadingPage::GetLanguageFromAssetBundle(std::string_view name) {
    // Without a loaded data bundle the answer is nothing, the same as for an unknown name.
    if (!bundleLoadText) return std::nullopt;
    for (const eng::AssetBundle::Asset& asset : (*bundleLoadText)->assets)
        if (asset.kind == eng::AssetStore::Kind::Text && asset.name == name) return asset.bytes;
    return std::nullopt;
}

void LDLoadingPage::ResetRegistry() {
    for (std::string* name :
         {&*SceneMenu, &*SceneGameOnline, &*ScenePlayIndia, &*ScenePlayChina, &*ScenePlayGermany})
        name->clear();
    bundleLoadText->reset();
    LDKeyValueJson::LanguageSource = nullptr;
}

void LDLoadingPage::awake() {
    // DecryptFile takes no key of its own, so the key must be set here, before start loads the
    // bundles.
    UTILS::Encrypt::Initialize(LDBundleFiles::DataKey(), "");
}

void LDLoadingPage::start() {
    // No profile access may come before this: the stored key names need the build identifier.
    if (TouchWebService) {
        TouchWebService();
    } else {
        CORE::WebConfig::Instance().InitPhoneInfos();
        LDController::Initialize();
    }
    if (InitAds) InitAds();
    LDDataManager::Gender = eng::Random::shared().range(0, 2);
    // One pointer is all the desktop has, so there is no multi-touch to switch off.
    if (!AssetBundle()) return;
    startRoutine(LoadMenuAfterPause());
}

std::optional<std::filesystem::path> LDLoadingPage::CopyData(std::string_view baseName,
                                                             std::string_view extension) {
    // On disk the base name is encrypted with the name key, while the extension is appended as it
    // stands.
    const std::filesystem::path path =
        StreamingAssets /
        (UTILS::Encrypt::EncryptName(LDBundleFiles::NameKey(), baseName) + std::string(extension));
    std::error_code error;
    // Passing an error code makes a failed lookup count as a missing file instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return path;
}

bool LDLoadingPage::AssetBundle() {
    failure_.clear();
    std::string file, why;
    if (!LoadBundles(runtime().assets(), file, why)) {
        fail(file, why);
        return false;
    }
    return true;
}

bool LDLoadingPage::LoadBundles(eng::AssetStore& into, std::string& file, std::string& why) {
    // Hides the member of the same name, which a static method has no page to call on.
    auto fail = [&](std::string_view name, std::string reason) {
        file = name;
        why = std::move(reason);
    };
    // Staged apart, so a damaged set leaves nothing half loaded.
    eng::AssetStore staged;
    // Gets one entry per bundle, in the order of kNames, even when a bundle has no scene. Index i
    // therefore means the same bundle in both lists.
    std::vector<std::string> firstScenes;
    std::optional<eng::AssetBundle> texts;
    for (std::string_view name : LDBundleFiles::kNames) {
        const std::optional<std::filesystem::path> path = CopyData(name, LDBundleFiles::kExtension);
        if (!path) {
            fail(name, "is missing from " + StreamingAssets->string());
            return false;
        }
        const std::optional<std::string> bytes = UTILS::Encrypt::DecryptFile(*path);
        if (!bytes) {
            fail(name, "cannot be read (" + path->string() + ")");
            return false;
        }
        std::string error;
        std::optional<eng::AssetBundle> bundle = eng::AssetBundle::parse(*bytes, error);
        if (!bundle) {
            fail(name, "is " + error + " (" + path->string() + ")");
            return false;
        }
        firstScenes.push_back(bundle->firstSceneName());
        // The data bundle stays whole, because its texts are later looked up in it by name; the
        // others give up their assets to the staging store.
        if (name == "datajson") {
            texts = std::move(bundle);
        } else {
            bundle->moveInto(staged);
        }
    }
    // This waits until the whole set is staged, since a screen may show a picture that comes from
    // another bundle.
    for (std::size_t i = 0; i < firstScenes.size(); ++i) {
        const std::string& screen = firstScenes[i];
        if (screen.empty()) continue;
        std::string problem = staged.screen(screen) ? missingPicture(staged, screen)
                                                    : "its screen " + screen + " is not in it";
        if (!problem.empty()) {
            fail(LDBundleFiles::kNames[i], std::move(problem));
            return false;
        }
    }
    // Nothing below returns false, so the target store and the registry change together or not at
    // all.
    into.moveFrom(staged);
    // The position in kNames decides which screen a name becomes, for example entry 3 the menu.
    // Reordering that list means changing these indexes too.
    ScenePlayIndia = firstScenes[0];
    ScenePlayChina = firstScenes[1];
    ScenePlayGermany = firstScenes[2];
    SceneMenu = firstScenes[3];
    SceneGameOnline = firstScenes[4];
    bundleLoadText = std::move(texts);
    LDKeyValueJson::LanguageSource = &GetLanguageFromAssetBundle;
    return true;
}

void LDLoadingPage::fail(std::string_view file, const std::string& why) {
    // The log gets the exact reason, such as "start-up: bundle datajson is missing from" and the
    // folder, while the player gets the general advice to reinstall.
    eng::Log::error("start-up: bundle " + std::string(file) + " " + why);
    failure_ = "Cannot start: the game file \"" + std::string(file) +
               "\" is missing or damaged. Please reinstall the game.";
    if (Message) Message->setText(failure_);
}

eng::Routine LDLoadingPage::LoadMenuAfterPause() {
    co_await eng::Seconds(3);
    runtime().loadScene(*SceneMenu);
}

void LDLoadingPage::BuildScreen(eng::Runtime& runtime) {
    eng::GameObject* root = runtime.createObject("LoadingPage");
    root->transform().setSize({720, 1280});
    eng::GameObject* title = runtime.createObject("Title", root);
    title->transform().setLocalPosition({0, 160, 0});
    title->transform().setSize({640, 160});
    auto* titleText = title->add<eng::Text>();
    titleText->setText("Ludo");
    titleText->setFontSize(120);
    eng::GameObject* message = runtime.createObject("Message", root);
    message->transform().setLocalPosition({0, -300, 0});
    message->transform().setSize({640, 160});
    auto* messageText = message->add<eng::Text>();
    messageText->setFontSize(28);
    auto* page = root->add<LDLoadingPage>();
    // Setting this after the add is early enough, because awake does not use it.
    page->Message = messageText;
    // Added after the page, so they start after the page has filled the registry.
    root->add<LDFlashSceneManager>();
    root->add<LDWS>();
}

}  // namespace TARN::LUDO
