#pragma once

#include "engine/Behaviour.h"

namespace TARN::LUDO {

class LDChessManager;

// One slot of a seat's house; a component of the slot object.
class LDChessHouseIndex : public eng::Behaviour {
public:
    bool isFill = false;
    // A token placed here is drawn mirrored.
    bool NeedFlip = false;
    int SortingLayerRoot = 0;
    int SortingLayer = 0;

    void SettingSpriteOnIndex(LDChessManager* chessManager) const;
};

}  // namespace TARN::LUDO
