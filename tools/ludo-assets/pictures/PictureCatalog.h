#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace ludo_assets {

// Every picture the game can show, by name, with its logical size and how to draw it.
// Each family of pictures has its own file (DicePictures.cpp, ...) with one add function;
// a feature that needs new pictures adds a family file or entries to one.
class PictureCatalog {
public:
    struct Picture {
        std::string name;
        double width;
        double height;
        std::function<void(cairo_t*, double width, double height)> draw;
    };

    void add(std::string name, double width, double height,
             std::function<void(cairo_t*, double, double)> draw);
    const std::vector<Picture>& pictures() const { return pictures_; }

    // All families.
    static PictureCatalog standard();

private:
    std::vector<Picture> pictures_;
};

// The families.
void addDicePictures(PictureCatalog& catalog);
void addTokenPictures(PictureCatalog& catalog);
void addBoardPictures(PictureCatalog& catalog);
void addSkinPictures(PictureCatalog& catalog);
void addUiPictures(PictureCatalog& catalog);
void addFacePictures(PictureCatalog& catalog);
void addMenuPictures(PictureCatalog& catalog);
// The reward popups and the house advertisements.
void addRewardPictures(PictureCatalog& catalog);
void addAdPictures(PictureCatalog& catalog);
void addSymbolPictures(PictureCatalog& catalog);
// The icons of the maker's other titles on the menu's panel of more games.
void addMoreGamePictures(PictureCatalog& catalog);

}  // namespace ludo_assets
