#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/SubKeyValueJson.h"
#include "engine/Behaviour.h"
#include "engine/Context.h"

namespace eng {
class Text;
}

namespace TARN::LUDO {

// The localized text table of the selected language and the name table, loaded from the
// data bundle when the object is created. Screens ask GetStatusLanguages() first and show
// their own English texts when it is false.
class LDKeyValueJson : public eng::Behaviour {
public:
    static inline eng::PerGame<std::vector<SubKeyValueJson>> subKeyValues;
    static inline eng::PerGame<std::vector<SubKeyValueJson>> subKeyNameBot;

    // The text of a named text asset of the data bundle, or nothing; the start-up screen
    // installs it once the bundles are loaded.
    static inline eng::PerGame<std::function<std::optional<std::string>(std::string_view)>>
        LanguageSource;

    // Profile values of the language setting and the text asset each one selects.
    static constexpr std::string_view kEnglish = "ENGLISH";
    static constexpr std::string_view kFrench = "FRENCH";
    static std::string AssetOfLanguage(std::string_view language);

    void awake() override { Load(); }

    static void Load();
    // Forgets both tables, as before the first load (tests, a language change).
    static void Unload();
    static bool GetStatusLanguages() { return textsLoaded_ && namesLoaded_; }
    static std::string GetValue(std::string_view key);
    static std::string GetName(std::string_view key);
    static void GetTextForGame(eng::Text* text, std::string_view key, std::string_view suffix);
    static void GetNameBotForGame(eng::Text* text, std::string_view key);

private:
    static inline eng::PerGame<bool> textsLoaded_{false};
    static inline eng::PerGame<bool> namesLoaded_{false};
};

}  // namespace TARN::LUDO
