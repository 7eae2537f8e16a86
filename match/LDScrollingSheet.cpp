/*
 * Scrolls the text back to its start before both opening and closing, so no earlier position
 * carries over.
 */
#include "match/LDScrollingSheet.h"

#include "engine/ScrollRect.h"

namespace TARN::LUDO {

void LDScrollingSheet::Show() {
    if (Content != nullptr) Content->scrollToStart();
    LDAnimatedPopup::Show();
}

void LDScrollingSheet::Close() {
    if (Content != nullptr) Content->scrollToStart();
    LDAnimatedPopup::Close();
}

}  // namespace TARN::LUDO
