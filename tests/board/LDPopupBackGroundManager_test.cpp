/*
 * Checks what the settings popup does on its first frame: granting the starting balance, opening
 * its page and filling its titles. Each test goes through launch(), which builds a fresh runner
 * and object tree over the fixture's profile, so two launches in one test act as two starts of the
 * same installation. Balances are read back through LDDataManager and titles through the Text
 * components that launch() attached.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "board/LDPopupBackGroundManager.h"
#include "data/LDDataManager.h"
#include "data/LDKeyValueJson.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Text.h"
#include "tests/data/ProfileFixture.h"

namespace TARN::LUDO {
namespace {

// The menu's settings popup as the menu makes it, on a profile that launches for the first
// time unless the test launched it before.
class BackgroundPopup : public ProfileFixture {
protected:
    // Wires the popup by hand and then runs one frame, so Page1 and the titles must be set before
    // the step. A second call replaces the runner, so a popup pointer from an earlier launch must
    // not be used after it.
    LDPopupBackGroundManager* launch() {
        runner = std::make_unique<eng::HeadlessRunner>(30);
        eng::GameObject* object = runner->runtime().createObject("PopupSetting");
        auto* popup = object->add<LDPopupBackGroundManager>();
        popup->Page1 = runner->runtime().createObject("Page1", object);
        // Page1 starts hidden, so finding it active after the step shows that the popup opened it.
        popup->Page1->setActive(false);
        for (eng::Text*& title : popup->Titles)
            title = runner->runtime().createObject("Title", object)->add<eng::Text>();
        runner->step();
        return popup;
    }
    // The runner goes first, while the profile its components may use is still set up. The
    // language source is static and would otherwise carry over into the next test.
    void TearDown() override {
        runner.reset();
        LDKeyValueJson::LanguageSource = nullptr;
        LDKeyValueJson::Unload();
        ProfileFixture::TearDown();
    }
    std::unique_ptr<eng::HeadlessRunner> runner;
};

TEST_F(BackgroundPopup, TheFirstLaunchGrantsTheStartingBalanceOnceAndOpensOnPageOne) {
    // Seven chips beforehand show that the grant sets the balance: the result is 1000, not 1007.
    LDDataManager::setPlayerChip(7);
    const LDPopupBackGroundManager* first = launch();
    EXPECT_EQ(LDDataManager::getPlayerChip(), 1000);
    EXPECT_EQ(LDDataManager::getPlayerGem(), 100);
    EXPECT_TRUE(first->IsOpen());
    EXPECT_TRUE(first->Page1->activeSelf());

    // Spending, then launching again: no second grant, and the popup waits to be asked.
    LDDataManager::setPlayerChip(250);
    newRun();
    const LDPopupBackGroundManager* second = launch();
    EXPECT_EQ(LDDataManager::getPlayerChip(), 250);
    EXPECT_EQ(LDDataManager::getPlayerGem(), 100);
    EXPECT_FALSE(second->IsOpen());
    EXPECT_FALSE(second->Page1->activeSelf());
}

TEST_F(BackgroundPopup, ItsTitlesTakeTheLanguagesTextsOnlyWhenATableIsLoaded) {
    LDPopupBackGroundManager* plain = launch();
    for (const eng::Text* title : plain->Titles) EXPECT_EQ(title->text(), "");

    // The source must be in place before Load(). It answers the UserName asset with an empty list
    // and other names with the four titles.
    LDKeyValueJson::LanguageSource = [](std::string_view asset) -> std::optional<std::string> {
        if (asset == "UserName") return "[]";
        return R"([{"key": "KEY_LUDO_ONLINE_TITLE_COLOR", "value": "Couleur"},
                   {"key": "KEY_LUDO_ONLINE_TITLE_BACKGROUND", "value": "Fond"},
                   {"key": "KEY_LUDO_ONLINE_TITLE_VIBRATION", "value": "Vibreur"},
                   {"key": "KEY_LUDO_ONLINE_TITLE_SOUND", "value": "Son"}])";
    };
    LDKeyValueJson::Load();
    const LDPopupBackGroundManager* localized = launch();
    const char* expected[] = {"Couleur", "Fond", "Vibreur", "Son"};
    for (std::size_t i = 0; i < localized->Titles.size(); ++i)
        EXPECT_EQ(localized->Titles[i]->text(), expected[i]);
}

}  // namespace
}  // namespace TARN::LUDO
