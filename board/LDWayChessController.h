#pragma once

#include "engine/Behaviour.h"
#include "engine/Color.h"

namespace eng {
class Image;
}

namespace TARN::LUDO {

// Tints the destination cell of the person's move while the token walks.
class LDWayChessController : public eng::Behaviour {
public:
    // The tinted picture and the colour it had before.
    // A part of the board's own object, which lives and dies with it.
    eng::Image* Image() const { return _image; }
    eng::Color Color() const { return _color; }
    // Raised when a prepared move of the person's seat kicks.
    bool IsColor() const { return _isColor; }
    void setIsColor(bool flag) { _isColor = flag; }

    void ChangeColorWayChess(eng::Image* image, eng::Color color);
    // Paints the remembered picture back and lowers IsColor.
    void ReturnColorWayChess();

private:
    eng::Color _color;
    eng::Image* _image = nullptr;
    bool _isColor = false;
};

}  // namespace TARN::LUDO
