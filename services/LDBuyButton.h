#pragma once

#include "engine/Behaviour.h"

namespace TARN::LUDO {

// The remove-ads button: dimmed and unpressable once ads are removed.
class LDBuyButton : public eng::Behaviour {
public:
    enum class ItemType { NoAds };

    ItemType itemType = ItemType::NoAds;

    void awake() override;
    // Applies the rule again for the flag as it is now (the shop page on opening).
    void Refresh();
};

}  // namespace TARN::LUDO
