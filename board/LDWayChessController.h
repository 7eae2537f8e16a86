#pragma once

#include "engine/Color.h"

namespace TARN::LUDO {

// Tints the destination cell of the person's move while the token walks.
class LDWayChessController {
public:
    // The picture being tinted: the colour of a cell picture, owned by the cell.
    eng::Color* Image() const { return _image; }
    eng::Color Color() const { return _color; }
    bool IsColor() const { return _isColor; }
    // Raised when a prepared move of the person's seat kicks.
    void setIsColor(bool flag) { _isColor = flag; }

    void ChangeColorWayChess(eng::Color* image, eng::Color color);
    void ReturnColorWayChess();

private:
    eng::Color _color;
    eng::Color* _image = nullptr;
    bool _isColor = false;
};

}  // namespace TARN::LUDO
