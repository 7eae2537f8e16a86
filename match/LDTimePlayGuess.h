#pragma once

#include <string>

#include "engine/Behaviour.h"

namespace eng {
class Text;
}

namespace TARN::LUDO {

// The label with the usual length of a match of this table and token count.
class LDTimePlayGuess : public eng::Behaviour {
public:
    // A part of the label's own object, which lives and dies with it.
    eng::Text* TxtTimePlayGuess = nullptr;

    void awake() override;
    void update() override;

private:
    // The table entry on show, so the label is rebuilt only when the choice changes.
    const std::string* shown_ = nullptr;
};

}  // namespace TARN::LUDO
