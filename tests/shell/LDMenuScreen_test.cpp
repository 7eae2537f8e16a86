#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "MenuFixture.h"
#include "engine/ScreenLoader.h"
#include "engine/Transform.h"

namespace TARN::LUDO::testing {
namespace {

std::string builtMenu() {
    std::ifstream in(std::string(LUDO_ASSET_DIR) + "/screens/Menu.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The history's row template and its board view make their own children.
bool madeByItsBehaviour(const std::string& path) {
    for (const char* own : {"Menu/PopupHistory/RowHistory", "Menu/PopupChessboard/Chessboard"})
        if (path.starts_with(own)) return true;
    return false;
}

void collect(const eng::GameObject* object, const std::string& path, std::set<std::string>& out) {
    if (madeByItsBehaviour(path)) return;
    out.insert(path);
    for (std::size_t i = 0; i < object->childCount(); ++i)
        collect(object->child(i), path + "/" + object->child(i)->name(), out);
}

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
    runner_ = std::make_unique<eng::HeadlessRunner>(30);
    rt().assets().put(eng::AssetStore::Kind::Screen, LDMenuSceneBuilder::kScreen, screen);
    ASSERT_FALSE(eng::ScreenLoader::load(rt(), LDMenuSceneBuilder::kScreen).empty());
    const std::set<std::string> laidOut = pathsOf(rt());
    runner_.reset();

    launch();
    ASSERT_NE(rt().find("Menu"), nullptr);
    std::set<std::string> bare = pathsOf(rt());
    for (const std::string& path : bare) EXPECT_TRUE(laidOut.count(path)) << path;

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

}  // namespace
}  // namespace TARN::LUDO::testing
