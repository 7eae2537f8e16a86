#pragma once

#include <functional>

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

namespace TARN::LUDO {

// What the two chat pickers share of their screen: the picker object under the popup
// ("Picker": the shaded backdrop and the panel, opened by its animator) and its closing
// controls, and the grid the picker's buttons fill. The bubbles fly in the popup object
// itself, outside the picker, so they stay visible once the picker has closed.
class LDChatPickerLayout {
public:
    // The laid-out picker under the popup, else nothing.
    static eng::GameObject* Picker(eng::GameObject& popup);
    // The picker's animator, else one on the popup itself.
    static eng::Animator* Animator(eng::GameObject& popup);
    // The laid-out button container, else a bare one on the popup.
    static eng::GameObject* Container(eng::GameObject& popup);
    // A press on the shaded backdrop or on the close button closes the picker.
    static void WireClose(eng::GameObject& popup, const std::function<void()>& close);
    // Puts the index-th button into its grid cell: as many columns of the button's width as
    // the container holds, rows sharing the container's height, from the top left.
    static void Place(eng::GameObject& button, int index, int count,
                      const eng::GameObject& container);
};

}  // namespace TARN::LUDO
