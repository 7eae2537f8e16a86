/*
 * Writes a tile's number and gem prize into its texts and switches its highlight on or off; a part
 * left null is skipped.
 */
#include "board/LDDiceSide.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Text.h"

namespace TARN::LUDO {

void LDDiceSide::SetSide(int index, int gem) {
    if (TxtNumber != nullptr) TxtNumber->setText(std::to_string(index));
    if (TxtGem != nullptr) TxtGem->setText(std::to_string(gem));
}

void LDDiceSide::Focus() {
    if (HighLight != nullptr) HighLight->setActive(true);
}

void LDDiceSide::NoFocus() {
    if (HighLight != nullptr) HighLight->setActive(false);
}

}  // namespace TARN::LUDO
