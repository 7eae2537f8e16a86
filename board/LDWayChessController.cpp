/*
 * Tints one picture and later gives it its old colour back, forgetting the picture so that a
 * second return repaints nothing.
 */
#include "board/LDWayChessController.h"

#include "engine/Image.h"

namespace TARN::LUDO {

void LDWayChessController::ChangeColorWayChess(eng::Image* image, eng::Color color) {
    _image = image;
    if (_image == nullptr) return;
    _color = _image->color();
    _image->setColor(color);
}

void LDWayChessController::ReturnColorWayChess() {
    if (_image != nullptr) _image->setColor(_color);
    _image = nullptr;
    _isColor = false;
}

}  // namespace TARN::LUDO
