#pragma once

#include "engine/Vector3.h"

namespace TARN::LUDO {

class LDChessManager;

// One slot of a seat's house.
class LDChessHouseIndex {
public:
    eng::Vector3 Position;
    bool isFill = false;
    // A token placed here is drawn mirrored.
    bool NeedFlip = false;
    int SortingLayerRoot = 0;
    int SortingLayer = 0;

    void SettingSpriteOnIndex(LDChessManager* chessManager) const;
};

}  // namespace TARN::LUDO
