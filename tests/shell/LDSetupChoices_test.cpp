/*
 * Checks the choices made before a game: which setups are listed, how a setup button looks, which
 * stakes can be pressed and how a colour is marked. The rule, the mode and the chips are set
 * through the static managers, and the popup is then shown or reached by presses so that it reads
 * them. The results are read from the controllers and objects of the launched menu, and the choice
 * itself from the managers.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "MenuFixture.h"
#include "engine/Image.h"
#include "engine/ScrollRect.h"
#include "engine/Transform.h"
#include "shell/LDButtonChangeBetController.h"
#include "shell/LDButtonChooseGameController.h"
#include "shell/LDListButtonChooseGameController.h"
#include "shell/LDPopupStatisticManager.h"

namespace TARN::LUDO::testing {
namespace {

using SetupChoices = MenuFixture;
using Pair = std::pair<int, int>;

// The setups each list shows, the last-setup button (offline only) as (-1, -1).
TEST_F(SetupChoices, TheSetupListOffersWhatTheRuleSetAndModeAllow) {
    // Each pair is a table index and a chess count index. Five tables with three counts each make
    // 15 setups.
    const std::set<Pair> all = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1},
                                {2, 2}, {3, 0}, {3, 1}, {3, 2}, {4, 0}, {4, 1}, {4, 2}};
    // Table index 2 is the board for four seats, the one table offered under the rules of China
    // and Germany.
    const std::set<Pair> fourSeats = {{2, 0}, {2, 1}, {2, 2}};
    struct Case {
        LDRuleEnum rule;
        bool online;
        std::set<Pair> setups;
        bool lastSetup;
        float height;
    };
    const Case cases[] = {
        {LDRuleEnum::INDIA, false, all, true, 2715.9f},
        {LDRuleEnum::INDIA, true, {{2, 2}, {0, 2}}, false, 371.2f},
        {LDRuleEnum::CHINA, false, fourSeats, true, 556.8f},
        {LDRuleEnum::CHINA, true, fourSeats, false, 556.8f},
        {LDRuleEnum::GERMANY, false, fourSeats, true, 556.8f},
        {LDRuleEnum::GERMANY, true, fourSeats, false, 556.8f},
    };
    launch();
    // All six cases run on one launched menu, so each popup is shown three times under different
    // rules. Show() has to build its list anew, as a button left from the previous rule would add
    // a pair the case doesn't expect.
    for (const Case& c : cases) {
        LDBetteryManager::setCurrentRule(c.rule);
        LDBetteryManager::setModeOnline(c.online);
        const std::string name = c.online ? "Menu/PopupOnline" : "Menu/PopupStatistic";
        auto* popup = rt().find(name)->get<LDPopupStatisticManager>();
        popup->Show();
        std::set<Pair> shown;
        bool lastShown = false;
        for (const auto& button : popup->ListButton->ButtonChooseGameControllers) {
            if (!button->gameObject()->activeSelf()) continue;
            // The last-setup button is kept apart because it stands for whatever was played last
            // and has no pair of its own to compare.
            if (button->isNeedLoadPlayMode)
                lastShown = true;
            else
                EXPECT_TRUE(shown.emplace(button->TableIndex, button->ChessCount).second);
        }
        EXPECT_EQ(shown, c.setups) << name << " " << static_cast<int>(c.rule);
        EXPECT_EQ(lastShown, c.lastSetup) << name << " " << static_cast<int>(c.rule);
        EXPECT_FLOAT_EQ(popup->ListButton->Scroll->content()->transform().size().y, c.height);
        EXPECT_EQ(popup->ListButton->TxtDes->text(),
                  LDListButtonChooseGameController::Title(c.rule));
    }
    // The rule and the mode outlive this test, so they are put back to the values the other tests
    // here start from.
    LDBetteryManager::setCurrentRule(LDRuleEnum::INDIA);
    LDBetteryManager::setModeOnline(false);
}

TEST_F(SetupChoices, ASetupButtonShowsItsTokensAndBackdrop) {
    launch();
    auto* popup = rt().find("Menu/PopupStatistic")->get<LDPopupStatisticManager>();
    popup->Show();
    // (3,2): five seats, four tokens, backdrop 3; (0,0): two seats, two tokens, backdrop 1.
    for (auto [index, tokens, backdrop] : {std::tuple{11, 4, 3}, std::tuple{1, 2, 1}}) {
        LDButtonChooseGameController* button =
            popup->ListButton->ButtonChooseGameControllers[index].get();
        int shown = 0;
        // Adds one for each visible token. The chess count is an index and not the number of
        // tokens: 0 shows two of them and 2 shows four.
        for (eng::GameObject* token : button->ListChessCount) shown += token->activeSelf();
        EXPECT_EQ(shown, tokens) << index;
        EXPECT_EQ(button->ButtonImg->picture(), "menu/setup_" + std::to_string(backdrop));
    }
}

// With 15 chips the player can stake 10 and the default 50, nothing else.
TEST_F(SetupChoices, BetsArePressableOnlyWhenTheChipsCoverThem) {
    launch();
    LDDataManager::setPlayerChip(15);
    // The chips are set before this press opens the play popup, whose stakes are judged against
    // them.
    ASSERT_TRUE(press("Menu/PopupStatistic/Panel/Scroll/Content/Setup0"));
    ASSERT_TRUE(isOpen("Menu/PopupPlayGame"));
    for (int i = 0; i < 12; ++i) {
        auto* bet = object("Menu/PopupPlayGame/Panel/Bets/Bet" + std::to_string(i))
                        ->get<LDButtonChangeBetController>();
        // The default stake of 50 stays available whatever the balance, so a player with few chips
        // can still play. With 15 chips that leaves 10 and 50.
        const bool pressable = bet->Amount() == 50 || bet->Amount() <= 15;
        EXPECT_EQ(bet->Button->interactable(), pressable) << bet->Amount();
        EXPECT_EQ(bet->Gray->activeSelf(), !pressable) << bet->Amount();
    }
    // A grey stake can't be pressed, and the attempt leaves the default of 50 in place.
    EXPECT_FALSE(press("Menu/PopupPlayGame/Panel/Bets/Bet2"));
    EXPECT_EQ(LDBetteryManager::getCurrentBettery(), 50);
    ASSERT_TRUE(press("Menu/PopupPlayGame/Panel/Bets/Bet1"));
    EXPECT_EQ(LDBetteryManager::getCurrentBettery(), 10);
    auto* chosen = object("Menu/PopupPlayGame/Panel/Bets/Bet1")->get<LDButtonChangeBetController>();
    EXPECT_TRUE(chosen->Mark->activeSelf());
    EXPECT_EQ(chosen->ButtonImg->color(), eng::Color::white());
    auto* other = object("Menu/PopupPlayGame/Panel/Bets/Bet0")->get<LDButtonChangeBetController>();
    EXPECT_FALSE(other->Mark->activeSelf());
    // A stake that isn't chosen is darkened, and it loses its mark as well.
    EXPECT_FLOAT_EQ(other->ButtonImg->color().r, 0.6509434f);
}

TEST_F(SetupChoices, TheColourChoiceIsStoredAndMarked) {
    launch();
    ASSERT_TRUE(press("Menu/PopupSetting/Panel/Page1/Color/Color3"));
    EXPECT_EQ(LDDataManager::getPlayerColor(), LDColorTableEnum::BLUE);
    eng::GameObject* row = object("Menu/PopupSetting/Panel/Page1/Color");
    // All six colours are checked, so a mark left on the earlier choice would be found too.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(row->findChild("Color" + std::to_string(i) + "/Mark")->activeSelf(), i == 3);
}

}  // namespace
}  // namespace TARN::LUDO::testing
