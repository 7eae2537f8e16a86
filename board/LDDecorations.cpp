/*
 * Animates screen decorations in two ways. The title, the pulsing buttons and the logo's emoji run
 * as routines that wait between steps, while the outline, the gust and the turning text are
 * recomputed on each update or physics step. The routines hold plain pointers across their waits,
 * so what they point to has to outlive them or the routine has to be stopped first.
 */
#include "board/LDDecorations.h"

#include <cmath>

#include "core/LDConfig.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Outline.h"
#include "engine/Random.h"
#include "engine/Rigidbody2D.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Wait.h"

namespace TARN::LUDO {

// Colour and size are applied again on each update, so a change to either field shows without
// further calls.
void LDSpriteOutline::update() {
    auto* outline = gameObject()->getOrAdd<eng::Outline>();
    outline->setEnabled(true);
    outline->setEffectColor(color);
    outline->setEffectDistance({outlineSize, -outlineSize});
}

void LDSpriteOutline::onDisable() {
    // Uses get rather than getOrAdd, so switching off never creates an outline.
    if (auto* outline = gameObject()->get<eng::Outline>()) outline->setEnabled(false);
}

eng::Routine LDLudoController::Rock() {
    for (;;) {
        if (Anim != nullptr) Anim->setInteger("Rock", eng::Random::shared().range(0, 3));
        co_await eng::Seconds(kEverySeconds);
    }
}

// A null button still takes its 4.5 s slot. The closing 2 s wait also keeps an empty list from
// looping without a pause.
eng::Routine LDZoomButton::Zoom() {
    for (;;) {
        for (eng::Animator* button : lsButtonZoom) {
            if (button != nullptr) button->setBool("RunZoom", true);
            co_await eng::Seconds(4);
            if (button != nullptr) button->setBool("RunZoom", false);
            co_await eng::Seconds(0.5);
        }
        co_await eng::Seconds(2);
    }
}

void LDLogoController::ClickLogo() {
    if (ParentPos == nullptr || PosEmoji == nullptr || EmojiTemplate == nullptr) return;
    // The emoji of an earlier tap goes, and its sequence with it.
    stopAllRoutines();
    for (std::size_t i = 0; i < ParentPos->childCount(); ++i) ParentPos->child(i)->destroy();
    const std::vector<int> list = Count < kCheerfulTaps ? LDConfig::GAMEPLAY::KEY_EMOJI_WIN()
                                                        : LDConfig::GAMEPLAY::KEY_EMOJI_LOSE();
    ++Count;
    if (list.empty()) return;
    const int k = list[static_cast<std::size_t>(
        eng::Random::shared().range(0, static_cast<std::int32_t>(list.size())))];
    eng::GameObject* emoji =
        eng::instantiate(*EmojiTemplate, ParentPos->transform().position(), ParentPos);
    emoji->setActive(true);
    // An index outside Sprites leaves the template's own picture in place.
    if (auto* picture = emoji->get<eng::Image>();
        picture != nullptr && k >= 0 && static_cast<std::size_t>(k) < Sprites.size())
        picture->setPicture(Sprites[static_cast<std::size_t>(k)]);
    startRoutine(Pop(emoji));
}

eng::Routine LDLogoController::Pop(eng::GameObject* emoji) {
    eng::moveTo(emoji, PosEmoji->transform().position(), 0.5);
    co_await eng::Seconds(0.5 + 2);
    eng::moveTo(emoji, ParentPos->transform().position(), 1);
    co_await eng::Seconds(1 + 1);
    emoji->destroy();
}

void LDWindEffect::fixedUpdate() {
    eng::GameObject* area = gameObject();
    if (area->parent() == nullptr) return;
    const eng::Vec3 centre = transform().position();
    const eng::Vec3 scale = transform().lossyScale();
    // Taking the absolute scale keeps the extents positive for a mirrored object.
    const eng::Vec2 half{transform().size().x * std::abs(scale.x) / 2,
                         transform().size().y * std::abs(scale.y) / 2};
    const double step = moveSpeed * runtime().time().deltaTime();
    for (eng::Rigidbody2D* body : area->parent()->getAllInChildren<eng::Rigidbody2D>()) {
        eng::Transform& t = body->transform();
        if (body->gameObject() == area) continue;
        const eng::Vec3 at = t.position();
        const eng::Vec3 away{at.x - centre.x, at.y - centre.y, 0};
        const double length = std::hypot(away.x, away.y);
        // A body exactly at the centre has no direction to be pushed in, and skipping it avoids a
        // division by zero.
        if (std::abs(away.x) > half.x || std::abs(away.y) > half.y || length == 0) continue;
        // Dividing by the length makes the push equally strong at any distance. With a step of
        // 0.2, a body 3 right and 4 up of the centre moves by 0.12 and 0.16.
        t.setPosition({at.x + away.x / length * step, at.y + away.y / length * step, at.z});
    }
}

void LDTextAnimation::update() {
    eng::Vec3 angles = transform().localEulerAngles();
    // This is 240 degrees a second, so half a second turns it by -120. The fmod keeps the angle
    // from growing without limit.
    angles.z = std::fmod(angles.z - 360 * runtime().time().deltaTime() / kTurnSeconds, 360.0);
    transform().setLocalEulerAngles(angles);
}

}  // namespace TARN::LUDO
