#pragma once

#include "engine/Behaviour.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace TARN::LUDO {

// A face tile of the dice-spin reward: its number, its gem prize and its highlight.
class LDDiceSide : public eng::Behaviour {
public:
    // The tile's own parts, which live and die with it.
    eng::Text* TxtNumber = nullptr;
    eng::Text* TxtGem = nullptr;
    eng::GameObject* HighLight = nullptr;

    void SetSide(int index, int gem);
    void Focus();
    void NoFocus();
};

}  // namespace TARN::LUDO
