/*
 * Runs an endless show on a ring of lamps: alternating blinks, then group highlights, then paired
 * sweeps in each direction. The main routine starts each effect as a separate routine and waits a
 * computed time, so those waits must match the effects' lengths. Raising the shared flag in LDSpin
 * makes the next update start the show afresh.
 */
#include "rewards/LDLight.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Tween.h"
#include "engine/Wait.h"
#include "rewards/LDSpin.h"

namespace TARN::LUDO {

int LDLight::LampCount() const {
    return objectLight ? static_cast<int>(objectLight->childCount()) : 0;
}

// Null for an index outside the ring or a child without an image; the colour methods skip such
// lamps.
eng::Image* LDLight::Lamp(int i) const {
    if (!objectLight || i < 0 || i >= LampCount()) return nullptr;
    return objectLight->child(static_cast<std::size_t>(i))->get<eng::Image>();
}

void LDLight::ClearColor() {
    for (int i = 0; i < LampCount(); ++i) {
        // The fades must be stopped before the colour is set, or one still running would overwrite
        // it.
        ClearDoColor(i);
        ChangeColorHalf(i, kOff);
    }
}

void LDLight::ChangeColorHalf(int _Index, eng::Color _Color) {
    if (eng::Image* lamp = Lamp(_Index)) lamp->setColor(_Color);
}

void LDLight::ChangeColorGrayToYellow(int i) {
    eng::Image* lamp = Lamp(i);
    if (!lamp) return;
    lamp->setColor(kOn);
    // The fade lasts 1 s while a sweep moves on every 0.1 s, which leaves a fading trail behind
    // the lit lamp.
    eng::colorTo(lamp, kOff, 1);
}

void LDLight::ChangeColorSelectItem(int i) {
    eng::Image* lamp = Lamp(i);
    if (!lamp) return;
    // Four fades of 0.25 s, each starting when the one before ends.
    for (int fade = 0; fade < 4; ++fade)
        eng::colorTo(lamp, fade % 2 == 0 ? kOn : kOff, 0.25).setDelay(0.25 * fade);
}

void LDLight::ClearDoColor(int i) {
    if (eng::Image* lamp = Lamp(i)) eng::killTweens(lamp);
}

eng::Routine LDLight::Interleaved_Light() {
    for (int i = 0; i < LampCount(); ++i) ChangeColorHalf(i, i % 2 == 0 ? kOn : kOff);
    co_await eng::Seconds(0.2);
    for (int i = 0; i < LampCount(); ++i) ChangeColorHalf(i, i % 2 == 0 ? kOff : kOn);
    co_await eng::Seconds(0.2);
}

// The order is taken by value so that it lives in the routine, after the method that built it has
// returned.
eng::Routine LDLight::flash(std::vector<int> order) {
    for (int lamp : order) {
        ChangeColorGrayToYellow(lamp);
        co_await eng::Seconds(0.1);
    }
}

eng::Routine LDLight::Start_End_Light() {
    std::vector<int> order;
    for (int i = 0; i < LampCount(); ++i) order.push_back(i);
    return flash(std::move(order));
}

eng::Routine LDLight::End_Start_Light() {
    std::vector<int> order;
    for (int i = LampCount() - 1; i >= 0; --i) order.push_back(i);
    return flash(std::move(order));
}

// Starts at the middle and wraps: eight lamps give 4, 5, 6, 7, 0, 1, 2, 3.
eng::Routine LDLight::Half_End_Start_Light() {
    const int n = LampCount();
    std::vector<int> order;
    for (int i = n / 2; i < n; ++i) order.push_back(i);
    for (int i = 0; i < n / 2; ++i) order.push_back(i);
    return flash(std::move(order));
}

// The same in reverse: eight lamps give 4, 3, 2, 1, 0, 7, 6, 5.
eng::Routine LDLight::Half_Start_End_Light() {
    const int n = LampCount();
    std::vector<int> order;
    for (int i = n / 2; i >= 0; --i) order.push_back(i);
    for (int i = n - 1; i > n / 2; --i) order.push_back(i);
    return flash(std::move(order));
}

eng::Routine LDLight::Select_Item_Light() {
    // Neighbouring entries bound a group, the end excluded: 0, 3, 6 gives lamps 0 to 2, then 3 to
    // 5. The fades take 1 s of each 1.25 s turn.
    for (std::size_t g = 1; g < lsIndexLight.size(); ++g) {
        ClearColor();
        for (int i = lsIndexLight[g - 1]; i < lsIndexLight[g]; ++i) ChangeColorSelectItem(i);
        co_await eng::Seconds(1.25);
    }
    ClearColor();
}

eng::Routine LDLight::Start_Light_Spin() {
    // One sweep plus a 0.1 s margin: twelve lamps take 1.3 s.
    const double sweep = LampCount() * 0.1 + 0.1;
    // Groups are one fewer than the boundaries; the empty case is split off because the unsigned
    // size would wrap.
    const double groups = lsIndexLight.empty() ? 0 : static_cast<double>(lsIndexLight.size() - 1);
    for (;;) {
        ClearColor();
        for (int i = 0; i < 10; ++i) {
            startRoutine(Interleaved_Light());
            co_await eng::Seconds(0.4);
        }
        co_await eng::Seconds(0.1);

        ClearColor();
        startRoutine(Select_Item_Light());
        co_await eng::Seconds(groups * 1.25 + 0.1);

        ClearColor();
        for (int i = 0; i < 2; ++i) {
            startRoutine(Start_End_Light());
            startRoutine(Half_End_Start_Light());
            co_await eng::Seconds(sweep);
        }
        co_await eng::Seconds(0.1);

        ClearColor();
        for (int i = 0; i < 2; ++i) {
            startRoutine(End_Start_Light());
            startRoutine(Half_Start_End_Light());
            co_await eng::Seconds(sweep);
        }
        co_await eng::Seconds(0.2);
    }
}

void LDLight::restartShow() {
    // Stops the effects as well as the main loop, since they run as routines of their own.
    stopAllRoutines();
    startRoutine(Start_Light_Spin());
}

void LDLight::start() {
    restartShow();
}

void LDLight::update() {
    if (!LDSpin::UpdateUILight) return;
    // Lowered at once, so one raise causes one restart.
    LDSpin::UpdateUILight = false;
    restartShow();
}

}  // namespace TARN::LUDO
