/*
 * Fills the per-game text and name tables from JSON assets and answers key lookups from them. Load
 * clears both tables, picks the text asset from the stored language setting, wraps each bare array
 * as an object and lets readTable check it. A table is replaced only when its whole asset passes,
 * and each has its own loaded flag; GetStatusLanguages needs both.
 */
#include "data/LDKeyValueJson.h"

#include <nlohmann/json.hpp>

#include "data/IOManager.h"
#include "data/LDDataManager.h"
#include "data/LDJsonHelper.h"
#include "engine/Log.h"
#include "engine/Text.h"

namespace TARN::LUDO {

namespace {

using Json = nlohmann::json;

// The rows of the wrapped array under `member`; nothing when the asset is missing, is not
// JSON or is not an array of {key, value} texts, so the table stays unloaded.
std::optional<std::vector<SubKeyValueJson>> readTable(const std::string& asset,
                                                      const std::string& wrapped,
                                                      const char* member) {
    // With exceptions off, bad JSON comes back as a discarded value, which has to be tested before
    // any member is looked at.
    const Json json = Json::parse(wrapped, nullptr, false);
    if (json.is_discarded() || !json.contains(member) || !json[member].is_array()) {
        eng::Log::error("texts: \"" + asset + "\" is not a JSON array; the built-in texts stay");
        return std::nullopt;
    }
    std::vector<SubKeyValueJson> rows;
    for (const Json& row : json[member]) {
        // One bad row rejects the whole table, so a half-filled table never counts as loaded.
        if (!row.is_object() || !row.contains("key") || !row["key"].is_string() ||
            !row.contains("value") || !row["value"].is_string()) {
            eng::Log::error("texts: \"" + asset + "\" has a row without key and value texts");
            return std::nullopt;
        }
        rows.push_back({row["key"].get<std::string>(), row["value"].get<std::string>()});
    }
    return rows;
}

// Linear search in which the first of any duplicate keys wins. The pointer refers into the table,
// so it must not be kept across a Load or Unload.
const std::string* lookup(const std::vector<SubKeyValueJson>& table, std::string_view key) {
    for (const SubKeyValueJson& row : table)
        if (row.key == key) return &row.value;
    return nullptr;
}

}  // namespace

std::string LDKeyValueJson::AssetOfLanguage(std::string_view language) {
    if (language == kEnglish) return "English";
    if (language == kFrench) return "French";
    return {};
}

void LDKeyValueJson::Load() {
    // Clearing first means a load that fails leaves empty tables and false flags, not the previous
    // language's texts.
    Unload();
    CORE::IOManager& store = CORE::IOManager::Instance();
    const std::string_view setting = LDDataManager::KEY_LUDO_ONLINE_LANGUAGE_SELECTED;
    // Stores English as the choice on first use, even when no LanguageSource is installed yet.
    if (!store.HasKey(setting)) store.Set(setting, kEnglish);
    if (!LanguageSource) return;
    const std::string asset = AssetOfLanguage(store.GetString(setting));
    // A setting other than the two known languages has no asset: the texts stay unloaded, but the
    // names below are still tried.
    if (!asset.empty()) {
        if (const std::optional<std::string> text = LanguageSource(asset)) {
            if (auto rows = readTable(asset, LDJsonHelper::WrapArray(*text), "array")) {
                subKeyValues = std::move(*rows);
                textsLoaded_ = true;
            }
        }
    }
    if (const std::optional<std::string> text = LanguageSource("UserName")) {
        if (auto rows = readTable("UserName", LDJsonHelper::WrapArrayName(*text), "name")) {
            subKeyNameBot = std::move(*rows);
            namesLoaded_ = true;
        }
    }
}

void LDKeyValueJson::Unload() {
    subKeyValues->clear();
    subKeyNameBot->clear();
    textsLoaded_ = false;
    namesLoaded_ = false;
}

// An unknown key and an unloaded table both give an empty text, so the result alone does not tell
// them apart.
std::string LDKeyValueJson::GetValue(std::string_view key) {
    const std::string* value = lookup(subKeyValues, key);
    return value ? *value : std::string();
}

std::string LDKeyValueJson::GetName(std::string_view key) {
    const std::string* value = lookup(subKeyNameBot, key);
    return value ? *value : std::string();
}

void LDKeyValueJson::GetTextForGame(eng::Text* text, std::string_view key,
                                    std::string_view suffix) {
    // With a missing key the label shows the suffix alone.
    if (text != nullptr) text->setText(GetValue(key) + std::string(suffix));
}

void LDKeyValueJson::GetNameBotForGame(eng::Text* text, std::string_view key) {
    if (text != nullptr) text->setText(GetName(key));
}

}  // namespace TARN::LUDO
