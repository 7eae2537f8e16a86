#pragma once

#include <filesystem>

namespace eng {
class AssetStore;
}

namespace app {

// Fills the asset store from the protected bundles that ludo-assets writes into
// <folder>/StreamingAssets, as the start-up screen does; false (and a log line naming the
// bundle) when one is missing or damaged.
bool loadAssetFolder(const std::filesystem::path& folder, eng::AssetStore& store);

}  // namespace app
