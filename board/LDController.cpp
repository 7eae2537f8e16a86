/*
 * Draws dice faces from lists given by the caller, seeding a new generator for each draw from the
 * clock and a shared call counter.
 */
#include "board/LDController.h"

#include <cmath>
#include <cstdint>

#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Random.h"

namespace TARN::LUDO {

LDController::LDController()
    : _LDList{LDType::_ONE,  LDType::_TWO,  LDType::_THREE,
              LDType::_FOUR, LDType::_FIVE, LDType::_SIX},
      _LDListNormal{LDType::_ONE, LDType::_TWO, LDType::_THREE, LDType::_FOUR, LDType::_FIVE} {}

LDController* LDController::Instance() {
    return &eng::Context::current().get<LDController>();
}

// Assigns into the existing object, so pointers already obtained from Instance stay valid.
void LDController::Initialize() {
    *Instance() = LDController();
}

std::uint64_t LDController::nextSeed() {
    _CallCount = (_CallCount + 1) % 10000;
    const auto milliseconds =
        static_cast<std::int64_t>(std::floor(eng::Clock::current().monotonicSeconds() * 1000));
    return static_cast<std::uint64_t>(milliseconds + _CallCount);
}

LDType LDController::RandomInclude(const std::vector<LDType>& types) {
    if (types.empty()) return LDType::Unknown;
    eng::Random random(nextSeed());
    return types[random.range(0, static_cast<std::int32_t>(types.size()))];
}

LDType LDController::RandomGood(const std::vector<LDType>& include,
                                const std::vector<LDType>& lucky, float percent) {
    eng::Random random(nextSeed());
    // The upper bound is exclusive, so the draw is 1 to 99. A percent of 0.25 gives 25, and draws
    // 1 to 25 pick a lucky face; a percent of 1 does so whenever the lucky list is not empty.
    const int draw = random.range(1, 100);
    if (!lucky.empty() && percent * 100 >= static_cast<float>(draw))
        return lucky[random.range(0, static_cast<std::int32_t>(lucky.size()))];
    return RandomInclude(include);
}

}  // namespace TARN::LUDO
