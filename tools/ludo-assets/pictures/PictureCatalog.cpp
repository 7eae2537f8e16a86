/*
 * Collects named drawings and builds the full set. Each family adds its own pictures to one
 * catalog, and only then are the names compared across all of them.
 */
#include "tools/ludo-assets/pictures/PictureCatalog.h"

#include <set>
#include <stdexcept>

namespace ludo_assets {

void PictureCatalog::add(std::string name, double width, double height,
                         std::function<void(cairo_t*, double, double)> draw) {
    // Only stores the drawing without running it, and does not look for duplicates.
    pictures_.push_back({std::move(name), width, height, std::move(draw)});
}

PictureCatalog PictureCatalog::standard() {
    PictureCatalog catalog;
    addDicePictures(catalog);
    addTokenPictures(catalog);
    addBoardPictures(catalog);
    addSkinPictures(catalog);
    addUiPictures(catalog);
    addFacePictures(catalog);
    addMenuPictures(catalog);
    addRewardPictures(catalog);
    addAdPictures(catalog);
    addSymbolPictures(catalog);
    addMoreGamePictures(catalog);
    // insert reports false for a name already present, so a clash between any two families stops
    // the build of the catalog.
    std::set<std::string> names;
    for (const Picture& picture : catalog.pictures_)
        if (!names.insert(picture.name).second)
            throw std::logic_error("two pictures are named " + picture.name);
    return catalog;
}

}  // namespace ludo_assets
