#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AssetStore.h"

namespace eng {

// A bundle of assets as one block of bytes: the scene paths it lists (the first names the
// screen it carries) and assets by kind and name. The byte layout is in docs/assets.md;
// it ends in a checksum, so truncated or altered bytes are refused rather than loaded.
class AssetBundle {
public:
    struct Asset {
        AssetStore::Kind kind;
        std::string name;
        std::string bytes;
    };

    std::vector<std::string> scenePaths;
    std::vector<Asset> assets;

    std::string serialize() const;
    // Nothing, with `error` saying why, when the bytes are not a whole bundle.
    static std::optional<AssetBundle> parse(std::string_view bytes, std::string& error);
    // Moves the assets into the store (the bundle keeps its scene paths).
    void moveInto(AssetStore& store);
    // The screen's name from the first scene path: its file name without folder and extension.
    std::string firstSceneName() const;

    static constexpr char kMagic[4] = {'L', 'D', 'U', 'P'};
    static constexpr std::uint32_t kVersion = 1;
};

}  // namespace eng
