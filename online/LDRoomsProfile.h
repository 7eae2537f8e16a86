#pragma once

#include "data/LDProfileNetwork.h"

namespace ludo::net {
class NetworkService;
}

namespace TARN::LUDO {

// The player's public profile as the rooms service publishes it: the four player
// properties, set in one request through the networking service.
class LDRoomsProfile : public LDProfileNetwork {
public:
    explicit LDRoomsProfile(ludo::net::NetworkService& network) : network_(network) {}

    bool isOfflineMode() const override;
    void SetLocalPlayerProperties(std::int32_t avatar, const std::string& name, std::int64_t chips,
                                  const std::string& avatarFB) override;

private:
    ludo::net::NetworkService& network_;
};

}  // namespace TARN::LUDO
