/*
 * Opens the compiled match screens and checks that the code finds, keeps and fills the objects
 * laid out in them. Each test goes through open, which reads a screen's text, puts it into a new
 * runtime's asset store and lets the scene builder build from it. The tests then walk the object
 * tree by path and compare it with what the controllers hold: looked-up objects, board cells,
 * result rows and the emoji picker. The returned controller and the objects reached from it belong
 * to the runner, so they last until the next open or TearDown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../data/ProfileFixture.h"
#include "board/LDBoardLayout.h"
#include "board/LDChessboardController.h"
#include "data/LDBetteryManager.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Image.h"
#include "engine/Transform.h"
#include "match/LDGameController.h"
#include "match/LDGameLogicController.h"
#include "match/LDGameSceneBuilder.h"
#include "match/LDPlayerController.h"
#include "match/LDPopupChatEmoji.h"
#include "match/LDPopupGameController.h"
#include "match/LDUIPlayerController.h"

namespace TARN::LUDO {
namespace {

// The screens as the build compiled them from assets/screens.
std::string builtScreen(const std::string& name) {
    // A file that cannot be opened yields an empty string and no error here; open turns that into
    // a null result, which the tests check with ASSERT_NE.
    std::ifstream in(std::string(LUDO_ASSET_DIR) + "/screens/" + name + ".json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ScreenLayout : public ProfileFixture {
protected:
    // The runner goes first, so that the scene's objects are gone before the base fixture takes
    // its own state down.
    void TearDown() override {
        runner_.reset();
        ProfileFixture::TearDown();
    }
    LDGameController* open(LDRuleEnum rule, int seats, const std::string& screen) {
        // Destroys the old runtime before the new one is made. The assignment alone would build
        // the new runner while the old one was still alive. Pointers from an earlier open are dead
        // from here on.
        runner_.reset();
        runner_ = std::make_unique<eng::HeadlessRunner>(30);
        LDBetteryManager::getInstance();
        LDBetteryManager::setModeOnline(false);
        LDBetteryManager::setCurrentRule(rule);
        // Table indices start at two seats: 4 seats give index 2 and 6 seats give index 4,
        // matching the names "Board2" and "Board4".
        LDBetteryManager::setCurrentTableIndex(seats - 2);
        LDBetteryManager::setCurrentChessCount(2);
        LDBetteryManager::setCurrentBettery(50);
        const std::string text = builtScreen(screen);
        if (text.empty()) return nullptr;
        // The text must be in the store under the screen's name before the scene loads, because
        // the builder is given only that name.
        runner_->runtime().assets().put(eng::AssetStore::Kind::Screen, screen, text);
        LDGameController* built = nullptr;
        // The lambda writes to a local variable and reads a parameter by reference, so the scene
        // may be loaded only while this call is running, as it is on the next line.
        runner_->runtime().registerScene(
            "game", [&](eng::Runtime& rt) { built = LDGameSceneBuilder::Build(rt, {}, screen); });
        runner_->runtime().loadScene("game");
        return built;
    }
    std::unique_ptr<eng::HeadlessRunner> runner_;
};

TEST_F(ScreenLayout, EveryObjectTheBoardsLookUpIsInTheirScreen) {
    // INDIA appears twice because two different screens must serve the same list of looked-up
    // objects.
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
            // The root has no path below itself, and cutting "GameScene/" (10 characters) off
            // "GameScene" (9 characters) would make substr throw.
            if (path == "GameScene") continue;
            // Paths are listed from the root while findChild searches below it, so
            // "GameScene/Board2/Dice" becomes "Board2/Dice".
            EXPECT_NE(root->findChild(path.substr(std::string("GameScene/").size())), nullptr)
                << path;
        }
        // The builder kept the laid-out objects rather than making bare ones beside them.
        EXPECT_EQ(root->findChild("Board2/Dice")->transform().size(), (eng::Vec2{72, 72}));
        std::size_t boards = 0;
        // rfind with position 0 matches only at the start of the name, and each match adds 1 to
        // the count.
        for (std::size_t i = 0; i < root->childCount(); ++i)
            boards += root->child(i)->name().rfind("Board", 0) == 0;
        EXPECT_EQ(boards, LDBoardLayout::IsOffered(rule, 2) ? 5u : 1u);
    }
}

TEST_F(ScreenLayout, TheBoardsCellsAreTheScreensWhereTheLayoutPutsThem) {
    // These are the two ends of the range of boards, Board0 and Board4.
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
        // Must be fatal, because the loop below indexes the board's cells by the length of the
        // layout's track.
        ASSERT_EQ(board->ListIndex.size(), layout.Track.size());
        for (std::size_t i = 0; i < layout.Track.size(); ++i) {
            const eng::GameObject* cell = board->ListIndex[i]->gameObject();
            // Compares addresses, so a new cell made at the same place would fail. The order
            // counts too: cell i of the board must be the screen's "Index" object with the same
            // number.
            ASSERT_EQ(cell, root->findChild("Track/Index" + std::to_string(i)));
            EXPECT_EQ(cell->transform().localPosition(), layout.Track[i].Position);
        }
        // The whole board fits the canvas width.
        const double unit = root->transform().localScale().x;
        // The root is laid out in its own units, so its width is multiplied by its scale. The
        // result has to lie above 600 and may reach 720, so a board shrunk far too small fails as
        // well.
        EXPECT_LE(root->transform().size().x * unit, 720);
        EXPECT_GT(root->transform().size().x * unit, 600);
    }
}

TEST_F(ScreenLayout, TheResultRowsWriteIntoTheScreensOwnParts) {
    ASSERT_NE(open(LDRuleEnum::INDIA, 6, "GameIndia"), nullptr);
    const eng::GameObject* row =
        runner_->runtime().find("GameScene")->findChild("Board4/Popups/PopupResult/Player5");
    ASSERT_NE(row, nullptr);
    // A second "TxtName" would mean that the code had added its own text beside the one laid out
    // in the screen.
    std::size_t names = 0;
    for (std::size_t i = 0; i < row->childCount(); ++i) names += row->child(i)->name() == "TxtName";
    EXPECT_EQ(names, 1u);
    // The size the result popup's screen source gives the row's name.
    EXPECT_EQ(row->findChild("TxtName")->transform().size(), (eng::Vec2{220, 50}));
}

// The bubbles alive in a picker's popup object.
std::vector<eng::GameObject*> bubblesIn(const eng::GameObject& popup, const std::string& name) {
    // Children that are switched off or already being destroyed can still hang in the tree, so
    // they are filtered out. The tree's order is kept, and the picker test relies on it when it
    // takes the last entry as the newest bubble.
    std::vector<eng::GameObject*> out;
    for (std::size_t i = 0; i < popup.childCount(); ++i)
        if (eng::GameObject* child = popup.child(i);
            child->name() == name && child->activeSelf() && !child->destroying())
            out.push_back(child);
    return out;
}

TEST_F(ScreenLayout, TheScreensEmojiPickerSendsABubbleToThePersonsSeat) {
    LDGameController* screen = open(LDRuleEnum::INDIA, 4, "GameIndia");
    ASSERT_NE(screen, nullptr);
    runner_->runFor(1);
    LDGameLogicController* game = screen->GetGameLogicController();
    LDPopupChatEmoji* picker = game->PopupGameController->PopupChatEmoji;
    ASSERT_EQ(picker->ListEmoji.size(), 22u) << "the screen's sticker list";
    EXPECT_EQ(picker->ListEmoji[21], "emoji/21");
    const eng::GameObject* container = picker->Container;
    ASSERT_EQ(container->childCount(), 22u);
    // The buttons fill a grid inside the panel's container, none over another.
    const eng::Vec2 area = container->transform().size();
    // Positions are taken from the centre of the container, so a button fits when its distance
    // from the centre plus half its size is at most half the container. The 1e-9 absorbs rounding.
    for (std::size_t i = 0; i < container->childCount(); ++i) {
        const eng::Transform& a = container->child(i)->transform();
        EXPECT_LE(std::abs(a.localPosition().x) + a.size().x / 2, area.x / 2 + 1e-9) << i;
        EXPECT_LE(std::abs(a.localPosition().y) + a.size().y / 2, area.y / 2 + 1e-9) << i;
        // Comparing with earlier buttons only visits each pair once. Two buttons are clear of each
        // other when their centres are at least one width apart sideways or one height apart
        // vertically.
        for (std::size_t j = 0; j < i; ++j) {
            const eng::Transform& b = container->child(j)->transform();
            EXPECT_TRUE(std::abs(a.localPosition().x - b.localPosition().x) >= a.size().x ||
                        std::abs(a.localPosition().y - b.localPosition().y) >= a.size().y)
                << i << " over " << j;
        }
    }

    LDPlayerController* person = game->getUser();
    ASSERT_NE(person, nullptr);
    auto* panel = person->gameObject()->getInChildren<LDUIPlayerController>();
    ASSERT_TRUE(panel->ChatEmoji->gameObject()->activeInHierarchy());
    ASSERT_TRUE(panel->ChatEmoji->click());
    EXPECT_TRUE(picker->Anim->getBool(eng::Animator::kOpen));
    // Child 5 is the button of entry 5 in the sticker list; one tap both sends the emoji and
    // closes the picker.
    ASSERT_TRUE(container->child(5)->get<eng::Button>()->click());
    EXPECT_FALSE(picker->Anim->getBool(eng::Animator::kOpen));
    // The bubble stays in view once the picker is closed: it is not inside the picker.
    std::vector<eng::GameObject*> shown = bubblesIn(*picker->gameObject(), "BubbleEmoji");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->get<eng::Image>()->picture(), "ui/bubble");
    // The balloon is itself an Image, so the emoji is looked for as the last picture among the
    // images found.
    EXPECT_EQ(shown[0]->getAllInChildren<eng::Image>().back()->picture(), "emoji/5");
    // Long enough for the bubble to arrive and short enough for it to be alive, so the pointer in
    // shown is still good.
    runner_->runFor(1.3);
    EXPECT_EQ(shown[0]->transform().position(), person->ChatPosition->transform().position());
    EXPECT_GT(shown[0]->transform().localScale().y, 0) << "the person sits below the board";

    // A seat above the board talks below its panel, the balloon hung upside down and what
    // it shows upright.
    LDPlayerController* top = nullptr;
    // Takes the last seat in the list whose panel lies above the middle.
    for (LDPlayerController* seat : game->ListPlayer)
        if (seat->transform().localPosition().y > 0) top = seat;
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(top->gameObject()
                     ->getInChildren<LDUIPlayerController>(true)
                     ->ChatEmoji->gameObject()
                     ->activeSelf());
    EXPECT_LT(top->ChatPosition->transform().position().y, top->transform().position().y);
    // Lets the person's bubble run out before the next one is sent.
    runner_->runFor(3);
    const LDTurnEnum colour = top->PlayerManager.PlayerColorEnum;
    // Target and owner are the same seat, so the bubble is at its place from the start and needs
    // no time to fly.
    game->SendEmojiMP(2, colour, colour);
    // The newest bubble; the computers may be greeting the table beside it.
    shown = bubblesIn(*picker->gameObject(), "BubbleEmoji");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()->transform().position(), top->ChatPosition->transform().position());
    // A negative height scale turns the balloon over. The emoji inside must be turned once more,
    // which shows as a positive scale over the whole chain of parents.
    EXPECT_LT(shown.back()->transform().localScale().y, 0);
    EXPECT_GT(shown.back()->findChild("Emoji")->transform().lossyScale().y, 0);
}

}  // namespace
}  // namespace TARN::LUDO
