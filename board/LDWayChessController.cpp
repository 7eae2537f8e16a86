#include "board/LDWayChessController.h"

namespace TARN::LUDO {

void LDWayChessController::ChangeColorWayChess(eng::Color* image, eng::Color color) {
    _image = image;
    if (_image == nullptr) return;
    _color = *_image;
    *_image = color;
}

void LDWayChessController::ReturnColorWayChess() {
    if (_image != nullptr) *_image = _color;
    _image = nullptr;
    _isColor = false;
}

}  // namespace TARN::LUDO
