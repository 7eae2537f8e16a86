/*
 * Puts the pictures on a board, its cells, houses, lanes and tokens, and colours them by rule set,
 * skin and seat. Dress() comes first: it measures and fits the board, then gives each part a
 * picture controller with the images it needs. LoadColors() then asks for each seat's colour and
 * has those controllers repaint; parts without a controller are passed over. DressToken() does the
 * same for one token and paints it at once. Images and children are reused when they exist, so
 * dressing again does not pile up duplicates.
 */
#include "board/LDUIBoardPictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "board/LDChessController.h"
#include "board/LDChessHouseIndex.h"
#include "board/LDChessManager.h"
#include "board/LDChessboardController.h"
#include "board/LDChessboradIndex.h"
#include "board/LDColorSymbols.h"
#include "board/LDResourcePictures.h"
#include "board/LDStyleManager.h"
#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Outline.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"

namespace TARN::LUDO {

namespace {

constexpr eng::Color kCream{0.9921569f, 0.9882353f, 0.8941177f, 1};
// Token picture set 3 holds the rule sets 0..2 and then the finished tokens.
constexpr int kFinishedSet = 3;
// A token is drawn a little larger than its cell, its glow larger still.
constexpr double kTokenSize = 1.05;
constexpr double kGlowSize = 1.5;
// Around a house's slots, and around everything on the board, in cells.
constexpr double kHousePad = 0.35;
constexpr double kBoardMargin = 0.3;
// The widest a board is drawn, canvas pixels.
constexpr double kBoardWidth = 708;
// A loop step longer than a corner's diagonal is a leap the board bridges; the band, in cells.
constexpr double kLongestStep = 1.5;
constexpr double kBridgeWidth = 0.42;
constexpr eng::Color kBridgeColour{0.85f, 0.87f, 0.9f, 1};
constexpr eng::Color kBridgeArrow{0.55f, 0.6f, 0.68f, 1};
// The colour-blind shapes, in cells: on a token's head, amid a house's slots, on a lane cell.
constexpr double kSymbolOnToken = 0.4;
constexpr double kSymbolRaise = 0.14;
constexpr double kSymbolInHouse = 0.7;
constexpr double kSymbolOnCell = 0.42;

LDRuleEnum rule() {
    return LDBetteryManager::getCurrentRule();
}
// Skins apply under the INDIA rules only; the other rule sets ignore the chosen skin.
bool skinned() {
    return rule() == LDRuleEnum::INDIA && LDDataManager::getEnumSkin() != LDSkinEnum::CLASSIC;
}

// Entry k of the colour's palette; white for the white piece and unknown colours.
eng::Color shade(LDColorTableEnum colour, int k) {
    // A negative colour becomes a huge unsigned value here and fails the range check too. `k` has
    // no lower check, so callers must pass 0 or more.
    const auto c = static_cast<std::size_t>(colour);
    const auto& palettes = LDConfig::GAMEPLAY::KEY_COLOR;
    if (c >= palettes.size() || k >= static_cast<int>(palettes[c].size()))
        return eng::Color::white();
    return palettes[c][static_cast<std::size_t>(k)];
}

eng::GameObject* resources(eng::GameObject*& cached) {
    // Looked up until found, then kept by the caller; a failed search is repeated on the next
    // call.
    if (cached == nullptr) cached = LDResourcePictures::Find();
    return cached;
}

eng::Image* imageOn(eng::GameObject* object, const std::string& picture) {
    auto* image = object->get<eng::Image>();
    if (image == nullptr) image = object->add<eng::Image>();
    // A picture already on the object stays, so `picture` is only the default for a bare part.
    if (image->picture().empty()) image->setPicture(picture);
    // Decorations must not catch presses meant for what lies beneath them.
    image->setRaycastTarget(false);
    return image;
}

// A picture on its own child, drawn above or below its siblings.
eng::Image* pictureChild(eng::GameObject* parent, const char* name, const std::string& picture,
                         eng::Vec2 size, int order, bool active = true) {
    // Found again by name on a later call, when size, order and active state are set anew.
    eng::GameObject* object = parent->childOrNew(name);
    object->transform().setSize(size);
    object->setDrawOrder(order);
    object->setActive(active);
    return imageOn(object, picture);
}

// A skin loader without a picture for the skin leaves the one the part has.
void setPicture(eng::Image* image, const std::string& picture) {
    if (!picture.empty()) image->setPicture(picture);
}

// Board parts are sized in cells, so the outline is a small fraction of one.
void setOutline(eng::GameObject* object, bool on) {
    auto* outline = object->get<eng::Outline>();
    // The outline is made only when first switched on; switching off a part that has none adds
    // nothing. Its width is taken from the object's size at that moment, so the size must be set
    // before: a part 0.5 wide gets 0.02.
    if (on && outline == nullptr) {
        outline = object->add<eng::Outline>();
        const double d = 0.04 * object->transform().size().x;
        outline->setEffectDistance({d, -d});
    }
    if (outline != nullptr) outline->setEnabled(on);
}

// Where one step of the loop leaps over the middle (the two arms of the two-seat board), a
// band with an arrow leads the eye across; it is no cell, a token crosses it in one step.
void bridgeJumps(LDChessboardController& board) {
    const std::vector<LDChessboradIndex*>& loop = board.ListIndex;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const eng::GameObject* from = loop[i]->gameObject();
        // The modulo joins the last cell back to the first, so the closing step of the loop is
        // checked too.
        const eng::GameObject* to = loop[(i + 1) % loop.size()]->gameObject();
        // Local positions are compared, so neighbouring cells are expected to share a parent.
        const eng::Vec3 a = from->transform().localPosition(), b = to->transform().localPosition();
        const double gap = std::hypot(b.x - a.x, b.y - a.y);
        // A diagonal corner step is about 1.41 cells and stays under the 1.5 limit, so it gets no
        // band.
        if (gap <= kLongestStep || from->parent() == nullptr) continue;
        eng::GameObject* band = from->parent()->childOrNew("Bridge" + std::to_string(i));
        band->transform().setLocalPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
        // Half a cell is left free at each end. From (0, 0) to (0, 4) the gap is 4, so the band is
        // 3 long, centred at (0, 2) and turned 90 degrees.
        band->transform().setSize({gap - 1, kBridgeWidth});
        band->transform().setLocalEulerAngles(
            {0, 0, std::atan2(b.y - a.y, b.x - a.x) * 180 / std::numbers::pi});
        band->setDrawOrder(-1);
        imageOn(band, "ui/white")->setColor(kBridgeColour);
        // As a child of the band the arrow takes over its turn, so it points from the earlier cell
        // to the later one.
        pictureChild(band, "Arrow", "cell/arrow", {0.5, 0.5}, 1)->setColor(kBridgeArrow);
    }
}

}  // namespace

