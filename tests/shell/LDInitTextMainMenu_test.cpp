/*
 * Checks how menu labels get their translated texts: CollectLabels() gathers the texts that have a
 * key, and InitText() replaces them from the language table. Until LDKeyValueJson::Load() has run,
 * the labels keep the text they were drawn with.
 */
#include <gtest/gtest.h>

#include "../data/ProfileFixture.h"
#include "data/LDKeyValueJson.h"
#include "engine/HeadlessRunner.h"
#include "engine/Text.h"
#include "shell/LDInitTextMainMenu.h"

namespace TARN::LUDO {
namespace {

class MenuLabels : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // Serves a table with a single key and an empty name list; any other name counts as not
        // found.
        LDKeyValueJson::LanguageSource = [](std::string_view name) -> std::optional<std::string> {
            if (name == "English") return R"([{"key": "K_PLAY", "value": "Play"}])";
            if (name == "UserName") return "[]";
            return std::nullopt;
        };
    }
    void TearDown() override {
        LDKeyValueJson::LanguageSource = nullptr;
        // The loaded table is static, so it is dropped here and the next test starts without one.
        LDKeyValueJson::Unload();
        ProfileFixture::TearDown();
    }
    eng::HeadlessRunner runner;
};

TEST_F(MenuLabels, KeepTheirDrawnTextsUntilTheTableIsLoaded) {
    eng::GameObject* menu = runner.runtime().createObject("Menu");
    eng::GameObject* hidden = runner.runtime().createObject("Hidden", menu);
    auto* play = runner.runtime().createObject("Play", hidden)->add<eng::Text>();
    play->setText("PLAY");
    play->setKey("K_PLAY");
    auto* plain = runner.runtime().createObject("Version", menu)->add<eng::Text>();
    plain->setText("v1");
    hidden->setActive(false);
    auto* init = menu->add<LDInitTextMainMenu>();
    init->CollectLabels(*menu);
    // Only the keyed label is collected, even though its parent is inactive; the version text has
    // no key and is left alone.
    ASSERT_EQ(init->Labels.size(), 1u);
    init->InitText();
    EXPECT_EQ(play->text(), "PLAY");
    LDKeyValueJson::Load();
    init->InitText();
    EXPECT_EQ(play->text(), "Play");
    EXPECT_EQ(plain->text(), "v1");
}

}  // namespace
}  // namespace TARN::LUDO
