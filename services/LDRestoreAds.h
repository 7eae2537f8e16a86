#pragma once

#include "engine/Behaviour.h"

namespace TARN::LUDO {

// The restore button: offered where the store has no automatic restore (the desktop),
// and only while ads are shown.
class LDRestoreAds : public eng::Behaviour {
public:
    static constexpr bool kPlatformOffersRestore = true;

    void awake() override;
    // Applies the rule again for the flag as it is now (the shop page on opening).
    void Refresh();
};

}  // namespace TARN::LUDO
