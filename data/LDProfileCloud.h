#pragma once

#include <cstdint>

namespace TARN::LUDO {

// What the profile store hands on to the cloud account after a balance changes; the
// cloud manager implements it and installs itself in LDDataManager::Cloud.
class LDProfileCloud {
public:
    virtual ~LDProfileCloud() = default;
    // Upload of the new chip balance.
    virtual void SetGemUserOnline(std::int64_t chips) = 0;
    // Upload of the new gem balance.
    virtual void SetGemSkinUserOnline(std::int64_t gems) = 0;
    // A saved match was written; the cloud keeps nothing of it.
    virtual void SetSaveGameOnline() {}
};

}  // namespace TARN::LUDO
