#include "app/AssetFolder.h"

#include <fstream>
#include <sstream>
#include <string>

#include "engine/AssetStore.h"
#include "engine/Log.h"

namespace app {

namespace fs = std::filesystem;

std::size_t loadAssetFolder(const fs::path& folder, eng::AssetStore& store) {
    struct KindFolder {
        const char* name;
        eng::AssetStore::Kind kind;
    };
    std::size_t count = 0;
    for (const KindFolder& k : {KindFolder{"screens", eng::AssetStore::Kind::Screen},
                                KindFolder{"pictures", eng::AssetStore::Kind::Picture},
                                KindFolder{"sounds", eng::AssetStore::Kind::Sound}}) {
        const fs::path root = folder / k.name;
        std::error_code error;
        if (!fs::is_directory(root, error)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            if (!in) {
                eng::Log::error("assets: cannot read " + entry.path().string());
                continue;
            }
            fs::path name = fs::relative(entry.path(), root).replace_extension();
            store.put(k.kind, name.generic_string(), bytes.str());
            ++count;
        }
    }
    if (count == 0) eng::Log::warning("assets: nothing found in " + folder.string());
    return count;
}

}  // namespace app
