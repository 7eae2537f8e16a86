#include "board/LDColorSymbols.h"

#include "data/LDDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Transform.h"

namespace TARN::LUDO {

namespace {

// Above a token's body and arrow, a cell's arrows and a house's slots.
constexpr int kDrawOrder = 5;

}  // namespace

std::string LDColorSymbols::PictureOf(LDColorTableEnum colour) {
    const int c = static_cast<int>(colour);
    if (c < 0 || c >= static_cast<int>(LDColorTableEnum::WHITE)) return {};
    return "symbol/" + std::to_string(c);
}

void LDColorSymbols::Mark(eng::GameObject& part, LDColorTableEnum colour, eng::Vec2 size,
                          eng::Vec3 at) {
    const std::string picture = PictureOf(colour);
    const bool shown = !picture.empty() && LDDataManager::getColorSymbols();
    eng::GameObject* symbol = part.findChild(kChildName);
    if (symbol == nullptr) {
        if (!shown) return;
        symbol = part.childOrNew(kChildName);
        symbol->setDrawOrder(kDrawOrder);
        auto* image = symbol->add<eng::Image>();
        image->setRaycastTarget(false);
        image->setPreserveAspect(true);
    }
    symbol->transform().setSize(size);
    symbol->transform().setLocalPosition(at);
    // Upright on the screen whatever way the part is turned: a turned square is a diamond.
    symbol->transform().setEulerAngles({0, 0, 0});
    symbol->setActive(shown);
    if (shown) symbol->get<eng::Image>()->setPicture(picture);
}

}  // namespace TARN::LUDO
