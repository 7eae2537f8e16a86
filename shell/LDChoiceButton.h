#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace TARN::LUDO {

class LDChoiceButtonList;

// One button of a row of choices (seats, tokens, colour, bet): the chosen one is white
// with its selection mark, the others grey without it. A click chooses and redraws the row.
class LDChoiceButton : public eng::Behaviour {
public:
    // Parts of this button's own object, which live and die with it.
    eng::Image* ButtonImg = nullptr;
    eng::GameObject* Mark = nullptr;
    eng::Text* Label = nullptr;
    eng::Button* Button = nullptr;
    eng::Handle<LDChoiceButtonList> Dad;

    void awake() override;
    void start() override;

    void OnClick();
    virtual void Refresh();

protected:
    virtual bool IsChosen() const = 0;
    virtual void Choose() = 0;
};

}  // namespace TARN::LUDO
