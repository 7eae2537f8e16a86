// The waiting screen of a room against a room held in memory.
#include <gtest/gtest.h>

#include "../data/ProfileFixture.h"
#include "../online/FakeNetwork.h"
#include "data/LDBetteryManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Text.h"
#include "online/LDMultiplayerManager.h"
#include "online/LDPopupWaittingManager.h"

namespace TARN::LUDO {
namespace {

// Builds the waiting popup by hand, without the menu's layout, and runs it at 30 frames a second
// over a FakeNetwork whose members and limits each test sets directly.
class LDPopupWaittingTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        LDMultiplayerManager::Reset();
        // A static pointer to a member of this fixture. TearDown clears it before net is
        // destroyed.
        LDMultiplayerManager::Network = &net;
        runner.runtime().registerScene("menu", [this](eng::Runtime& rt) {
            eng::GameObject* root = rt.createObject("PopupWaitting");
            root->add<eng::Animator>();
            waiting = root->add<LDPopupWaittingManager>();
            waiting->TxtCountPlayer = rt.createObject("Count", root)->add<eng::Text>();
            waiting->PanelCodeRoom = rt.createObject("Code", root);
            waiting->TxtCodeRoom = waiting->PanelCodeRoom->add<eng::Text>();
            waiting->BtnSwitchOffline = rt.createObject("Offline", root);
            waiting->PopupNote = rt.createObject("Note", root);
            waiting->ListPlayer = rt.createObject("List", root);
            waiting->ItemPlayer = rt.createObject("Item", waiting->ListPlayer);
            waiting->ItemPlayer->add<eng::Text>();
            // The template stays in the list as a hidden child, so childCount() is one more than
            // the number of entries.
            waiting->ItemPlayer->setActive(false);
            waiting->OfferSetup = [this](int table, int chess) { offered = {table, chess}; };
        });
        runner.runtime().loadScene("menu");
        runner.step();
    }
    void TearDown() override {
        LDMultiplayerManager::Network = nullptr;
        LDMultiplayerManager::Reset();
        ProfileFixture::TearDown();
    }

    testing::FakeNetwork net;
    eng::HeadlessRunner runner{30};
    LDPopupWaittingManager* waiting = nullptr;
    // Holds the last setup offered; -1 in both halves means that no offer has come yet.
    std::pair<int, int> offered{-1, -1};
};

TEST_F(LDPopupWaittingTest, AFriendRoomShowsItsFillAndCodeAndFollowsTheMembersPresent) {
    LDMultiplayerManager::setCurrentMode(LDOnlineMode::FRIEND);
    net.seat(3);
    net.maxPlayers = 4;
    net.user = "u-42";
    waiting->Show();
    waiting->UpdateListPlayer();
    runner.runFor(0.5);
    EXPECT_EQ(waiting->TxtCountPlayer->text(), "Player: 3/4");
    // Index 1 is the table for three seats: it follows the three members present, not the four
    // places of the room.
    EXPECT_EQ(LDBetteryManager::getCurrentTableIndex(), 1);
    EXPECT_TRUE(waiting->PanelCodeRoom->activeSelf());
    EXPECT_EQ(waiting->TxtCodeRoom->text(), "Room Code: u-42");
    EXPECT_EQ(waiting->ListPlayer->childCount(), 4u);  // the template and three entries
    // Turns count from zero and members from one, so PLAYER_2 belongs to member 3.
    EXPECT_EQ(LDMultiplayerManager::getPlayerTurn(LDTurnEnum::PLAYER_2), 3);
    EXPECT_TRUE(net.loadedScene.empty());

    // The last place taken: the master closes the room and opens the board for everybody.
    net.seat(4);
    waiting->UpdateListPlayer();
    EXPECT_FALSE(net.open);
    EXPECT_EQ(net.loadedScene, LDMultiplayerManager::GAMESCENEONLINE);
}

TEST_F(LDPopupWaittingTest, TheOfflineOfferComesFifteenSecondsAfterTheLastShowing) {
    LDMultiplayerManager::setCurrentMode(LDOnlineMode::NORMAL);
    LDBetteryManager::setCurrentChessCount(1);
    net.seat(1);
    net.maxPlayers = 3;
    waiting->Show();
    runner.runFor(10);
    // The second showing at 10 s starts the wait again. After 14 s more the offer is still hidden,
    // though 24 s have passed since the first showing; at 25.5 s the new wait is over. A clock
    // kept from the first showing would have made the offer at 15 s.
    waiting->Show();
    runner.runFor(14);
    EXPECT_FALSE(waiting->BtnSwitchOffline->activeSelf());
    EXPECT_FALSE(waiting->PanelCodeRoom->activeSelf());
    runner.runFor(1.5);
    EXPECT_TRUE(waiting->BtnSwitchOffline->activeSelf());
    EXPECT_TRUE(waiting->PopupNote->activeSelf());
    // Table index 1 stands for the room's three places, not for the single member present, and the
    // chess count is the one set at the start.
    EXPECT_EQ(offered, std::make_pair(1, 1));
}

}  // namespace
}  // namespace TARN::LUDO
