/*
 * Loads each .json file directly inside a folder, checks its rows, and returns the original text
 * by file stem. Key lists are gathered in a first pass and compared afterwards, because the
 * directory may deliver English after the languages measured against it.
 */
#include "tools/ludo-assets/TextSources.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "tools/ludo-assets/SourceError.h"

namespace ludo_assets {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

std::vector<std::string> keysOf(const Json& table, const fs::path& file) {
    if (!table.is_array()) throw SourceError(file.string() + ": not a JSON array");
    std::vector<std::string> keys;
    for (const Json& row : table) {
        // Exactly two members are accepted, so an extra member is refused as well. The row number
        // in the error counts from 1, since each earlier row has added one key.
        if (!row.is_object() || row.size() != 2 || !row.contains("key") ||
            !row["key"].is_string() || !row.contains("value") || !row["value"].is_string())
            throw SourceError(file.string() + ": row " + std::to_string(keys.size() + 1) +
                              " is not {\"key\": text, \"value\": text}");
        keys.push_back(row["key"].get<std::string>());
    }
    return keys;
}

}  // namespace

std::map<std::string, std::string> TextSources::read(const fs::path& folder) {
    std::map<std::string, std::string> texts;
    std::map<std::string, std::vector<std::string>> keys;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const Json table = Json::parse(text.str(), nullptr, false);
            if (table.is_discarded()) throw SourceError(entry.path().string() + ": not valid JSON");
            const std::string name = entry.path().stem().string();
            keys[name] = keysOf(table, entry.path());
            texts[name] = text.str();
        }
    }
    // A missing folder leaves the map empty and ends here too.
    if (!keys.count("English") || !keys.count("UserName"))
        throw SourceError(folder.string() + ": English.json and UserName.json are required");
    for (const auto& [name, list] : keys) {
        // UserName is required but may have its own keys.
        if (name == "English" || name == "UserName") continue;
        // Comparing vectors checks order as well as content, so the same keys in another order are
        // refused.
        if (list != keys["English"])
            throw SourceError(
                (folder / (name + ".json")).string() +
                ": its keys differ from English.json (each key once, in the same order)");
    }
    return texts;
}

}  // namespace ludo_assets
