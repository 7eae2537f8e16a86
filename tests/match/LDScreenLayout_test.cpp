#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "../data/ProfileFixture.h"
#include "board/LDBoardLayout.h"
#include "board/LDChessboardController.h"
#include "data/LDBetteryManager.h"
#include "engine/HeadlessRunner.h"
#include "match/LDGameController.h"
#include "match/LDGameLogicController.h"
#include "match/LDGameSceneBuilder.h"

namespace TARN::LUDO {
namespace {

// The screens as the build compiled them from assets/screens.
std::string builtScreen(const std::string& name) {
    std::ifstream in(std::string(LUDO_ASSET_DIR) + "/screens/" + name + ".json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ScreenLayout : public ProfileFixture {
protected:
    void TearDown() override {
        runner_.reset();
        ProfileFixture::TearDown();
    }
    LDGameController* open(LDRuleEnum rule, int seats, const std::string& screen) {
        runner_.reset();
        runner_ = std::make_unique<eng::HeadlessRunner>(30);
        LDBetteryManager::getInstance();
        LDBetteryManager::setModeOnline(false);
        LDBetteryManager::setCurrentRule(rule);
        LDBetteryManager::setCurrentTableIndex(seats - 2);
        LDBetteryManager::setCurrentChessCount(2);
        LDBetteryManager::setCurrentBettery(50);
        const std::string text = builtScreen(screen);
        if (text.empty()) return nullptr;
        runner_->runtime().assets().put(eng::AssetStore::Kind::Screen, screen, text);
        LDGameController* built = nullptr;
        runner_->runtime().registerScene(
            "game", [&](eng::Runtime& rt) { built = LDGameSceneBuilder::Build(rt, {}, screen); });
        runner_->runtime().loadScene("game");
        return built;
    }
    std::unique_ptr<eng::HeadlessRunner> runner_;
};

TEST_F(ScreenLayout, EveryObjectTheBoardsLookUpIsInTheirScreen) {
    const std::pair<LDRuleEnum, const char*> screens[] = {{LDRuleEnum::INDIA, "GameIndia"},
                                                          {LDRuleEnum::INDIA, "GameOnline"},
                                                          {LDRuleEnum::CHINA, "GameChina"},
                                                          {LDRuleEnum::GERMANY, "GameGermany"}};
    for (const auto& [rule, screen] : screens) {
        SCOPED_TRACE(screen);
        ASSERT_NE(open(rule, 4, screen), nullptr) << "no built screen in " << LUDO_ASSET_DIR;
        const eng::GameObject* root = runner_->runtime().find("GameScene");
        ASSERT_NE(root, nullptr);
        for (const std::string& path : LDGameSceneBuilder::LookedUpObjects(rule)) {
            if (path == "GameScene") continue;
            EXPECT_NE(root->findChild(path.substr(std::string("GameScene/").size())), nullptr)
                << path;
        }
        // The builder kept the laid-out objects rather than making bare ones beside them.
        EXPECT_EQ(root->findChild("Board2/Dice")->transform().size(), (eng::Vec2{72, 72}));
        std::size_t boards = 0;
        for (std::size_t i = 0; i < root->childCount(); ++i)
            boards += root->child(i)->name().rfind("Board", 0) == 0;
        EXPECT_EQ(boards, LDBoardLayout::IsOffered(rule, 2) ? 5u : 1u);
    }
}

TEST_F(ScreenLayout, TheBoardsCellsAreTheScreensWhereTheLayoutPutsThem) {
    for (int seats : {2, 6}) {
        SCOPED_TRACE(seats);
        LDGameController* screen = open(LDRuleEnum::INDIA, seats, "GameIndia");
        ASSERT_NE(screen, nullptr);
        LDChessboardController* board =
            screen->GetGameLogicController()->ChessboardController.get();
        const eng::GameObject* root =
            runner_->runtime()
                .find("GameScene")
                ->findChild("Board" + std::to_string(seats - 2) + "/ChessboardRoot");
        ASSERT_NE(root, nullptr);
        const LDBoardLayout layout = LDBoardLayout::Build(LDRuleEnum::INDIA, seats);
        ASSERT_EQ(board->ListIndex.size(), layout.Track.size());
        for (std::size_t i = 0; i < layout.Track.size(); ++i) {
            const eng::GameObject* cell = board->ListIndex[i]->gameObject();
            ASSERT_EQ(cell, root->findChild("Track/Index" + std::to_string(i)));
            EXPECT_EQ(cell->transform().localPosition(), layout.Track[i].Position);
        }
        // The whole board fits the canvas width.
        const double unit = root->transform().localScale().x;
        EXPECT_LE(root->transform().size().x * unit, 720);
        EXPECT_GT(root->transform().size().x * unit, 600);
    }
}

TEST_F(ScreenLayout, TheResultRowsWriteIntoTheScreensOwnParts) {
    ASSERT_NE(open(LDRuleEnum::INDIA, 6, "GameIndia"), nullptr);
    const eng::GameObject* row =
        runner_->runtime().find("GameScene")->findChild("Board4/Popups/PopupResult/Player5");
    ASSERT_NE(row, nullptr);
    std::size_t names = 0;
    for (std::size_t i = 0; i < row->childCount(); ++i) names += row->child(i)->name() == "TxtName";
    EXPECT_EQ(names, 1u);
    // The size the result popup's screen source gives the row's name.
    EXPECT_EQ(row->findChild("TxtName")->transform().size(), (eng::Vec2{220, 50}));
}

}  // namespace
}  // namespace TARN::LUDO
