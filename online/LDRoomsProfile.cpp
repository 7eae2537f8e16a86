/*
 * Forwards the player's public profile to the network service as keyed properties, and takes the
 * offline flag from that service.
 */
#include "online/LDRoomsProfile.h"

#include "platform/net/NetworkService.h"

namespace TARN::LUDO {

bool LDRoomsProfile::isOfflineMode() const {
    return network_.offlineMode();
}

void LDRoomsProfile::SetLocalPlayerProperties(std::int32_t avatar, const std::string& name,
                                              std::int64_t chips, const std::string& avatarFB) {
    // The chip count travels under KEY_DOC_PLAYER_GEM, so whoever reads it must use that key.
    network_.setLocalPlayerProperties({{std::string(KEY_DOC_PLAYER_AVT), avatar},
                                       {std::string(KEY_DOC_PLAYER_NAME), name},
                                       {std::string(KEY_DOC_PLAYER_GEM), chips},
                                       {std::string(KEY_DOC_PLAYER_AVT_FB), avatarFB}});
}

}  // namespace TARN::LUDO
