#include "match/LDProbabilityPlayer.h"

#include "engine/Random.h"

namespace TARN::LUDO {

int LDProbabilityPlayer::GetProbabilitySeconds() {
    return SecondsFor(eng::Random::shared().range(0, 1000));
}

int LDProbabilityPlayer::SecondsFor(int a) {
    const bool even = a % 2 == 0;
    if (a < 700) return even ? 1 : 2;
    if (a < 900) return even ? 3 : 4;
    if (a < 960) return even ? 5 : 6;
    if (a < 990) return 7;
    return 8;
}

}  // namespace TARN::LUDO
