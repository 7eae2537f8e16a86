/*
 * Hands the data key to Encrypt and the folder to the loading page, both through static members,
 * before LoadBundles fills the store; a failure is logged with the bundle and the reason.
 */
#include "app/AssetFolder.h"

#include "data/Encrypt.h"
#include "data/LDBundleFiles.h"
#include "engine/AssetStore.h"
#include "engine/Log.h"
#include "shell/LDLoadingPage.h"

namespace app {

bool loadAssetFolder(const std::filesystem::path& folder, eng::AssetStore& store) {
    TARN::UTILS::Encrypt::Initialize(TARN::LUDO::LDBundleFiles::DataKey(), "");
    TARN::LUDO::LDLoadingPage::StreamingAssets = folder / "StreamingAssets";
    std::string file, why;
    if (TARN::LUDO::LDLoadingPage::LoadBundles(store, file, why)) return true;
    eng::Log::error("assets: bundle " + file + " " + why);
    return false;
}

}  // namespace app
