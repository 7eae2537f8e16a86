#pragma once

#include "engine/Behaviour.h"

namespace TARN::LUDO {

// The remove-ads button: dimmed and unpressable once ads are removed.
class LDBuyButton : public eng::Behaviour {
public:
    enum class ItemType { NoAds };

    ItemType itemType = ItemType::NoAds;

    void awake() override;
};

}  // namespace TARN::LUDO
