#pragma once

#include "services/LDAnimatedPopup.h"

namespace eng {
class ScrollRect;
}

namespace TARN::LUDO {

// A popup of scrolling text that opens at its top.
class LDScrollingSheet : public LDAnimatedPopup {
public:
    // A part of the sheet's own object, which lives and dies with it.
    eng::ScrollRect* Content = nullptr;

    void Show() override;
    void Close() override;
};

// The about sheet and the how-to-play sheet.
using LDPopupAboutUsManager = LDScrollingSheet;
using LDPopupHowToPlayController = LDScrollingSheet;

}  // namespace TARN::LUDO