// ---------------------------------------------------------------- token

void LDUIChessController::LoadUI() {
    if (ChessManager == nullptr || UI == nullptr) return;
    // The rule's number doubles as the index of the token picture set, and the colour as the
    // picture within it.
    UI->setPicture(LDResourcePictures::Token(resources(Resource), static_cast<int>(rule()),
                                             static_cast<int>(ChessManager->ColorTable)));
    if (Arrow != nullptr) Arrow->setColor(shade(ChessManager->ColorTable, 0));
    LDColorSymbols::Mark(*gameObject(), ChessManager->ColorTable, {kSymbolOnToken, kSymbolOnToken},
                         {0, kSymbolRaise, 0});
}

void LDUIChessController::LoadUIWin() {
    if (ChessManager == nullptr || UI == nullptr) return;
    // The same lookup as LoadUI() with the finished set in place of the rule's. The arrow keeps
    // its colour.
    UI->setPicture(LDResourcePictures::Token(resources(Resource), kFinishedSet,
                                             static_cast<int>(ChessManager->ColorTable)));
    LDColorSymbols::Mark(*gameObject(), ChessManager->ColorTable, {kSymbolOnToken, kSymbolOnToken},
                         {0, kSymbolRaise, 0});
}

// ---------------------------------------------------------------- cell

