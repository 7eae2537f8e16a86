#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace ludo_assets {

// The text assets of assets/texts/<Name>.json, checked: each a JSON array of
// {"key", "value"} texts; every language has exactly the keys of English, in its order,
// so switching language never leaves a label blank.
class TextSources {
public:
    static std::map<std::string, std::string> read(const std::filesystem::path& folder);
};

}  // namespace ludo_assets
