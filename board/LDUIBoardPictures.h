#pragma once

#include <functional>

#include "board/LDSkinLoaders.h"
#include "core/LDEnums.h"
#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng

namespace TARN::LUDO {

class LDChessManager;
class LDChessboardController;

// How a board looks: which picture or tint each cell, house, lane end and token gets from
// the rule set, the seat's artwork colour, the board style and the skin. Pictures come
// from the screen's "Resources" sets, else by their shipped names. Only Ludo boards use
// skins; the others are drawn with palette tints. None of it touches the rules.

// A token: its picture by rule set and colour, the arrow and glow of an offered token.
class LDUIChessController : public eng::Behaviour {
public:
    // The token's record, kept by the board as long as it lives, and the token's own
    // pictures, which live and die with it.
    LDChessManager* ChessManager = nullptr;
    eng::Image* UI = nullptr;
    eng::Image* Arrow = nullptr;
    // The screen's pictures, found by name.
    eng::Handle<eng::GameObject> Resource;

    void LoadUI();
    // The finished-token picture.
    void LoadUIWin();
};

// A cell of the track or of a lane.
class LDUIChessboardIndexController : public eng::Behaviour {
public:
    LDIndexType IndexType = LDIndexType::NORMAL;
    LDColorTableEnum Color = LDColorTableEnum::WHITE;
    LDJoinChessEnum Join = LDJoinChessEnum::NORMAL;
    LDLoadSkinTable objectSkinTable = LDLoadSkinTable::Standard();
    LDLoadSkinCurve objectSkinCurve = LDLoadSkinCurve::Standard();
    // The cell's own pictures, which live and die with it.
    eng::Image* UI = nullptr;
    eng::Image* Arrow = nullptr;
    eng::Image* Center = nullptr;
    eng::Image* ArrowEnd = nullptr;
    // The screen's pictures, found by name.
    eng::Handle<eng::GameObject> Resource;

    LDUIChessboardIndexController& setColor(LDColorTableEnum colour) {
        Color = colour;
        return *this;
    }
    void LoadUI() { LoadForColor(Color, IndexType); }
    void LoadForColor(LDColorTableEnum colour, LDIndexType indexType);
};

// A seat's house with its slots.
class LDUIChessHouseController : public eng::Behaviour {
public:
    // The house's own pictures and slots, which live and die with it.
    eng::Image* UI = nullptr;
    std::vector<eng::Image*> Index;
    LDLoadSkinBoardChess objectSkin = LDLoadSkinBoardChess::Standard();
    LDLoadSkinIdeChess objectSkinSlot = LDLoadSkinIdeChess::Standard();
    LDTurnEnum ColorEnum = LDTurnEnum::PLAYER_0;
    LDColorTableEnum ColorTable = LDColorTableEnum::RED;

    LDUIChessHouseController& setColor(LDColorTableEnum colour) {
        ColorTable = colour;
        return *this;
    }
    void LoadUI();
    // The house of the seat to play is lit ("Open").
    void Focus();
    void NoFocus();
    // Stores this house's seat as the person's.
    void ClickChooseColor();
};

// A cell of a seat's home lane.
class LDUIChessEndController : public eng::Behaviour {
public:
    LDTurnEnum ColorEnum = LDTurnEnum::PLAYER_0;
    LDColorTableEnum ColorTable = LDColorTableEnum::RED;
    LDEndChessEnum EndChess = LDEndChessEnum::FISRT_END;
    LDLoadSkinTable objectSkin = LDLoadSkinTable::Standard();
    LDLoadSkinArrowEndTable objectSkinArrow = LDLoadSkinArrowEndTable::Standard();
    // The cell's own picture, which lives and dies with it.
    eng::Image* UI = nullptr;
    bool isEnd = false;
    // The screen's pictures, found by name.
    eng::Handle<eng::GameObject> Resource;

    LDUIChessEndController& setColor(LDColorTableEnum colour) {
        ColorTable = colour;
        return *this;
    }
    void LoadUI();
    // The numbered lane-end picture 4 / colour / number - 1.
    void LoadForColor(LDColorTableEnum colour, int number);
};

// The board: its picture, backdrop and frame by style; dresses every part of a board
// model with its picture components and colours them by seat.
class LDUIChessboardController : public eng::Behaviour {
public:
    // The board's own pictures and root, which live and die with it.
    eng::Image* UI = nullptr;
    eng::Image* BG = nullptr;
    eng::Image* Frame = nullptr;
    eng::GameObject* ChessboardRoot = nullptr;
    // The screen's pictures, found by name.
    eng::Handle<eng::GameObject> Resource;

    // Adds the pictures of the board, its cells, houses and slots (once per layout).
    void Dress(LDChessboardController& board);
    void LoadUI();
    // Colours cells, lanes and houses by the artwork colour of the seat that owns them.
    void LoadColors(LDChessboardController& board,
                    const std::function<LDColorTableEnum(LDTurnEnum)>& colourOfSeat);
    // Gives a newly made token its picture, arrow and glow.
    static void DressToken(LDChessManager& token);
};

}  // namespace TARN::LUDO
