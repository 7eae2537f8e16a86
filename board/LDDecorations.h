#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Routine.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

namespace TARN::LUDO {

// Small decorations of the screens; none of them touches the game.

// Outlines its object while active: the outline is switched on with its colour and size,
// and off when the decoration is switched off.
class LDSpriteOutline : public eng::Behaviour {
public:
    eng::Color color = eng::Color::white();
    float outlineSize = 1;

    void update() override;
    void onDisable() override;
};

// The title's animator: every 15 s (the first time at once) the integer "Rock" is set to
// a random 0, 1 or 2.
class LDLudoController : public eng::Behaviour {
public:
    eng::Animator* Anim = nullptr;
    static constexpr double kEverySeconds = 15;

    void start() override { startRoutine(Rock()); }

private:
    eng::Routine Rock();
};

// Pulses its buttons in turn for ever: "RunZoom" set for 4 s, cleared, 0.5 s, the next;
// 2 s after the last it starts over.
class LDZoomButton : public eng::Behaviour {
public:
    std::vector<eng::Animator*> lsButtonZoom;

    void start() override { startRoutine(Zoom()); }

private:
    eng::Routine Zoom();
};

// The menu's logo: each tap replaces the emoji that pops out of it. The emoji rises from
// ParentPos to PosEmoji in 0.5 s, stays 2 s, sinks back in 1 s and is gone 1 s later; the
// first five taps show a cheerful one, later taps a sulking one.
class LDLogoController : public eng::Behaviour {
public:
    static constexpr int kCheerfulTaps = 5;

    eng::GameObject* ParentPos = nullptr;
    eng::GameObject* PosEmoji = nullptr;
    eng::GameObject* EmojiTemplate = nullptr;
    // The emoji pictures, indexed by the reaction lists.
    std::vector<std::string> Sprites;
    int Count = 0;

    void awake() override { Count = 0; }
    void ClickLogo();

private:
    eng::Routine Pop(eng::GameObject* emoji);
};

// A gust: each physics step, every other body inside the object's rectangle (its trigger
// area) is pushed straight away from the object's centre by moveSpeed units a second. The
// bodies it feels are those below the object's parent, where the screen puts what it blows.
class LDWindEffect : public eng::Behaviour {
public:
    double moveSpeed = 0;

    void fixedUpdate() override;
};

// Turns its object -360 degrees about the depth axis every 1.5 s, endlessly.
class LDTextAnimation : public eng::Behaviour {
public:
    static constexpr double kTurnSeconds = 1.5;

    void update() override;
};

}  // namespace TARN::LUDO
