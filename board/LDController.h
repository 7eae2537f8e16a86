#pragma once

#include <vector>

#include "core/LDEnums.h"
#include "engine/Context.h"

namespace TARN::LUDO {

// The weighted dice draws, one instance for the whole run. Every draw seeds a fresh
// generator from the millisecond tick counter and a call counter, so two draws in the same
// millisecond still differ.
class LDController {
public:
    // Made on first use; start-up touches it before the first throw.
    static LDController* Instance();
    // Replaces the service by a fresh one (its call counter back at 0).
    static void Initialize();

    // One of `types` uniformly; Unknown for an empty list.
    LDType RandomInclude(const std::vector<LDType>& types);
    // A lucky face with probability floor(100 * percent) / 99, otherwise RandomInclude.
    // An empty lucky list never forces a face.
    LDType RandomGood(const std::vector<LDType>& include, const std::vector<LDType>& lucky,
                      float percent);

    // Kept in 0..9999.
    int _CallCount = 0;
    std::vector<LDType> _LDList;
    std::vector<LDType> _LDListNormal;

private:
    friend class eng::Context;
    LDController();
    std::uint64_t nextSeed();
};

}  // namespace TARN::LUDO
