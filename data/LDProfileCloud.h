#pragma once

#include <cstdint>
#include <string>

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
    // Upload of the owned-skins list after a purchase, as its stored JSON text.
    virtual void SetSkinUserOnline(const std::string& /*skinsJson*/) {}
};

}  // namespace TARN::LUDO