void LDUIChessboardIndexController::LoadForColor(LDColorTableEnum colour, LDIndexType indexType) {
    Color = colour;
    IndexType = indexType;
    if (UI == nullptr) return;
    const LDRuleEnum r = rule();
    const bool skin = skinned();
    const LDSkinEnum skinEnum = LDDataManager::getEnumSkin();
    // Only the CHINA rules draw a centre, so one left on the cell is hidden under the others.
    if (Center != nullptr && r != LDRuleEnum::CHINA) Center->gameObject()->setActive(false);
    auto whitePiece = [&] {
        // The loader is shared with the BEGIN case and remembers its last colour, so skin and
        // colour are both set before every LoadUI().
        return objectSkinTable.setSkin(skinEnum).setColor(LDColorTableEnum::WHITE).LoadUI();
    };
    switch (indexType) {
        case LDIndexType::BEGIN:
            // With a skin the start cell gets a coloured piece; otherwise the picture stays and is
            // tinted with the seat's colour.
            if (r == LDRuleEnum::INDIA && skin) {
                setPicture(UI, objectSkinTable.setSkin(skinEnum).setColor(colour).LoadUI());
            } else {
                UI->setColor(shade(colour, 0));
            }
            if (r == LDRuleEnum::INDIA && Arrow != nullptr) {
                // Dress() creates this arrow inactive, so it has to be switched on here.
                Arrow->gameObject()->setActive(true);
                setOutline(Arrow->gameObject(), false);
                Arrow->setColor(eng::Color::white().withAlpha(0.4f));
            }
            break;
        case LDIndexType::STAR:
            if (r == LDRuleEnum::INDIA && skin) {
                setPicture(UI, whitePiece());
            } else {
                // The star comes from the resources when they have it; style 2 also tints it.
                UI->setPicture(
                    LDResourcePictures::Picture(resources(Resource), {4, 9, 0, 0}, "cell/star"));
                if (LDStyleManager::getInstance()->getCurrentStyle() == LDStyleEnum::STYLE_2)
                    UI->setColor(LDConfig::GAMEPLAY::KEY_COLOR_SKIN_2);
            }
            if (Arrow != nullptr) Arrow->gameObject()->setActive(true);
            break;
        case LDIndexType::NORMAL:
            if (r == LDRuleEnum::CHINA) {
                // The cell itself carries the colour, and the outlined cream centre sits on top of
                // it.
                UI->setColor(shade(colour, 0));
                if (Center != nullptr) {
                    Center->setColor(kCream);
                    setOutline(Center->gameObject(), true);
                }
            } else if (Center != nullptr && skin) {
                setPicture(UI, Join == LDJoinChessEnum::NORMAL
                                   ? whitePiece()
                                   : objectSkinCurve.setSkin(skinEnum).setJoin(Join).LoadUI());
            }
            break;
        case LDIndexType::END:
            break;
        case LDIndexType::ARROW_END:
            if (r != LDRuleEnum::INDIA) break;
            if (ArrowEnd != nullptr) {
                // Only the arrow takes the seat's colour. Under a skin the cell beneath stays the
                // white piece.
                ArrowEnd->gameObject()->setActive(true);
                ArrowEnd->setColor(shade(colour, 0));
            }
            if (skin) setPicture(UI, whitePiece());
            break;
    }
}

// ---------------------------------------------------------------- house

void LDUIChessHouseController::LoadUI() {
    if (UI == nullptr) return;
    // Amid the slots, where the house's field shows.
    LDColorSymbols::Mark(*gameObject(), ColorTable, {kSymbolInHouse, kSymbolInHouse},
                         UI->transform().localPosition());
    const LDSkinEnum skinEnum = LDDataManager::getEnumSkin();
    if (skinned()) {
        setPicture(UI, objectSkin.setSkin(skinEnum).setColor(ColorTable).LoadUI());
        // White replaces the palette colour an earlier unskinned load may have left on the
        // picture.
        UI->setColor(eng::Color::white());
        // On a four-seat board the house field is switched off and the slots remain.
        if (objectSkin.fourSeats) UI->gameObject()->setActive(false);
        // Entries must not be null; Dress() fills the list with images it has just found or made.
        for (eng::Image* slot : Index) {
            setPicture(slot, objectSkinSlot.setSkin(skinEnum).setColor(ColorTable).LoadUI());
            slot->setColor(eng::Color::white());
        }
        return;
    }
    // The field takes entry 0 of the palette and the slots entry 2, so they stand apart.
    UI->setColor(shade(ColorTable, 0));
    for (eng::Image* slot : Index) slot->setColor(shade(ColorTable, 2));
}

void LDUIChessHouseController::Focus() {
    // A house without an animator ignores the focus.
    if (auto* animator = gameObject()->get<eng::Animator>()) animator->setBool("Open", true);
}

void LDUIChessHouseController::NoFocus() {
    if (auto* animator = gameObject()->get<eng::Animator>()) animator->setBool("Open", false);
}

