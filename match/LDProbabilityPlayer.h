#pragma once

#include "core/LDEnums.h"

namespace eng {
class Random;
}

namespace TARN::LUDO {

// The random draws of a seat: how long a computer thinks before it throws, and whether it
// reacts at the table.
class LDProbabilityPlayer {
public:
    using PROBABILITY_ACTION = LDEnumProbability::PROBABILITY_ACTION;

    // 30 % an emoji, 30 % a phrase, 40 % nothing.
    static PROBABILITY_ACTION GetProbabilityAction();
    // The reaction for a draw `a` in 0..999 and a coin `c` in {0, 1}.
    static PROBABILITY_ACTION ActionFor(int a, int c);
    // Table talk draws from its own generator, so that reactions never change the match's
    // sequence of draws.
    static eng::Random& TalkRandom();

    // 1 or 2 s in 70 % of draws, 3 or 4 s in 20 %, 5 to 7 s in 9 %, 8 s in 1 %.
    static int GetProbabilitySeconds();
    // The think time for a draw `a` in 0..999.
    static int SecondsFor(int a);
};

}  // namespace TARN::LUDO
