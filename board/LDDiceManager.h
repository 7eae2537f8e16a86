#pragma once

#include "engine/Behaviour.h"
#include "engine/Context.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace eng {
class Image;
}  // namespace eng

namespace TARN::LUDO {

// The dice's face picture and the plain uniform draw.
class LDDiceManager : public eng::Behaviour {
public:
    // Length of the rolling picture sequence, seconds.
    float TimeRandom = 0.5f;
    // The face image on the dice's own object (it lives and dies with it); its picture
    // comes from the face pictures under "Resources".
    eng::Image* rend = nullptr;
    // A roll is being shown.
    bool isRun = false;
    // Face - 1.
    int result = 0;
    // The screen's "Resources" object; child 2 holds one face picture per face.
    eng::Handle<eng::GameObject> Resource;
    // The face the picture shows now, 1..6.
    int ShownFace = 1;

    // Each game context has its own.
    static inline eng::PerGame<int> _SeedMix{0};

    void awake() override;

    // Draws a face and starts the roll; while a roll is shown, the previous face.
    int RandomResult();
    // Shows a face decided elsewhere.
    int RandomResult(int face);
    eng::Routine AnimationRollTheDice();

private:
    void showFace(int face);
};

}  // namespace TARN::LUDO
