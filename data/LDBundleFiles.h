#pragma once

#include <array>
#include <string_view>

namespace TARN::LUDO {

// The protected bundles: their base names in loading order, their extension, and the keys
// of the build that made them (settings/bundle-keys.txt, built in).
struct LDBundleFiles {
    static constexpr std::array<std::string_view, 7> kNames = {
        "gamescene6", "gamechinasceneonline", "gamegermanysceneonline",
        "menuscene",  "gamesceneonline",      "duplicate",
        "datajson"};
    static constexpr std::string_view kExtension = ".up";

    static std::string_view DataKey();
    static std::string_view NameKey();
};

}  // namespace TARN::LUDO
