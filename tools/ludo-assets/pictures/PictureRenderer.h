#pragma once

#include <string>
#include <vector>

#include "tools/ludo-assets/pictures/PictureCatalog.h"

namespace ludo_assets {

// Draws every picture of a catalog into PNG bytes, in the catalog's order, on all cores.
class PictureRenderer {
public:
    struct Rendered {
        std::string name;
        double width;
        double height;
        std::string png;
    };

    static std::vector<Rendered> render(const PictureCatalog& catalog);
    // Frees the font and pattern caches Cairo and fontconfig keep for the whole process;
    // call once when no more drawing follows, so leak checks see only real leaks.
    static void releaseCaches();
    // One PNG showing every picture in a grid with its name under it, for looking at.
    static std::string contactSheet(const std::vector<Rendered>& pictures);
};

}  // namespace ludo_assets
