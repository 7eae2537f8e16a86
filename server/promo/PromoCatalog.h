#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ludo::server {

// One title the service promotes. Its picture is either a PNG file the service serves
// itself (read when the catalog loads) or an outside address handed out as it is.
struct PromoTitle {
    std::string gameName;
    std::string description;
    std::string storeLink;
    std::string pictureLink;
    std::string pictureBytes;
};

// The cross-promotion settings file (docs/promo.md): who the calling game is and the
// other titles it promotes. Loading checks every field, so a typing mistake stops the
// server at start instead of answering nonsense.
struct PromoCatalog {
    std::string gameName;
    std::string devName;
    // Empty: any partner may ask.
    std::string partner;
    double tokenLifetimeSeconds = 600;
    std::vector<PromoTitle> titles;

    // Throws std::runtime_error naming the file and the member at fault.
    static PromoCatalog load(const std::filesystem::path& file);

    // The served picture of a title, by the file name its link ends in.
    static std::string pictureFileName(std::size_t index) {
        return "title-" + std::to_string(index) + ".png";
    }
};

}  // namespace ludo::server