void LDUIChessHouseController::ClickChooseColor() {
    // ColorEnum holds the house's seat, not its artwork colour, so it is the seat that gets
    // stored.
    LDDataManager::setPlayerTurn(ColorEnum);
}

// ---------------------------------------------------------------- lane end

void LDUIChessEndController::LoadUI() {
    if (UI == nullptr) return;
    LDColorSymbols::Mark(*gameObject(), ColorTable, {kSymbolOnCell, kSymbolOnCell});
    const LDSkinEnum skinEnum = LDDataManager::getEnumSkin();
    switch (rule()) {
        case LDRuleEnum::INDIA:
            // Without a skin each lane cell is tinted. With one, FISRT_END marks every cell but
            // the last, and those take the coloured track piece; the last takes an arrow, the tall
            // one on table 2.
            if (!skinned()) {
                UI->setColor(shade(ColorTable, 0));
            } else if (EndChess == LDEndChessEnum::FISRT_END) {
                setPicture(UI, objectSkin.setSkin(skinEnum).setColor(ColorTable).LoadUI());
            } else if (LDBetteryManager::getCurrentTableIndex() == 2) {
                setPicture(UI,
                           objectSkinArrow.setSkin(skinEnum).setColor(ColorTable).LoadUIBroad4());
            } else {
                setPicture(UI, objectSkinArrow.setSkin(skinEnum).setColor(ColorTable).LoadUI());
            }
            break;
        case LDRuleEnum::GERMANY:
            UI->setColor(shade(ColorTable, 0));
            break;
        case LDRuleEnum::CHINA:
            // The last cell is filled with the seat's colour and has no outline; the cells before
            // it are cream and outlined.
            UI->setColor(isEnd ? shade(ColorTable, 0) : kCream);
            setOutline(UI->gameObject(), !isEnd);
            break;
    }
}

void LDUIChessEndController::LoadForColor(LDColorTableEnum colour, int number) {
    if (UI == nullptr) return;
    const int c = static_cast<int>(colour);
    // `number` counts from 1 while children count from 0: colour 2, number 3 looks up 4/2/2 and
    // falls back to "cell/end/2/3".
    UI->setPicture(LDResourcePictures::Picture(
        resources(Resource), {4, c, number - 1},
        "cell/end/" + std::to_string(c) + "/" + std::to_string(number)));
}

// ---------------------------------------------------------------- board

void LDUIChessboardController::LoadUI() {
    const int style = static_cast<int>(LDStyleManager::getInstance()->getCurrentStyle());
    // Fallback names count from 1, the resource index from 0: style 0 looks up child 0 of its set,
    // or falls back to "board/style1".
    const std::string n = std::to_string(style + 1);
    auto set = [&](eng::Image* image, int set, const std::string& fallback) {
        if (image != nullptr)
            image->setPicture(
                LDResourcePictures::Picture(resources(Resource), {4, set, style}, fallback));
    };
    set(UI, 5, "board/style" + n);
    set(BG, 6, "board/bg/style" + n);
    set(Frame, 8, "board/frame/style" + n);
}

