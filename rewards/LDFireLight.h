#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class GameObject;
}

namespace TARN::LUDO {

// Two fire lights that tour a path of points without end.
class LDFireLight : public eng::Behaviour {
public:
    static constexpr double kStepTime = 0.7;

    std::vector<eng::Handle<eng::GameObject>> _lsFireLight;
    std::vector<eng::Handle<eng::GameObject>> _lsPositionObject;

    void UpdateLightFire();
    eng::Routine Light(eng::GameObject* objectFire, int indexStart, double timeWatting);

    void awake() override;
};

}  // namespace TARN::LUDO
