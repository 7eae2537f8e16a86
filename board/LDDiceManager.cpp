/*
 * Draws a dice face and plays the roll that reveals it. Both RandomResult() overloads store face -
 * 1 in `result` and start AnimationRollTheDice(), which flashes random faces and then settles on
 * the stored one. The shared isRun flag, set and cleared by the routine, keeps a second roll from
 * replacing the result.
 */
#include "board/LDDiceManager.h"

#include <cstdint>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Wait.h"

namespace TARN::LUDO {

void LDDiceManager::awake() {
    if (!Resource) Resource = runtime().find("Resources");
}

int LDDiceManager::RandomResult() {
    if (!isRun) {
        const std::int64_t ticks = eng::Clock::current().localTicks();
        // The two parts are added as 32-bit integers, wrapping like the platform's ints.
        const auto seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(ticks % 2147483647) +
                                                    static_cast<std::uint32_t>(_SeedMix));
        eng::Random::shared().reseed(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed)));
        // Keeps the mix within 0..1073741822, so two draws on the same tick still get different
        // seeds.
        _SeedMix = (_SeedMix + 1) % 1073741823;
        result = eng::Random::shared().range(0, 6);
        startRoutine(AnimationRollTheDice());
    }
    return result + 1;
}

int LDDiceManager::RandomResult(int face) {
    if (!isRun) {
        result = face - 1;
        startRoutine(AnimationRollTheDice());
    }
    return face;
}

eng::Routine LDDiceManager::AnimationRollTheDice() {
    isRun = true;
    // Eleven faces for TimeRandom / 10 each: 0.05 s apiece at the default 0.5. These draws cannot
    // change the outcome, already stored in `result`.
    for (int i = 0; i < 11; ++i) {
        showFace(eng::Random::shared().range(1, 7));
        co_await eng::Seconds(TimeRandom / 10);
    }
    showFace(result + 1);
    isRun = false;
}

void LDDiceManager::showFace(int face) {
    ShownFace = face;
    // ShownFace is already recorded, so it stays right without an image to draw on.
    if (rend == nullptr || !Resource) return;
    const eng::GameObject* faces = Resource->child(2);
    const eng::GameObject* picture = faces != nullptr ? faces->child(face - 1) : nullptr;
    const eng::Image* image = picture != nullptr ? picture->get<eng::Image>() : nullptr;
    if (image != nullptr) rend->setPicture(image->picture());
}

}  // namespace TARN::LUDO
