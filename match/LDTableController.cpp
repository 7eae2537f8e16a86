/*
 * Colours a quadrant's cells and shows a finished seat's badge as either a picture or a number.
 * awake creates whichever badge part was not assigned, hidden at first, and must run before
 * setWinIndex, which relies on both and hides one when it shows the other.
 */
#include "match/LDTableController.h"

#include "board/LDChessboradIndex.h"
#include "core/LDConfig.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Runtime.h"
#include "engine/Text.h"

namespace TARN::LUDO {

void LDTableController::awake() {
    if (ImageIndex == nullptr) {
        ImageIndex = gameObject()->childOrNew("ImageIndex")->getOrAdd<eng::Image>();
        ImageIndex->gameObject()->setActive(false);
        ImageIndex->setPreserveAspect(true);
        ImageIndex->setRaycastTarget(false);
        // The default applies only to a zero size, so a size already set on the child is kept.
        if (ImageIndex->transform().size() == eng::Vec2{})
            ImageIndex->transform().setSize({110, 130});
    }
    if (TxtIndex == nullptr) {
        TxtIndex = gameObject()->childOrNew("TxtIndex")->getOrAdd<eng::Text>();
        TxtIndex->gameObject()->setActive(false);
        TxtIndex->setRaycastTarget(false);
        if (TxtIndex->transform().size() == eng::Vec2{}) {
            TxtIndex->transform().setSize({120, 120});
            TxtIndex->setFontSize(72);
        }
    }
}

void LDTableController::LoadUI() {
    const auto table = static_cast<std::size_t>(ColorTable);
    // A colour without an entry in KEY_COLOR leaves the cells as they are.
    if (table >= LDConfig::GAMEPLAY::KEY_COLOR.size()) return;
    const eng::Color colour = LDConfig::GAMEPLAY::KEY_COLOR[table][0];
    for (LDChessboradIndex* cell : gameObject()->getAllInChildren<LDChessboradIndex>(true))
        if (auto* picture = cell->gameObject()->get<eng::Image>()) picture->setColor(colour);
}

void LDTableController::setWinIndex(int k) {
    winIndex_ = k;
    // A negative rank is stored, but a badge already on show stays.
    if (k < 0) return;
    if (k <= 2) {
        ImageIndex->gameObject()->setActive(true);
        if (static_cast<std::size_t>(k) < ImageIndexs.size())
            ImageIndex->setPicture(ImageIndexs[k]);
        TxtIndex->gameObject()->setActive(false);
    } else {
        // Ranks count from 0, so k = 2 still gets the third picture and k = 3 shows "4".
        TxtIndex->gameObject()->setActive(true);
        TxtIndex->setText(std::to_string(k + 1));
        ImageIndex->gameObject()->setActive(false);
    }
}

}  // namespace TARN::LUDO
