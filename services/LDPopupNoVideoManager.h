#pragma once

#include "services/LDAnimatedPopup.h"

namespace TARN::LUDO {

// The small message popup: the no-video message by default, or any text.
class LDPopupNoVideoManager : public LDMessagePopup {
public:
    static constexpr const char* kNoVideoText =
        "So sorry!\nThere are no videos.\nPlease come back later :(";
    // The no-video message in the loaded language, or the fixed English one.
    static std::string NoVideoText();

    using LDAnimatedPopup::Show;
    void Show() override;
};

}  // namespace TARN::LUDO
