#pragma once

#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace TARN::LUDO {

// The splash companion of the start-up screen: counts the launch for the rate-the-game
// prompt and opens the menu five seconds later, unless start-up failed and there is none.
class LDFlashSceneManager : public eng::Behaviour {
public:
    void start() override;

private:
    eng::Routine LoadMenu();
};

}  // namespace TARN::LUDO
