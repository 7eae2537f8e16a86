#pragma once

#include <cstddef>
#include <filesystem>

namespace eng {
class AssetStore;
}

namespace app {

// Fills the asset store from the folder ludo-assets writes (screens/<Screen>.json,
// pictures/<name>.png, sounds/<name>.wav or .ogg), names being the paths inside their
// kind's folder without the extension. Returns how many assets it read.
std::size_t loadAssetFolder(const std::filesystem::path& folder, eng::AssetStore& store);

}  // namespace app
