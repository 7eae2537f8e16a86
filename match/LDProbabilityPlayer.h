#pragma once

namespace TARN::LUDO {

// The random draws of a seat: how long a computer thinks before it throws.
class LDProbabilityPlayer {
public:
    // 1 or 2 s in 70 % of draws, 3 or 4 s in 20 %, 5 to 7 s in 9 %, 8 s in 1 %.
    static int GetProbabilitySeconds();
    // The think time for a draw `a` in 0..999.
    static int SecondsFor(int a);
};

}  // namespace TARN::LUDO
