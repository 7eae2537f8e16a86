#pragma once

#include <string>

#include "engine/Behaviour.h"

namespace eng {
class Animator;
class Image;
class Text;
}  // namespace eng

namespace TARN::LUDO {

// The popup of a promoted game: its picture, name and description, and a button to its
// store page.
class LDPromotion : public eng::Behaviour {
public:
    eng::Image* _iconGameImage = nullptr;
    eng::Text* _nameGameText = nullptr;
    eng::Text* _descriptionText = nullptr;
    eng::Animator* _anim = nullptr;
    std::string _linkDown;

    void awake() override;

    // sprite: the picture's name, empty for none.
    void UpdateInfoPromotion(const std::string& sprite, const std::string& nameGame,
                             const std::string& description, const std::string& linkDownload);
    void PressButtonDownLoad();
    void Show(bool value);
    bool IsOpen() const;
};

}  // namespace TARN::LUDO
