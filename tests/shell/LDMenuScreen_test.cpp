/*
 * Checks the built menu screen against the code that runs on it: that it holds the objects the
 * menu looks up, that its setup lists stack properly, and that its labels follow the language. The
 * tests read the screen with builtMenu() and hand it to a fresh run, either through launch() or
 * directly through the asset store. Rule, mode and language tables are static state shared with
 * other tests, so a test that changes them puts them back at its end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "MenuFixture.h"
#include "data/LDKeyValueJson.h"
#include "engine/ScreenLoader.h"
#include "engine/ScrollRect.h"
#include "engine/Transform.h"
#include "shell/LDButtonChangeLanguageController.h"
#include "shell/LDButtonChooseGameController.h"
#include "shell/LDListButtonChooseGameController.h"
#include "shell/LDPopupStatisticManager.h"

namespace TARN::LUDO::testing {
namespace {

// A file that cannot be opened gives an empty string rather than an error, which is why callers
// check for that first. Binary mode keeps the bytes as they are on disk.
std::string builtMenu() {
    std::ifstream in(std::string(LUDO_ASSET_DIR) + "/screens/Menu.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The history's row template and its board view make their own children.
bool madeByItsBehaviour(const std::string& path) {
    // Matches by prefix without a closing slash, so a path such as
    // Menu/PopupHistory/RowHistory/Text is left out, and so is a sibling whose name merely begins
    // with RowHistory.
    for (const char* own : {"Menu/PopupHistory/RowHistory", "Menu/PopupChessboard/Chessboard"})
        if (path.starts_with(own)) return true;
    return false;
}

// Walks depth first and builds each path from its parent's, for example Menu, then Menu/Header,
// then Menu/Header/TxtChip. Skipping an object skips everything below it. Siblings with the same
// name share one entry, so the set tells which paths exist, not how often.
void collect(const eng::GameObject* object, const std::string& path, std::set<std::string>& out) {
    if (madeByItsBehaviour(path)) return;
    out.insert(path);
    for (std::size_t i = 0; i < object->childCount(); ++i)
        collect(object->child(i), path + "/" + object->child(i)->name(), out);
}

// Gives an empty set when there is no Menu object; the test checks for that object before
// comparing, since an empty set would pass the loop unnoticed.
std::set<std::string> pathsOf(eng::Runtime& rt) {
    std::set<std::string> paths;
    if (const eng::GameObject* menu = rt.find("Menu")) collect(menu, "Menu", paths);
    return paths;
}

using MenuScreen = MenuFixture;

// The builder makes a bare object for every one the screen lacks, so a screen that holds
// everything the menu's behaviours look up leaves the builder nothing to make.
TEST_F(MenuScreen, TheCompiledMenuHoldsEveryObjectTheMenuLooksUp) {
    const std::string screen = builtMenu();
    ASSERT_FALSE(screen.empty()) << "no built menu in " << LUDO_ASSET_DIR;
    // The first of three runs loads the screen alone, without the menu scene, so laidOut holds
    // exactly what the file provides.
    runner_ = std::make_unique<eng::HeadlessRunner>(30);
    rt().assets().put(eng::AssetStore::Kind::Screen, LDMenuSceneBuilder::kScreen, screen);
    ASSERT_FALSE(eng::ScreenLoader::load(rt(), LDMenuSceneBuilder::kScreen).empty());
    const std::set<std::string> laidOut = pathsOf(rt());
    runner_.reset();

    // The second run has no screen, so the builder makes the objects the menu asks for. Each of
    // those paths must be in the file; the file may hold more.
    launch();
    ASSERT_NE(rt().find("Menu"), nullptr);
    std::set<std::string> bare = pathsOf(rt());
    for (const std::string& path : bare) EXPECT_TRUE(laidOut.count(path)) << path;

    // The third run combines both. Equal sets mean that the builder added nothing: one missing
    // object would appear here as a path that laidOut lacks.
    runner_.reset();
    runner_ = std::make_unique<eng::HeadlessRunner>(30);
    rt().assets().put(eng::AssetStore::Kind::Screen, LDMenuSceneBuilder::kScreen, screen);
    LDMenuSceneBuilder::RegisterScenes(rt());
    rt().loadScene(LDScenes::SceneMenu);
    frames(2);
    EXPECT_EQ(pathsOf(rt()), laidOut);
    // The laid-out screen plays as the bare one does.
    EXPECT_EQ(object("Menu/BtnPlay")->transform().size(), (eng::Vec2{480, 120}));
    ASSERT_TRUE(press("Menu/BtnPlay"));
    ASSERT_TRUE(press("Menu/PopupChooseRule/Panel/BtnRule0"));
    EXPECT_TRUE(isOpen("Menu/PopupStatistic"));
}

// Hidden setups leave no holes: the shown buttons stack from the top of the content, the
// last-setup button first, inside the content and clear of each other at every height.
TEST_F(MenuScreen, SetupListsStackTheirShownButtonsInsideTheContent) {
    const std::string screen = builtMenu();
    ASSERT_FALSE(screen.empty()) << "no built menu in " << LUDO_ASSET_DIR;
    launch(screen);
    for (LDRuleEnum rule : {LDRuleEnum::INDIA, LDRuleEnum::CHINA, LDRuleEnum::GERMANY}) {
        for (bool online : {false, true}) {
            // Rule and mode are set before Show(), so that the popup opens for this combination.
            LDBetteryManager::setCurrentRule(rule);
            LDBetteryManager::setModeOnline(online);
            auto* popup = rt().find(online ? "Menu/PopupOnline" : "Menu/PopupStatistic")
                              ->get<LDPopupStatisticManager>();
            popup->Show();
            const eng::Transform& content = popup->ListButton->Scroll->content()->transform();
            std::vector<const eng::Transform*> shown;
            for (const auto& button : popup->ListButton->ButtonChooseGameControllers) {
                if (!button->gameObject()->activeSelf()) continue;
                // The last-setup button goes to the front wherever it stands in the vector; the
                // others keep their order.
                if (button->isNeedLoadPlayMode)
                    shown.insert(shown.begin(), &button->transform());
                else
                    shown.push_back(&button->transform());
            }
            ASSERT_FALSE(shown.empty());
            // Holds the lower edge of the button before, starting at the top of the content. With
            // a content height of 1000 it starts at 500; a button 100 high centred at 440 has its
            // top at 490, which fits, and lowers the limit to 390 for the next. The small
            // tolerance absorbs rounding.
            double above = content.size().y / 2;
            for (const eng::Transform* t : shown) {
                // The scale counts too, since a button drawn smaller takes up less height than its
                // size says.
                const double half = t->size().y * t->localScale().y / 2;
                EXPECT_LE(t->localPosition().y + half, above + 1e-6) << static_cast<int>(rule);
                above = t->localPosition().y - half;
            }
            // After the loop this is the lower edge of the last button, which must not fall below
            // the bottom of the content.
            EXPECT_GE(above, -content.size().y / 2 - 1e-6) << static_cast<int>(rule);
            popup->Close();
        }
    }
    LDBetteryManager::setCurrentRule(LDRuleEnum::INDIA);
    LDBetteryManager::setModeOnline(false);
}

// The language buttons store the choice and put the chosen table's texts into every label
// the screen gave a key, at once.
TEST_F(MenuScreen, ChoosingALanguageRelabelsTheMenu) {
    const std::string screen = builtMenu();
    ASSERT_FALSE(screen.empty()) << "no built menu in " << LUDO_ASSET_DIR;
    // Stands in for the language files with one key in two languages, so the expected label is
    // known exactly. Tables other than these three count as missing.
    LDKeyValueJson::LanguageSource = [](std::string_view asset) -> std::optional<std::string> {
        if (asset == "English")
            return R"([{"key": "KEY_LUDO_ONLINE_TITLE_SOUND", "value": "Sound"}])";
        if (asset == "French") return R"([{"key": "KEY_LUDO_ONLINE_TITLE_SOUND", "value": "Son"}])";
        if (asset == "UserName") return "[]";
        return std::nullopt;
    };
    // Loaded before the launch, so the label already reads the English text when the menu appears.
    LDKeyValueJson::Load();
    launch(screen);
    const std::string label = "Menu/PopupSetting/Panel/Page1/TxtSound";
    EXPECT_EQ(text(label), "Sound");
    ASSERT_TRUE(press("Menu/PopupSetting/Panel/Page1/Language/Lang1"));
    // Read straight after the press, with no frame or relaunch between, because the change has to
    // be immediate.
    EXPECT_EQ(text(label), "Son");
    EXPECT_EQ(LDButtonChangeLanguageController::Current(), LDKeyValueJson::kFrench);
    EXPECT_TRUE(object("Menu/PopupSetting/Panel/Page1/Language/Lang1/Mark")->activeSelf());
    // The mark has to leave the old language as well as appear on the new one.
    EXPECT_FALSE(
        object("Menu/PopupSetting/Panel/Page1/Language/Lang0")->findChild("Mark")->activeSelf());
    relaunch();
    EXPECT_EQ(LDButtonChangeLanguageController::Current(), LDKeyValueJson::kFrench)
        << "kept across launches";
    // Cleared only after the relaunch, which still needs the tables.
    LDKeyValueJson::LanguageSource = nullptr;
    LDKeyValueJson::Unload();
}

}  // namespace
}  // namespace TARN::LUDO::testing