void LDUIChessboardController::Dress(LDChessboardController& board) {
    // Boards without a "ChessboardRoot" are dressed on their own object and are neither moved nor
    // scaled further down.
    ChessboardRoot = board.gameObject()->findChild("ChessboardRoot");
    eng::GameObject* root = ChessboardRoot != nullptr ? ChessboardRoot : board.gameObject();
    const LDRuleEnum r = rule();
    // The board spans its cells and houses with a margin.
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
    // Widens the extremes around a square. They start far outside any board, so the first call
    // sets all four; the board must have at least one cell or house slot for the size to mean
    // anything.
    auto cover = [&](eng::Vec3 p, double half) {
        left = std::min(left, p.x - half);
        right = std::max(right, p.x + half);
        bottom = std::min(bottom, p.y - half);
        top = std::max(top, p.y + half);
    };
    for (const LDChessboradIndex* cell : board.ListIndex)
        cover(cell->transform().localPosition(), 0.5);
    for (const LDListHouse& house : board.ListHouse)
        for (const LDChessHouseIndex* slot : house.List)
            cover(slot->transform().localPosition(), slot->transform().size().x / 2 + kHousePad);
    // With cell centres from -7 to 7 and no houses further out, the edges are -7.5 and 7.5 and the
    // width is 15 + 0.6 = 15.6.
    const eng::Vec2 size{right - left + 2 * kBoardMargin, top - bottom + 2 * kBoardMargin};
    const eng::Vec3 middle{(left + right) / 2, (bottom + top) / 2, 0};
    // Drawn back to front by order: backdrop -3, frame -2, board -1. The board is slightly
    // smaller, so a thin rim of the frame shows.
    BG = pictureChild(root, "BoardBG", "", size, -3);
    Frame = pictureChild(root, "BoardFrame", "", size, -2);
    UI = pictureChild(root, "BoardUI", "", size * 0.985, -1);
    for (eng::Image* part : {BG, Frame, UI}) part->transform().setLocalPosition(middle);
    // The board covers its backdrop but for a hairline; it is not drawn twice.
    BG->gameObject()->setActive(false);
    // A laid-out board is moved so what it holds is centred, and shrunk to the screen's width.
    if (ChessboardRoot != nullptr) {
        eng::Transform& t = ChessboardRoot->transform();
        eng::Vec3 scale = t.localScale();
        // A width of 15.6 at scale 50 is 780 pixels, so fit is about 0.908 and the scale drops to
        // about 45.4. A board that already fits is never enlarged.
        const double fit = kBoardWidth / (size.x * scale.x);
        if (fit < 1) {
            scale = scale * fit;
            t.setLocalScale(scale);
        }
        eng::Vec3 at = t.localPosition();
        // Uses the scale after shrinking, since the middle is in the root's own units. Only x is
        // centred; the height stays where the layout put it.
        at.x = -middle.x * scale.x;
        t.setLocalPosition(at);
    }
    // Has to follow the creation of the three images, because LoadUI() skips those that are null.
    LoadUI();

    for (LDChessboradIndex* cell : board.ListIndex) {
        eng::GameObject* object = cell->gameObject();
        auto* ui = object->get<LDUIChessboardIndexController>();
        if (ui == nullptr) ui = object->add<LDUIChessboardIndexController>();
        // Type and join are copied before LoadForColor() below, which leaves the picture choice to
        // them.
        ui->IndexType = cell->IndexType;
        ui->Join = cell->Join;
        ui->UI = imageOn(object, "cell/plain");
        const eng::Vec2 size = object->transform().size();
        if (r == LDRuleEnum::CHINA)
            ui->Center = pictureChild(object, "Center", "house/slot", size * 0.55, 1);
        // A cell is turned to face out along its arm; its arrows point the way a token
        // goes: on from the start cell, and into the lane from the lane's entrance.
        if (r == LDRuleEnum::INDIA && cell->IndexType == LDIndexType::BEGIN) {
            // Made inactive; LoadForColor() switches it on for a start cell.
            ui->Arrow = pictureChild(object, "Arrow", "cell/arrow", size * 0.7, 1, false);
            ui->Arrow->gameObject()->transform().setLocalEulerAngles({0, 0, 180});
        }
        if (r == LDRuleEnum::INDIA && cell->IndexType == LDIndexType::ARROW_END) {
            ui->ArrowEnd = pictureChild(object, "ArrowEnd", "cell/arrow_end", size * 0.7, 1, false);
            ui->ArrowEnd->gameObject()->transform().setLocalEulerAngles({0, 0, 180});
        }
        // Every loop cell starts out white. LoadColors() later recolours those that belong to a
        // seat.
        ui->LoadForColor(LDColorTableEnum::WHITE, cell->IndexType);
    }
    if (r == LDRuleEnum::INDIA) bridgeJumps(board);
    for (LDListIndex& lane : board.ListEnd) {
        for (std::size_t i = 0; i < lane.List.size(); ++i) {
            eng::GameObject* object = lane.List[i]->gameObject();
            auto* end = object->get<LDUIChessEndController>();
            if (end == nullptr) end = object->add<LDUIChessEndController>();
            end->UI = imageOn(object, "cell/plain");
            // True for the last cell only: index 5 in a lane of six. The lane is not painted here,
            // as its colour comes with LoadColors().
            end->isEnd = i + 1 == lane.List.size();
            end->EndChess = end->isEnd ? LDEndChessEnum::LAST_END : LDEndChessEnum::FISRT_END;
        }
    }
    for (LDListHouse& house : board.ListHouse) {
        // The house is found through its first slot, so an empty one has nothing to dress.
        if (house.List.empty()) continue;
        // The slots' common parent carries the controller and the base. All slots of a house must
        // share it, as their local positions are measured together.
        eng::GameObject* object = house.List.front()->gameObject()->parent();
        double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
        auto* ui = object->get<LDUIChessHouseController>();
        if (ui == nullptr) ui = object->add<LDUIChessHouseController>();
        // Emptied first, so dressing the board again does not list each slot twice.
        ui->Index.clear();
        for (LDChessHouseIndex* slot : house.List) {
            const eng::Vec3 p = slot->transform().localPosition();
            const double half = slot->transform().size().x / 2;
            left = std::min(left, p.x - half);
            right = std::max(right, p.x + half);
            bottom = std::min(bottom, p.y - half);
            top = std::max(top, p.y + half);
            ui->Index.push_back(imageOn(slot->gameObject(), "house/slot"));
        }
        const double pad = kHousePad;
        eng::GameObject* base = object->childOrNew("Base");
        base->transform().setLocalPosition({(left + right) / 2, (bottom + top) / 2, 0});
        // Slots one cell wide centred at -0.75 and 0.75 span 2.5, which the padding makes 3.2.
        base->transform().setSize({right - left + 2 * pad, top - bottom + 2 * pad});
        base->setDrawOrder(-1);
        ui->UI = imageOn(base, "house/base");
        ui->ColorEnum = house.TurnEnum;
    }
}

