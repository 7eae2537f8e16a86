/*
 * Moves up to two lights round a shared list of points, each in its own endless routine. They
 * start at points 0 and 2 and keep the same pace. Starting the lights again stops the running
 * routines first, so no light is driven by two of them.
 */
#include "rewards/LDFireLight.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/Wait.h"

namespace TARN::LUDO {

void LDFireLight::awake() {
    UpdateLightFire();
}

void LDFireLight::UpdateLightFire() {
    stopAllRoutines();
    const int starts[] = {0, 2};
    for (std::size_t i = 0; i < _lsFireLight.size() && i < 2; ++i) {
        if (_lsFireLight[i]) startRoutine(Light(_lsFireLight[i].get(), starts[i], kStepTime));
    }
}

eng::Routine LDFireLight::Light(eng::GameObject* objectFire, int indexStart, double timeWatting) {
    const int points = static_cast<int>(_lsPositionObject.size());
    // A light whose start point doesn't exist stays where it is: with two points, only the first
    // light moves.
    if (points == 0 || indexStart >= points) co_return;
    auto point = [this](int i) {
        return _lsPositionObject[static_cast<std::size_t>(i)]->transform().position();
    };
    objectFire->transform().setPosition(point(indexStart));
    // The tour: from the start point to the last, then from point 0 back to the start.
    std::vector<int> tour;
    // With five points and a start of 2, the tour is 2, 3, 4, 0, 1, 2.
    for (int i = indexStart; i < points; ++i) tour.push_back(i);
    for (int i = 0; i <= indexStart; ++i) tour.push_back(i);
    for (;;) {
        for (int i : tour) {
            eng::moveTo(objectFire, point(i), timeWatting);
            // The first wait covers the move and the second is a rest at the point, so a stop
            // takes 1.4 s at the default step.
            co_await eng::Seconds(timeWatting);
            co_await eng::Seconds(timeWatting);
        }
    }
}

}  // namespace TARN::LUDO
