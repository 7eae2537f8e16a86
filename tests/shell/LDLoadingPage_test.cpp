/*
 * Runs the start-up screen from its first frame to the opening of the menu: services are started,
 * the scrambled bundles are read and checked, the scene registry is filled, and the menu follows
 * three seconds later. The StartUp fixture works on a private copy of the built bundles, so a test
 * can damage files, and it replaces the service calls with hooks that note their order.
 * LDLoadingPage keeps its registry and hooks in static members, which therefore need resetting
 * around each test. The last test covers LDSingleton on its own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../data/ProfileFixture.h"
#include "../engine/LogCapture.h"
#include "board/LDController.h"
#include "data/Encrypt.h"
#include "data/LDBetteryManager.h"
#include "data/LDBundleFiles.h"
#include "data/LDDataManager.h"
#include "data/LDKeyValueJson.h"
#include "engine/HeadlessRunner.h"
#include "engine/ScreenLoader.h"
#include "engine/Text.h"
#include "match/LDGameSceneBuilder.h"
#include "shell/LDLoadingPage.h"
#include "shell/LDSingleton.h"
#include "shell/LDWS.h"

namespace TARN::LUDO {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

// Opened as binary, because the bundles are scrambled bytes that must arrive unchanged.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A start-up screen over a copy of the bundles the build made, which a test may damage.
class StartUp : public ProfileFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, since the name of the bundle folder is derived from
        // folder_.
        ProfileFixture::SetUp();
        bundles_ = folder_.string() + "_bundles";
        // A plain fs::copy fails on files that already exist, so a folder left by an earlier run
        // has to go first.
        fs::remove_all(bundles_);
        fs::copy(fs::path(LUDO_ASSET_DIR) / "StreamingAssets", bundles_);
        LDLoadingPage::StreamingAssets = bundles_;
        LDLoadingPage::ResetRegistry();
        // Notes the call and fills in the device information, which is cleared below so that each
        // test starts without it.
        LDLoadingPage::TouchWebService = [this] {
            calls.push_back("web");
            CORE::WebConfig::Instance().InitPhoneInfos();
        };
        LDLoadingPage::InitAds = [this] { calls.push_back("ads"); };
        CORE::WebConfig::Instance().ResetPhoneInfos();
    }
    void TearDown() override {
        // The runner goes first, so no screen is still alive when the hooks, the registry and the
        // files it uses are taken away. The hooks hold a pointer to this fixture and must not
        // outlive it.
        runner_.reset();
        LDLoadingPage::TouchWebService = nullptr;
        LDLoadingPage::InitAds = nullptr;
        LDLoadingPage::ResetRegistry();
        LDKeyValueJson::Unload();
        fs::remove_all(bundles_);
        ProfileFixture::TearDown();
    }
    fs::path bundleFile(std::string_view name) const {
        // On disk a bundle carries the encrypted form of its plain name plus the ending .up, so
        // tests can go on using the plain names.
        return bundles_ / (UTILS::Encrypt::EncryptName(LDBundleFiles::NameKey(), name) + ".up");
    }
    // Builds the start-up screen and a menu screen that notes when it opens.
    void open() {
        // The old runner goes first: each installs its clock and puts back the one before.
        runner_.reset();
        // At 30 frames a second one frame lasts 1/30 second, which is the tolerance used in the
        // timing checks.
        runner_ = std::make_unique<eng::HeadlessRunner>(30);
        eng::Runtime& rt = runner_->runtime();
        rt.registerScene("Loading", [](eng::Runtime& r) { LDLoadingPage::BuildScreen(r); });
        rt.registerScene("Menu", [this](eng::Runtime& r) {
            menuOpenedAt = r.time().time();
            r.createObject("MenuRoot");
        });
        rt.loadScene("Loading");
        // Belongs to the runtime just built, so a later open() makes any older copy of this
        // pointer invalid.
        page = rt.findObjectOfType<LDLoadingPage>();
    }
    std::string message() const { return page->Message ? page->Message->text() : ""; }

    fs::path bundles_;
    std::unique_ptr<eng::HeadlessRunner> runner_;
    LDLoadingPage* page = nullptr;
    std::vector<std::string> calls;
    // Negative means the menu has not opened; 0 would be a possible opening time.
    double menuOpenedAt = -1;
};

// Checks the order of a good start. The first frame does all the work, services before bundles,
// and the remaining time is only the wait before the menu.
TEST_F(StartUp, ServicesThenBundlesThenTheMenuThreeSecondsLater) {
    // Neither of the two valid values, so the start must have picked a new one when 0 or 1 is read
    // later.
    LDDataManager::Gender = 7;
    open();
    EXPECT_TRUE(calls.empty());  // nothing before the screen runs
    runner_->step();
    EXPECT_THAT(calls, ElementsAre("web", "ads"));
    EXPECT_TRUE(LDDataManager::Gender == 0 || LDDataManager::Gender == 1);
    EXPECT_EQ(page->Failure(), "");
    EXPECT_EQ(*LDLoadingPage::ScenePlayIndia, "GameIndia");
    EXPECT_EQ(*LDLoadingPage::ScenePlayChina, "GameChina");
    EXPECT_EQ(*LDLoadingPage::ScenePlayGermany, "GameGermany");
    EXPECT_EQ(*LDLoadingPage::SceneMenu, "Menu");
    EXPECT_EQ(*LDLoadingPage::SceneGameOnline, "GameOnline");
    EXPECT_TRUE(runner_->runtime().assets().screen("GameIndia"));
    ASSERT_TRUE(LDLoadingPage::GetLanguageFromAssetBundle("English"));
    EXPECT_FALSE(LDLoadingPage::GetLanguageFromAssetBundle("Klingon"));

    const double started = runner_->runtime().time().time();
    runner_->runUntil([&] { return menuOpenedAt >= 0; }, 10);
    // The opening falls on a whole frame, so it may be off by one frame, with a little room for
    // rounding. The 10 above only ends the run if the menu never opens.
    EXPECT_NEAR(menuOpenedAt - started, 3, 1.0 / 30 + 1e-9);
    // The splash companion counted the launch.
    EXPECT_EQ(LDDataManager::getTimeRanking(), 1);
}

TEST_F(StartUp, TheMenuOpensOnTimeWhenTheWebServiceNeverAnswers) {
    // The default touch: device information and dice service, no answer from any server.
    LDLoadingPage::TouchWebService = nullptr;
    open();
    runner_->step();
    const double started = runner_->runtime().time().time();
    runner_->runUntil([&] { return menuOpenedAt >= 0; }, 10);
    EXPECT_NEAR(menuOpenedAt - started, 3, 1.0 / 30 + 1e-9);
    EXPECT_TRUE(CORE::WebConfig::Instance().HasPhoneInfos());
}

// Each case damages one bundle in a different way. The start must then stop for good, name the
// bundle on the screen and in the log, and give the reason in the log.
TEST_F(StartUp, ABadBundleStopsAtTheBundleStepNamingTheFile) {
    struct Case {
        const char* file;
        std::function<void(const fs::path&)> damage;
        const char* why;
    };
    const Case cases[] = {
        {"gamescene6", [](const fs::path& f) { fs::remove(f); }, "is missing"},
        {"menuscene", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); },
         "checksum"},
        {"gamesceneonline",
         [](const fs::path& f) {
             // Flips one bit in bytes 200, 297, 394 and so on. The length stays the same, so the
             // damage shows only in the content.
             std::string bytes = readAll(f);
             for (std::size_t i = 200; i < bytes.size(); i += 97) bytes[i] ^= 0x10;
             std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
         },
         "checksum"},
        {"datajson",
         [](const fs::path& f) {
             // Scrambled with another key: clear it with ours, scramble it with theirs.
             std::string bytes = readAll(f);
             // The same call serves in both directions: with the right key it clears the bytes,
             // and with another key it scrambles them again.
             UTILS::Encrypt::DecryptBytes(bytes,
                                          UTILS::Encrypt::KeyBytes(LDBundleFiles::DataKey()));
             UTILS::Encrypt::DecryptBytes(bytes, UTILS::Encrypt::KeyBytes("another key"));
             std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
         },
         "not a bundle"},
        {"gamechinasceneonline",
         [](const fs::path& f) {
             // A well-formed bundle scrambled with the right key, so reading it succeeds. It fails
             // later, because its screen names a picture that none of the bundles contains.
             eng::AssetBundle bundle;
             bundle.scenePaths = {"screens/GameChina.screen"};
             bundle.assets.push_back(
                 {eng::AssetStore::Kind::Screen, "GameChina",
                  R"({"format": 1, "screen": "GameChina", "roots": [{"name": "Logo", "image": {"picture": "logo/none"}}]})"});
             std::string bytes = bundle.serialize();
             UTILS::Encrypt::DecryptBytes(bytes,
                                          UTILS::Encrypt::KeyBytes(LDBundleFiles::DataKey()));
             std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
         },
         "\"logo/none\", which no bundle holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Damage is permanent, so each case begins with a fresh copy; otherwise the bundle of an
        // earlier case could fail first.
        fs::remove_all(bundles_);
        fs::copy(fs::path(LUDO_ASSET_DIR) / "StreamingAssets", bundles_);
        c.damage(bundleFile(c.file));
        LDLoadingPage::ResetRegistry();
        LogCapture log;
        open();
        // Well past the three seconds of a good start, so a menu that was merely late would have
        // opened by now.
        runner_->runFor(10);
        EXPECT_LT(menuOpenedAt, 0);
        EXPECT_THAT(message(), HasSubstr(std::string("\"") + c.file + "\""));
        EXPECT_THAT(log.text(), HasSubstr(std::string("bundle ") + c.file));
        EXPECT_THAT(log.text(), HasSubstr(c.why));
        // A failed start leaves nothing behind: the registry names no menu, and no screen is kept
        // from bundles that were read before the bad one.
        EXPECT_EQ(*LDLoadingPage::SceneMenu, "");
        EXPECT_EQ(runner_->runtime().assets().count(eng::AssetStore::Kind::Screen), 0u);
    }
}

// China and Germany use one board scene for both offline and online play, while India has a
// separate one for online play.
TEST_F(StartUp, TheRegistryPicksBoardsByRuleSet) {
    open();
    runner_->step();
    LDBetteryManager::setCurrentRule(LDRuleEnum::CHINA);
    EXPECT_EQ(LDLoadingPage::GAMESCENE(), LDLoadingPage::GAMESCENEONLINE());
    LDBetteryManager::setCurrentRule(LDRuleEnum::GERMANY);
    EXPECT_EQ(LDLoadingPage::GAMESCENE(), "GameGermany");
    EXPECT_EQ(LDLoadingPage::GAMESCENEONLINE(), "GameGermany");
    LDBetteryManager::setCurrentRule(LDRuleEnum::INDIA);
    EXPECT_EQ(LDLoadingPage::GAMESCENE(), "GameIndia");
    EXPECT_EQ(LDLoadingPage::GAMESCENEONLINE(), "GameOnline");
}

TEST_F(StartUp, TheShippedTextsCoverTheKeysTheGameUsesInBothLanguages) {
    open();
    runner_->step();
    for (const char* language : {"ENGLISH", "FRENCH"}) {
        SCOPED_TRACE(language);
        // The language choice is stored before Load(), which reads the table for it.
        CORE::IOManager::Instance().Set(LDDataManager::KEY_LUDO_ONLINE_LANGUAGE_SELECTED, language);
        LDKeyValueJson::Load();
        ASSERT_TRUE(LDKeyValueJson::GetStatusLanguages());
        std::vector<std::string> keys = {
            "TITLE_COLOR", "TITLE_BACKGROUND",  "TITLE_VIBRATION",
            "TITLE_SOUND", "TITLE_SELECT_RULE", "NUMBER_PLAYER_06",
            "TITLE_DAY_2", "TITLE_DAY_8",       "NOTIFICATION_NOT_VIDEO"};
        // Numbers below ten get a leading zero, so 9 gives CHAT_TEXT_09 and 10 gives CHAT_TEXT_10.
        for (int i = 1; i <= 20; ++i)
            keys.push_back((i < 10 ? "CHAT_TEXT_0" : "CHAT_TEXT_") + std::to_string(i));
        for (int i = 1; i <= 11; ++i) {
            const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
            keys.push_back("NAME_MALE_" + n);
            keys.push_back("NAME_FEMALE_" + n);
        }
        for (const std::string& key : keys)
            EXPECT_NE(LDKeyValueJson::GetValue("KEY_LUDO_ONLINE_" + key), "") << key;
    }
    // French was loaded last in the loop, so its table is still the current one here.
    EXPECT_EQ(LDKeyValueJson::GetValue("KEY_LUDO_ONLINE_TITLE_DAY_8"), "Dimanche");
    EXPECT_EQ(LDKeyValueJson::GetName("KEY_LUDO_ONLINE_NAME_FEMALE_01"), "Emma");
}

// The whole path a player's start takes: the tool's bundles, unscrambled and loaded, then
// each board screen made from the loaded data alone (no builder filling gaps) with every
// object its behaviours look up.
TEST_F(StartUp, BundledScreensInstantiateWithEverythingTheirBehavioursFind) {
    open();
    runner_->step();
    ASSERT_EQ(page->Failure(), "");
    const eng::AssetStore& store = runner_->runtime().assets();
    EXPECT_TRUE(store.sound("ROLL_1") && store.sound("MUSIC"));
    // India appears twice because its offline and online boards are separate screens that must
    // hold the same set of objects.
    const std::pair<LDRuleEnum, std::string> boards[] = {
        {LDRuleEnum::INDIA, LDLoadingPage::ScenePlayIndia},
        {LDRuleEnum::INDIA, LDLoadingPage::SceneGameOnline},
        {LDRuleEnum::CHINA, LDLoadingPage::ScenePlayChina},
        {LDRuleEnum::GERMANY, LDLoadingPage::ScenePlayGermany}};
    for (const auto& [rule, screen] : boards) {
        SCOPED_TRACE(screen);
        eng::Runtime& rt = runner_->runtime();
        rt.registerScene(screen, [&](eng::Runtime& r) { eng::ScreenLoader::load(r, screen); });
        rt.loadScene(screen);
        runner_->step();
        // Boards of other seat counts are inactive, so they are looked up from the root.
        const eng::GameObject* root = rt.find("GameScene");
        ASSERT_NE(root, nullptr);
        for (const std::string& path : LDGameSceneBuilder::LookedUpObjects(rule)) {
            // The root was checked above. The other paths lose their leading GameScene/ because
            // findChild() searches from the root downwards.
            if (path == "GameScene") continue;
            EXPECT_NE(root->findChild(path.substr(std::string("GameScene/").size())), nullptr)
                << path;
        }
    }
}

TEST_F(StartUp, TheWebServiceHookRoutesTheAnswerToAFreshDiceServiceAndGrantsConsentOnce) {
    std::function<void()> appInfoDone;
    // Keeps the callback instead of calling it, so the test decides when the answer of the web
    // service arrives.
    LDWS::ReplaceAppInfoDone = [&](std::function<void()> done) {
        appInfoDone = std::move(done);
        return true;
    };
    // Empty means that no consent was ever recorded, which differs from a recorded refusal, false.
    std::optional<bool> consent;
    int consentWrites = 0;
    LDWS::HasConsent = [&] { return consent.has_value(); };
    LDWS::SetConsent = [&](bool granted) {
        consent = granted;
        ++consentWrites;
    };
    open();
    runner_->step();
    ASSERT_TRUE(appInfoDone);
    EXPECT_EQ(consent, std::optional<bool>(true));
    // Raises the call count of the dice service in use. The count of 0 after the answer then shows
    // that a fresh service has taken its place.
    LDController::Instance()->RandomInclude({LDType::_ONE, LDType::_TWO});
    ASSERT_GT(LDController::Instance()->_CallCount, 0);
    appInfoDone();
    EXPECT_EQ(LDController::Instance()->_CallCount, 0);
    // A recorded consent, even a refusal, is left alone on the next start.
    consent = false;
    open();
    runner_->step();
    EXPECT_EQ(consent, std::optional<bool>(false));
    // One write over both starts: the first start recorded consent and the second found an answer
    // already there.
    EXPECT_EQ(consentWrites, 1);
    // The hooks refer to local variables of this test, so they are removed before it returns.
    LDWS::ReplaceAppInfoDone = nullptr;
    LDWS::HasConsent = nullptr;
    LDWS::SetConsent = nullptr;
}

// A type with nothing of its own, just enough to try the template.
class Keeper : public LDSingleton<Keeper> {};

// The first call to Instance() creates an object named after the type that stays through scene
// changes. A second component of the type takes its whole object away by the next frame, and
// Instance() still gives the first.
TEST(LDSingletonTest, TheFirstStaysAndANewcomerDestroysItself) {
    eng::HeadlessRunner runner;
    EXPECT_EQ(Keeper::TypeName(), "Keeper");
    Keeper* first = Keeper::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "Keeper");
    EXPECT_TRUE(first->gameObject()->survivesSceneLoad());
    eng::GameObject* second = runner.runtime().createObject("Second");
    second->add<Keeper>();
    runner.step();
    EXPECT_EQ(runner.runtime().find("Second"), nullptr);
    EXPECT_EQ(Keeper::Instance(), first);
}

}  // namespace
}  // namespace TARN::LUDO
