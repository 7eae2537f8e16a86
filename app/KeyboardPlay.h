#pragma once

#include <vector>

#include "app/Keys.h"
#include "engine/Handle.h"

namespace eng {
class GameObject;
class Runtime;
}  // namespace eng

namespace TARN::LUDO {
class LDChessController;
}

namespace app {

// Plays the person's turn from the keyboard: Space or Enter throws when the dice takes a
// throw, the digits 1-4 pick among the offered tokens (in house order) and the arrows move
// a selection over them that Enter picks.
class KeyboardPlay {
public:
    explicit KeyboardPlay(eng::Runtime& runtime) : runtime_(runtime) {}

    // True when the key was used.
    bool handle(const KeyPress& press);
    // The token the arrows selected while tokens are offered, or null.
    const eng::GameObject* selected() const;

private:
    std::vector<TARN::LUDO::LDChessController*> offered() const;
    bool throwDice();
    static void pick(TARN::LUDO::LDChessController& token);

    eng::Runtime& runtime_;
    eng::Handle<TARN::LUDO::LDChessController> selected_;
};

}  // namespace app
