/*
 * Keeps the record of which tokens stand on one board cell and applies what an arrival or
 * departure means under the current rule. A safe cell holds a stack in ChessManagers, while a
 * non-safe cell holds one token in ChessManager, guarded by isFill. SetFill and SetBlank pick the
 * rule's variant, which updates these records and, where needed, kicks through the arriving
 * token's controller. MiniChess spreads the tokens of a stack. ApplyLayout has to come before the
 * first arrival, because isSafe and isEnd decide which path a token takes.
 */
#include "board/LDChessboradIndex.h"

#include "board/LDBoardHooks.h"

#include <algorithm>

#include "board/LDChessController.h"
#include "board/LDChessManager.h"
#include "board/LDChessboardController.h"
#include "board/LDUIBoardPictures.h"
#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"

namespace TARN::LUDO {

// LaneOwner, CellIndex and the occupants are not part of the layout and keep their values.
void LDChessboradIndex::ApplyLayout(const LDCellLayout& layout) {
    ColorEnum = layout.ColorEnum;
    isHasEffect = layout.isHasEffect;
    SortingLayer = layout.SortingLayer;
    NeedFlip = layout.NeedFlip;
    SortingLayerRoot = layout.SortingLayerRoot;
    isEndIndex = layout.isEndIndex;
    isSafe = layout.isSafe;
    isSortingOther = layout.isSortingOther;
    isEnd = layout.isEnd;
    IndexType = layout.IndexType;
    Join = layout.Join;
    transform().setLocalPosition(layout.Position);
    transform().setLocalEulerAngles(eng::Vec3{0, 0, layout.Rotation});
    transform().setSize(eng::Vec2{layout.Width, layout.Height});
}

void LDChessboradIndex::SetFill(LDChessManager* chessManager) {
    switch (LDBetteryManager::getCurrentRule()) {
        case LDRuleEnum::CHINA:
            SetFillChina(chessManager);
            break;
        case LDRuleEnum::GERMANY:
            SetFillGermany(chessManager);
            break;
        default:
            SetFillIndia(chessManager);
            break;
    }
}

// The occupant is used without a test, so callers check isFill and ChessManager first. Its draw
// order falls back to the root value, without this cell's SortingLayer.
void LDChessboradIndex::kickOccupant(LDChessManager* arriving) {
    LDChessManager* occupant = ChessManager;
    occupant->SortingOrder = SortingLayerRoot;
    arriving->Controller()->Kick(occupant);
}

void LDChessboradIndex::passTurn(LDChessManager* mover) {
    const LDChessboardController* board = mover->Controller()->chessboardController.get();
    if (board != nullptr && board->GameLogicController) board->GameLogicController->AdvanceTurn();
}

// SettingSpriteOnIndex must come before MiniChess: a lone token keeps the order set here, while
// two or more get theirs from their place in the stack. isFill is not touched.
void LDChessboradIndex::stackArrival(LDChessManager* chessManager) {
    if (isHasEffect) PlayEffectStar();
    ChessManagers.push_back(chessManager);
    SettingSpriteOnIndex(chessManager);
    MiniChess();
}

void LDChessboradIndex::SetFillIndia(LDChessManager* chessManager) {
    LDChessController* controller = chessManager->Controller();
    // Six entries in NextStep stop this method from passing the turn, on safe and non-safe cells
    // alike.
    const bool walkedSix = controller->NextStep.size() == 6;
    if (!isSafe) {
        // A kick keeps the turn as well, so it passes only when nobody was kicked and the path did
        // not have six cells.
        if (isFill && ChessManager != nullptr) {
            kickOccupant(chessManager);
        } else if (!walkedSix) {
            passTurn(chessManager);
        }
        isFill = true;
        ChessManager = chessManager;
        SettingSpriteOnIndex(chessManager);
        return;
    }
    stackArrival(chessManager);
    if (chessManager->StateEnum == LDChessStateEnum::END) {
        LDBoardHooks::Play(LDSoundEnum::WIN_CHESS);
        if (auto* ui = chessManager->gameObject()->get<LDUIChessController>()) ui->LoadUIWin();
        controller->Animation_End();
        return;
    }
    if (walkedSix) return;
    const int table = LDBetteryManager::getCurrentTableIndex();
    // A START move that ends on the token's own start index, looked up by table and IndexMP, also
    // returns without passing the turn.
    if (controller->ChessNextStateEnum == LDChessNextStateEnum::START &&
        controller->NextIndex ==
            LDConfig::GAMEPLAY::KEY_INDEX_START()[table][chessManager->IndexMP])
        return;
    passTurn(chessManager);
}

// Kicks and stacks as India does, but leaves the turn alone on every path.
void LDChessboradIndex::SetFillGermany(LDChessManager* chessManager) {
    if (!isSafe) {
        if (isFill && ChessManager != nullptr) kickOccupant(chessManager);
        isFill = true;
        ChessManager = chessManager;
        SettingSpriteOnIndex(chessManager);
        return;
    }
    stackArrival(chessManager);
    if (chessManager->StateEnum == LDChessStateEnum::END) {
        LDBoardHooks::Play(LDSoundEnum::WIN_CHESS);
        chessManager->Controller()->Animation_End();
    }
}

void LDChessboradIndex::SetFillChina(LDChessManager* chessManager) {
    // Every cell an Aeroplane token can reach is safe; a record elsewhere is ignored.
    if (!isSafe) return;
    if (isHasEffect) PlayEffectStar();
    bool kicked = false;
    // Testing the front token is enough: an arrival of another colour empties the cell before
    // joining it, so a stack built here has one colour.
    if (!ChessManagers.empty() && ChessManagers.front()->ColorEnum != chessManager->ColorEnum) {
        // The loop runs over a copy, so it stays valid even if a kick changes ChessManagers.
        const std::vector<LDChessManager*> victims = ChessManagers;
        for (LDChessManager* victim : victims) {
            victim->SortingOrder = SortingLayerRoot;
            chessManager->Controller()->Kick(victim);
        }
        SetBlank();
        kicked = true;
    }
    isFill = true;
    ChessManagers.push_back(chessManager);
    // On an isEnd cell the token is already in the stack when EndChina runs, and this method gives
    // it no new draw order or position.
    if (isEnd) {
        chessManager->Controller()->EndChina();
        return;
    }
    SettingSpriteOnIndex(chessManager);
    MiniChess();
    if (!kicked && chessManager->StateEnum == LDChessStateEnum::END) {
        LDBoardHooks::Play(LDSoundEnum::WIN_CHESS);
        chessManager->Controller()->Animation_End();
    }
}

void LDChessboradIndex::SetBlank(LDChessManager* chessManager) {
    switch (LDBetteryManager::getCurrentRule()) {
        case LDRuleEnum::CHINA:
            SetBlankChina(chessManager);
            break;
        case LDRuleEnum::GERMANY:
            SetBlankGermany(chessManager);
            break;
        default:
            SetBlankIndia(chessManager);
            break;
    }
}

// A token that is not in the stack is ignored. Laying out the rest again brings a lone survivor
// back to the centre at full size.
void LDChessboradIndex::removeFromStack(LDChessManager* chessManager) {
    auto found = std::find(ChessManagers.begin(), ChessManagers.end(), chessManager);
    if (found != ChessManagers.end()) ChessManagers.erase(found);
    MiniChess();
}

void LDChessboradIndex::SetBlankIndia(LDChessManager* chessManager) {
    if (isSafe) {
        removeFromStack(chessManager);
        return;
    }
    isFill = false;
    ChessManager = nullptr;
}

void LDChessboradIndex::SetBlankGermany(LDChessManager* chessManager) {
    SetBlankIndia(chessManager);
}

void LDChessboradIndex::SetBlankChina(LDChessManager* chessManager) {
    if (isSafe) {
        removeFromStack(chessManager);
        // isFill stays true while other tokens remain on the cell.
        if (ChessManagers.empty()) isFill = false;
        return;
    }
    isFill = false;
    ChessManager = nullptr;
}

void LDChessboradIndex::SetBlank() {
    isFill = false;
    ChessManager = nullptr;
    ChessManagers.clear();
}

void LDChessboradIndex::SettingSpriteOnIndex(LDChessManager* chessManager) const {
    chessManager->SortingOrder = SortingLayer + SortingLayerRoot;
}

void LDChessboradIndex::SettingSpriteOnIndex(LDChessManager* chessManager, int order) const {
    chessManager->SortingOrder = order + SortingLayer + SortingLayerRoot;
}

void LDChessboradIndex::MiniChess() {
    const int count = static_cast<int>(ChessManagers.size());
    // Every turn re-lays every safe cell; most hold nothing.
    if (count == 0) return;
    const eng::Vec3 centre = transform().position();
    if (count == 1) {
        ChessManagers.front()->Mini(1);
        ChessManagers.front()->transform().setPosition(centre);
        return;
    }
    const eng::Vec2 size = transform().size();
    const bool alongHeight = size.x < size.y;
    const double length = alongHeight ? size.y : size.x;
    for (int i = 0; i < count; ++i) {
        LDChessManager* token = ChessManagers[i];
        // The tokens split the side into count + 1 equal gaps, so none sits on the edge. With
        // length 80 and three tokens the offsets are -20, 0 and 20, and each token is scaled to
        // about 0.43.
        const double offset = -length / 2 + (i + 1) * length / (count + 1);
        eng::Vec3 at = centre;
        if (alongHeight)
            at.y += offset;
        else
            at.x += offset;
        token->transform().setPosition(at);
        token->Mini(1.3f / count);
        // From a base of 10, three tokens get 10, 11 and 12, or 10, 9 and 8 when isSortingOther is
        // set.
        token->SortingOrder = SortingLayer + SortingLayerRoot + (isSortingOther ? -i : i);
    }
}

void LDChessboradIndex::PlayEffectStar() {
    if (Effect == nullptr) return;
    runtime().instantiate(*Effect, transform().position(), gameObject())->destroy(3);
}

void LDChessboradIndex::PlayEffectRun(LDColorTableEnum colorTableEnum) {
    if (EffectRun == nullptr) return;
    eng::GameObject* trail =
        runtime().instantiate(*EffectRun, transform().position(), gameObject());
    // The cast turns a negative value into a very large one, so one bound check covers both ends.
    // A colour outside the palette leaves the trail as its template has it.
    const auto palette = static_cast<std::size_t>(colorTableEnum);
    if (palette < LDConfig::GAMEPLAY::KEY_COLOR.size())
        for (eng::Graphic* graphic : trail->getAllInChildren<eng::Graphic>(true))
            graphic->setColor(LDConfig::GAMEPLAY::KEY_COLOR[palette][1]);
    trail->destroy(3);
}

LDChessManager* LDChessboradIndex::FirstOccupant() const {
    if (!ChessManagers.empty()) return ChessManagers.front();
    return ChessManager;
}

}  // namespace TARN::LUDO
