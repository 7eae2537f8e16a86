#pragma once

#include <string>
#include <vector>

#include "core/LDEnums.h"

namespace TARN::LUDO {

// The skin loaders: each holds picture lists (in index order) and picks one picture for a
// colour and a skin. Setters store and return the loader; LoadUI() answers the picture's
// name, empty when the loader has none for that skin. `Standard()` fills the lists with the
// pictures the game ships. Loaders marked "wood" only have pictures for SKIN_WOOD.
template <class Self>
class LDSkinLoader {
public:
    Self& setColor(LDColorTableEnum colour) {
        colour_ = colour;
        return static_cast<Self&>(*this);
    }
    Self& setSkin(LDSkinEnum skin) {
        skin_ = skin;
        return static_cast<Self&>(*this);
    }

protected:
    // The entry, or empty when the list is shorter.
    static std::string at(const std::vector<std::string>& list, int index) {
        return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : std::string();
    }
    int colourIndex() const { return static_cast<int>(colour_); }
    bool wood() const { return skin_ == LDSkinEnum::SKIN_WOOD; }
    // Candy and vegetable lists beside the wood one.
    const std::vector<std::string>& bySkin(const std::vector<std::string>& woodList,
                                           const std::vector<std::string>& candy,
                                           const std::vector<std::string>& vegetable) const {
        static const std::vector<std::string> none;
        switch (skin_) {
            case LDSkinEnum::SKIN_WOOD:
                return woodList;
            case LDSkinEnum::SKIN_CANDY:
                return candy;
            case LDSkinEnum::SKIN_VEGETABLE:
                return vegetable;
            case LDSkinEnum::CLASSIC:
                break;
        }
        return none;
    }

    LDColorTableEnum colour_ = LDColorTableEnum::RED;
    LDSkinEnum skin_ = LDSkinEnum::CLASSIC;
};

// A track piece per colour, 0..6 (6 is the white piece). Wood.
class LDLoadSkinTable : public LDSkinLoader<LDLoadSkinTable> {
public:
    std::vector<std::string> lsSprites_Skin_Wood;
    std::string LoadUI() const { return wood() ? at(lsSprites_Skin_Wood, colourIndex()) : ""; }
    static LDLoadSkinTable Standard();
};

// A token piece per colour, 0..5. Wood.
class LDLoadSkinChess : public LDSkinLoader<LDLoadSkinChess> {
public:
    std::vector<std::string> lsSprites_Skin_Wood;
    std::string LoadUI() const { return wood() ? at(lsSprites_Skin_Wood, colourIndex()) : ""; }
    static LDLoadSkinChess Standard();
};

// A house picture: per colour for candy and vegetable; wood has one for four-seat boards
// (index 1) and one for the others (index 0).
class LDLoadSkinBoardChess : public LDSkinLoader<LDLoadSkinBoardChess> {
public:
    std::vector<std::string> lsSprites_Skin_Wood, lsSprites_Skin_Candy, lsSprites_Skin_Vegatable;
    // Whether the board is a four-seat one; read from the match settings by Standard().
    bool fourSeats = false;
    std::string LoadUI() const;
    static LDLoadSkinBoardChess Standard();
};

// A house slot picture per colour, 0..5, for every skin.
class LDLoadSkinIdeChess : public LDSkinLoader<LDLoadSkinIdeChess> {
public:
    std::vector<std::string> lsSprites_Skin_Wood, lsSprites_Skin_Candy, lsSprites_Skin_Vegatable;
    std::string LoadUI() const {
        return at(bySkin(lsSprites_Skin_Wood, lsSprites_Skin_Candy, lsSprites_Skin_Vegatable),
                  colourIndex());
    }
    static LDLoadSkinIdeChess Standard();
};

// A curved track piece by the table index and the cell's join. Wood.
class LDLoadSkinCurve : public LDSkinLoader<LDLoadSkinCurve> {
public:
    std::vector<std::string> lsSprites_Skin_Wood;
    LDJoinChessEnum Join = LDJoinChessEnum::NORMAL;
    int table = 0;
    LDLoadSkinCurve& setJoin(LDJoinChessEnum join) {
        Join = join;
        return *this;
    }
    std::string LoadUI() const;
    // The index into the list for the table and join.
    static int IndexFor(int table, LDJoinChessEnum join);
    static LDLoadSkinCurve Standard();
};

// The arrow at the end of a lane: the shared piece per colour, or on four-seat boards the
// tall piece (RED 0, YELLOW 3, BLUE 1, GREEN 2; none for other colours). Wood.
class LDLoadSkinArrowEndTable : public LDSkinLoader<LDLoadSkinArrowEndTable> {
public:
    std::vector<std::string> lsSprites_Skin_Wood_Share, lsSprite_Skin_Wood_Table_4;
    std::string LoadUI() const {
        return wood() ? at(lsSprites_Skin_Wood_Share, colourIndex()) : "";
    }
    std::string LoadUIBroad4() const;
    static LDLoadSkinArrowEndTable Standard();
};

// The screen background: wood 2, candy 3, vegetable 4, classic 1 at night and 0 by day.
class LDLoadSkinBG : public LDSkinLoader<LDLoadSkinBG> {
public:
    std::vector<std::string> lsSprites_Skin;
    LDBackground background = LDBackground::DAY;
    LDLoadSkinBG& setBackground(LDBackground b) {
        background = b;
        return *this;
    }
    std::string LoadUI() const;
    static LDLoadSkinBG Standard();
};

// The backdrop behind the board: 1 for wood, else 0.
class LDLoadSkinBGBoardChess : public LDSkinLoader<LDLoadSkinBGBoardChess> {
public:
    std::vector<std::string> lsSprites_Skin_BG;
    std::string LoadUI() const { return at(lsSprites_Skin_BG, wood() ? 1 : 0); }
    static LDLoadSkinBGBoardChess Standard();
};

}  // namespace TARN::LUDO
