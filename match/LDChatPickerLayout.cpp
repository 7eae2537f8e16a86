/*
 * Finds the parts of a chat picker by their object paths, with a fallback on the popup for a
 * screen that lacks them, and computes the button grid.
 */
#include "match/LDChatPickerLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace TARN::LUDO {

eng::GameObject* LDChatPickerLayout::Picker(eng::GameObject& popup) {
    return popup.findChild("Picker");
}

eng::Animator* LDChatPickerLayout::Animator(eng::GameObject& popup) {
    eng::GameObject* picker = Picker(popup);
    return (picker != nullptr ? picker : &popup)->getOrAdd<eng::Animator>();
}

eng::GameObject* LDChatPickerLayout::Container(eng::GameObject& popup) {
    if (eng::GameObject* laidOut = popup.findChild("Picker/Panel/Container")) return laidOut;
    return popup.childOrNew("Container");
}

void LDChatPickerLayout::WireClose(eng::GameObject& popup, const std::function<void()>& close) {
    // A path that is missing or has no button is skipped, so a partial layout still gets the
    // controls it has.
    for (const char* path : {"Picker", "Picker/Panel/BtnClose"})
        if (eng::GameObject* object = popup.findChild(path))
            if (auto* button = object->get<eng::Button>()) button->addListener(close);
}

void LDChatPickerLayout::Place(eng::GameObject& button, int index, int count,
                               const eng::GameObject& container) {
    const eng::Vec2 area = container.transform().size();
    const eng::Vec2 cell = button.transform().size();
    // A cell without width would divide by zero below, so the button stays where it is.
    if (cell.x <= 0 || count <= 0) return;
    // At least one column, even when the button is wider than the container.
    const int columns = std::max(1, static_cast<int>(std::floor(area.x / cell.x)));
    // Division rounded up: 7 buttons in 4 columns give (7 + 3) / 4 = 2 rows.
    const int rows = (count + columns - 1) / columns;
    const double pitchX = area.x / columns;
    // Rows share the height; a container too short for them lets them run below it.
    const double pitchY = std::max(cell.y, area.y / rows);
    const int column = index % columns, row = index / columns;
    // Positions are cell centres measured from the container's middle. With a 500 x 300 area, 120
    // x 100 cells and 7 buttons the pitch is 125 x 150, so index 5 (column 1, row 1) lands at
    // (-62.5, -75).
    button.transform().setLocalPosition(
        {-area.x / 2 + pitchX * (column + 0.5), area.y / 2 - pitchY * (row + 0.5), 0});
}

}  // namespace TARN::LUDO
