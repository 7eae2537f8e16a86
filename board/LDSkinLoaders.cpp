/*
 * Builds the skin loaders with their shipped picture names and holds the choices too long for the
 * header. A caller takes a loader from Standard(), chains setSkin() and setColor() or the loader's
 * own setter, and ends with LoadUI(). The choice comes down to a list index, and at() turns an
 * index outside the list into an empty name, which means there is no picture. Some loaders also
 * read the table index when they are built.
 */
#include "board/LDSkinLoaders.h"

#include "data/LDBetteryManager.h"

namespace TARN::LUDO {

namespace {

constexpr int kColours = 6;  // RED .. PURPLE
constexpr int kFourSeatTable = 2;

// "skin/<skin>/<part>/0" .. "<count - 1>", the names ludo-assets gives the skin pieces.
std::vector<std::string> family(const char* skin, const char* part, int count) {
    // family("wood", "table", 7) gives "skin/wood/table/0" to "skin/wood/table/6", so a list index
    // equals the number in the name.
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(std::string("skin/") + skin + "/" + part + "/" + std::to_string(i));
    return names;
}

}  // namespace

LDLoadSkinTable LDLoadSkinTable::Standard() {
    LDLoadSkinTable loader;
    // One more than the colours, because index 6 is the white piece.
    loader.lsSprites_Skin_Wood = family("wood", "table", kColours + 1);
    return loader;
}

LDLoadSkinChess LDLoadSkinChess::Standard() {
    LDLoadSkinChess loader;
    loader.lsSprites_Skin_Wood = family("wood", "slot", kColours);
    return loader;
}

std::string LDLoadSkinBoardChess::LoadUI() const {
    // Wood goes by board size and ignores the colour. For the classic skin bySkin() hands back an
    // empty list, so the answer is empty.
    if (wood()) return at(lsSprites_Skin_Wood, fourSeats ? 1 : 0);
    return at(bySkin(lsSprites_Skin_Wood, lsSprites_Skin_Candy, lsSprites_Skin_Vegatable),
              colourIndex());
}

LDLoadSkinBoardChess LDLoadSkinBoardChess::Standard() {
    LDLoadSkinBoardChess loader;
    // The wood houses are the plain wood piece on every board size.
    loader.lsSprites_Skin_Wood = {"skin/wood/table/6", "skin/wood/table/6"};
    loader.lsSprites_Skin_Candy = family("candy", "house", kColours);
    loader.lsSprites_Skin_Vegatable = family("vegetable", "house", kColours);
    // Read once here, so a loader kept across a change of table still answers for the old one.
    loader.fourSeats = LDBetteryManager::getCurrentTableIndex() == kFourSeatTable;
    return loader;
}

LDLoadSkinIdeChess LDLoadSkinIdeChess::Standard() {
    LDLoadSkinIdeChess loader;
    loader.lsSprites_Skin_Wood = family("wood", "slot", kColours);
    loader.lsSprites_Skin_Candy = family("candy", "slot", kColours);
    loader.lsSprites_Skin_Vegatable = family("vegetable", "slot", kColours);
    return loader;
}

int LDLoadSkinCurve::IndexFor(int table, LDJoinChessEnum join) {
    // Tables 0 and 1 pick by join, the others have one curve whatever the join. On table 1 a top
    // join gives 2, a bottom join 3 and any other 4.
    switch (table) {
        case 0:
            return join == LDJoinChessEnum::JOIN_BOTTOM ? 1 : 0;
        case 1:
            return join == LDJoinChessEnum::JOIN_TOP      ? 2
                   : join == LDJoinChessEnum::JOIN_BOTTOM ? 3
                                                          : 4;
        case 2:
            return 7;
        case 3:
            return 5;
        case 4:
            return 6;
        default:
            // at() turns -1 into an empty name, so an unknown table has no curve.
            return -1;
    }
}

std::string LDLoadSkinCurve::LoadUI() const {
    return wood() ? at(lsSprites_Skin_Wood, IndexFor(table, Join)) : "";
}

LDLoadSkinCurve LDLoadSkinCurve::Standard() {
    LDLoadSkinCurve loader;
    // Eight pieces cover IndexFor()'s range 0..7.
    loader.lsSprites_Skin_Wood = family("wood", "curve", 8);
    loader.table = LDBetteryManager::getCurrentTableIndex();
    return loader;
}

std::string LDLoadSkinArrowEndTable::LoadUIBroad4() const {
    if (!wood()) return "";
    // These are positions in the list, not numbers in the picture names: YELLOW takes entry 3,
    // which Standard() fills with "skin/wood/arrowend4/1".
    switch (colour_) {
        case LDColorTableEnum::RED:
            return at(lsSprite_Skin_Wood_Table_4, 0);
        case LDColorTableEnum::YELLOW:
            return at(lsSprite_Skin_Wood_Table_4, 3);
        case LDColorTableEnum::BLUE:
            return at(lsSprite_Skin_Wood_Table_4, 1);
        case LDColorTableEnum::GREEN:
            return at(lsSprite_Skin_Wood_Table_4, 2);
        default:
            return "";
    }
}

LDLoadSkinArrowEndTable LDLoadSkinArrowEndTable::Standard() {
    LDLoadSkinArrowEndTable loader;
    loader.lsSprites_Skin_Wood_Share = family("wood", "arrowend", kColours + 1);
    // Drawn in the list's order: red, blue, green, yellow.
    loader.lsSprite_Skin_Wood_Table_4 = {"skin/wood/arrowend4/0", "skin/wood/arrowend4/2",
                                         "skin/wood/arrowend4/3", "skin/wood/arrowend4/1"};
    return loader;
}

std::string LDLoadSkinBG::LoadUI() const {
    // A skin brings its own background; only the classic one leaves the switch and follows the day
    // or night setting.
    switch (skin_) {
        case LDSkinEnum::SKIN_WOOD:
            return at(lsSprites_Skin, 2);
        case LDSkinEnum::SKIN_CANDY:
            return at(lsSprites_Skin, 3);
        case LDSkinEnum::SKIN_VEGETABLE:
            return at(lsSprites_Skin, 4);
        case LDSkinEnum::CLASSIC:
            break;
    }
    return at(lsSprites_Skin, background == LDBackground::NIGHT ? 1 : 0);
}

LDLoadSkinBG LDLoadSkinBG::Standard() {
    LDLoadSkinBG loader;
    loader.lsSprites_Skin = {"bg/day", "bg/night", "skin/wood/bg", "skin/candy/bg",
                             "skin/vegetable/bg"};
    return loader;
}

LDLoadSkinBGBoardChess LDLoadSkinBGBoardChess::Standard() {
    LDLoadSkinBGBoardChess loader;
    loader.lsSprites_Skin_BG = {"skin/board_bg/0", "skin/board_bg/1"};
    return loader;
}

}  // namespace TARN::LUDO
