/*
 * Turns random draws into a think time or a table reaction. The Get methods only draw; SecondsFor
 * and ActionFor hold the mapping and depend on nothing but their arguments, so the same draw gives
 * the same result.
 */
#include "match/LDProbabilityPlayer.h"

#include "engine/Context.h"
#include "engine/Random.h"

namespace TARN::LUDO {

int LDProbabilityPlayer::GetProbabilitySeconds() {
    return SecondsFor(eng::Random::shared().range(0, 1000));
}

LDProbabilityPlayer::PROBABILITY_ACTION LDProbabilityPlayer::GetProbabilityAction() {
    eng::Random& random = TalkRandom();
    // Separate statements fix the order of the two draws; as call arguments their order would be
    // unspecified.
    const int a = random.range(0, 1000);
    const int c = random.range(0, 2);
    return ActionFor(a, c);
}

LDProbabilityPlayer::PROBABILITY_ACTION LDProbabilityPlayer::ActionFor(int a, int c) {
    const bool even = a % 2 == 0;
    // The coin swaps what parity means: for an even draw within the limit, 1 gives chat and 0 an
    // emoji.
    if (c == 1) {
        if (a > static_cast<int>(PROBABILITY_ACTION::PROBABILITY_ACTION_SHOW_70))
            return PROBABILITY_ACTION::NONE_ACTION;
        return even ? PROBABILITY_ACTION::CHAT_ACTION : PROBABILITY_ACTION::EMOJI_ACTION;
    }
    if (a > static_cast<int>(PROBABILITY_ACTION::PROBABILITY_ACTION_SHOW_50))
        return PROBABILITY_ACTION::NONE_ACTION;
    return even ? PROBABILITY_ACTION::EMOJI_ACTION : PROBABILITY_ACTION::CHAT_ACTION;
}

eng::Random& LDProbabilityPlayer::TalkRandom() {
    // Each game context has its own sequence, from the same start.
    struct TalkSequence {
        eng::Random random{0x7a1c};
    };
    return eng::Context::current().get<TalkSequence>().random;
}

int LDProbabilityPlayer::SecondsFor(int a) {
    // Parity splits a band in half: 698 gives 1 second, 699 gives 2 and 700 gives 3.
    const bool even = a % 2 == 0;
    if (a < 700) return even ? 1 : 2;
    if (a < 900) return even ? 3 : 4;
    if (a < 960) return even ? 5 : 6;
    if (a < 990) return 7;
    return 8;
}

}  // namespace TARN::LUDO