void LDUIChessboardController::LoadColors(
    LDChessboardController& board,
    const std::function<LDColorTableEnum(LDTurnEnum)>& colourOfSeat) {
    // Cells with no seat, marked UNKNOW, keep the white look from Dress().
    for (LDChessboradIndex* cell : board.ListIndex)
        if (auto* ui = cell->gameObject()->get<LDUIChessboardIndexController>();
            ui != nullptr && cell->ColorEnum != LDTurnEnum::UNKNOW)
            ui->setColor(colourOfSeat(cell->ColorEnum)).LoadUI();
    for (LDListIndex& lane : board.ListEnd)
        for (LDChessboradIndex* cell : lane.List)
            if (auto* end = cell->gameObject()->get<LDUIChessEndController>()) {
                end->ColorEnum = lane.TurnEnum;
                end->setColor(colourOfSeat(lane.TurnEnum)).LoadUI();
            }
    for (LDListHouse& house : board.ListHouse) {
        if (house.List.empty()) continue;
        if (auto* ui =
                house.List.front()->gameObject()->parent()->get<LDUIChessHouseController>()) {
            // The seat is refreshed along with the colour, so ClickChooseColor() stores the seat
            // this house now has.
            ui->ColorEnum = house.TurnEnum;
            ui->setColor(colourOfSeat(house.TurnEnum)).LoadUI();
        }
    }
}

void LDUIChessboardController::DressToken(LDChessManager& token) {
    eng::GameObject* object = token.gameObject();
    object->transform().setSize({kTokenSize, kTokenSize});
    auto* ui = object->get<LDUIChessController>();
    if (ui == nullptr) ui = object->add<LDUIChessController>();
    // The controller keeps a plain pointer to the token, and LoadUI() does nothing until it is
    // set.
    ui->ChessManager = &token;
    // The glow behind the token and the arrow above it show while its move is offered.
    eng::Image* glow =
        pictureChild(object, "Light", "house/slot", {kGlowSize, kGlowSize}, -1, false);
    glow->setColor(eng::Color::white().withAlpha(0.55f));
    ui->Arrow = pictureChild(object, "Arrow", "cell/arrow", {0.6, 0.6}, 1, false);
    ui->Arrow->gameObject()->transform().setLocalPosition({0, 0.95, 0});
    // Unturned, the arrow picture points along +x, as the bridges use it, so -90 degrees makes it
    // point down at the token below.
    ui->Arrow->gameObject()->transform().setLocalEulerAngles({0, 0, -90});
    // The picture is a child drawn above the glow; presses go to the token's own button.
    ui->UI = pictureChild(object, "Body", "", {kTokenSize, kTokenSize}, 0);
    ui->UI->setPreserveAspect(true);
    // The controller gets the same two objects, both still inactive, so that it can show and hide
    // them.
    if (auto* controller = object->get<LDChessController>()) {
        controller->Arrow = ui->Arrow->gameObject();
        controller->Light = glow->gameObject();
    }
    // Comes last, since it needs the token, the body image and the arrow set above.
    ui->LoadUI();
}

}  // namespace TARN::LUDO
