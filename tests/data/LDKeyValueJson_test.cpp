/*
 * Tests the loading and lookup of localized text and bot names. The fixture swaps the loader's
 * asset source for an in-memory map, so a test edits that map, picks a language through IOManager,
 * calls Load() and then checks the status flag and lookups. Both the language asset and the
 * "UserName" asset have to parse for the status to be true. A final test pins the exact strings
 * the JSON wrapping helpers build.
 */
#include <gtest/gtest.h>

#include <map>

#include "ProfileFixture.h"
#include "data/IOManager.h"
#include "data/LDDataManager.h"
#include "data/LDJsonHelper.h"
#include "data/LDKeyValueJson.h"
#include "engine/HeadlessRunner.h"
#include "engine/Text.h"

namespace TARN::LUDO {
namespace {

class Localization : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        assets = defaults();
        // The lambda captures this and reads assets at call time, so a test can change the map
        // after SetUp() and the next Load() sees the change. A name not in the map gives nullopt,
        // which stands for a missing asset.
        LDKeyValueJson::LanguageSource =
            [this](std::string_view name) -> std::optional<std::string> {
            const auto it = assets.find(std::string(name));
            if (it == assets.end()) return std::nullopt;
            return it->second;
        };
    }
    static std::map<std::string, std::string> defaults() {
        return {{"English",
                 R"([{"key": "K_PLAY", "value": "Play"}, {"key": "K_PLAY", "value": "Second"},
                                  {"key": "K_GEM", "value": "You receive "}])"},
                {"French", R"([{"key": "K_PLAY", "value": "Jouer"}])"},
                {"UserName", R"([{"key": "N_1", "value": "Emma"}])"}};
    }
    void TearDown() override {
        // Cleared before the fixture goes away, since the static source would otherwise keep a
        // lambda pointing at a destroyed object.
        LDKeyValueJson::LanguageSource = nullptr;
        LDKeyValueJson::Unload();
        ProfileFixture::TearDown();
    }
    void select(std::string_view language) {
        CORE::IOManager::Instance().Set(LDDataManager::KEY_LUDO_ONLINE_LANGUAGE_SELECTED, language);
    }
    std::map<std::string, std::string> assets;
    eng::HeadlessRunner runner;
};

TEST_F(Localization, LookupsTakeTheFirstRowAndAMissingKeyShowsOnlyTheSuffix) {
    // No language is selected first, so this Load() also shows that the stored selection ends up
    // as "ENGLISH".
    LDKeyValueJson::Load();
    ASSERT_TRUE(LDKeyValueJson::GetStatusLanguages());
    EXPECT_EQ(
        CORE::IOManager::Instance().GetString(LDDataManager::KEY_LUDO_ONLINE_LANGUAGE_SELECTED),
        "ENGLISH");
    EXPECT_EQ(LDKeyValueJson::GetValue("K_PLAY"), "Play");
    // Key matching is case sensitive, and a miss gives an empty string rather than the key.
    EXPECT_EQ(LDKeyValueJson::GetValue("k_play"), "");
    EXPECT_EQ(LDKeyValueJson::GetName("N_1"), "Emma");
    auto* label = runner.runtime().createObject("Label")->add<eng::Text>();
    LDKeyValueJson::GetTextForGame(label, "K_GEM", "5 GEM");
    EXPECT_EQ(label->text(), "You receive 5 GEM");
    LDKeyValueJson::GetTextForGame(label, "K_NOWHERE", " GEM");
    EXPECT_EQ(label->text(), " GEM");
    LDKeyValueJson::GetNameBotForGame(label, "N_1");
    EXPECT_EQ(label->text(), "Emma");
}

TEST_F(Localization, TheSecondLanguageAndTheCasesThatLeaveTheTableUnloaded) {
    select("FRENCH");
    LDKeyValueJson::Load();
    EXPECT_TRUE(LDKeyValueJson::GetStatusLanguages());
    EXPECT_EQ(LDKeyValueJson::GetValue("K_PLAY"), "Jouer");

    struct Case {
        const char* language;
        const char* asset;
        const char* text;
    };
    const Case unloaded[] = {
        {"ENGLISH", "English", "[{\"key\": \"K\", \"value\": "},       // not JSON
        {"ENGLISH", "English", "{\"key\": \"K\", \"value\": \"V\"}"},  // not an array
        {"ENGLISH", "English", "[{\"key\": \"K\"}]"},                  // a row without a value
        {"ENGLISH", "UserName", "nonsense"},
        {"KLINGON", "English", "[]"},  // a language with no asset
    };
    // French loaded successfully above, so the first case also proves that a failed Load() turns
    // the status back to false. Each round starts from fresh defaults so that one damaged asset
    // can't affect the next case.
    for (const Case& c : unloaded) {
        SCOPED_TRACE(c.text);
        assets = defaults();
        select(c.language);
        assets[c.asset] = c.text;
        LDKeyValueJson::Load();
        EXPECT_FALSE(LDKeyValueJson::GetStatusLanguages());
    }
    // With the asset gone the source returns nullopt. The lookup must then be empty, not "Jouer"
    // left over from the earlier load.
    assets.erase("English");
    select("ENGLISH");
    LDKeyValueJson::Load();
    EXPECT_FALSE(LDKeyValueJson::GetStatusLanguages());
    EXPECT_EQ(LDKeyValueJson::GetValue("K_PLAY"), "");
}

TEST(LDJsonHelperTest, WrapsABareArrayExactly) {
    EXPECT_EQ(LDJsonHelper::WrapArray("[1]"), "{ \"array\": [1]}");
    EXPECT_EQ(LDJsonHelper::WrapArrayName("[]"), "{ \"name\": []}");
}

}  // namespace
}  // namespace TARN::LUDO
