#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace TARN::LUDO {

// The local player's public profile in the realtime networking service; the networking
// client implements it and installs itself in LDDataManager::Network.
class LDProfileNetwork {
public:
    // Custom player property names.
    static constexpr std::string_view KEY_DOC_PLAYER_AVT = "KEY_DOC_PLAYER_AVT";
    static constexpr std::string_view KEY_DOC_PLAYER_NAME = "KEY_DOC_PLAYER_NAME";
    static constexpr std::string_view KEY_DOC_PLAYER_GEM = "KEY_DOC_PLAYER_GEM";
    static constexpr std::string_view KEY_DOC_PLAYER_AVT_FB = "KEY_DOC_PLAYER_AVT_FB";

    virtual ~LDProfileNetwork() = default;
    virtual bool isOfflineMode() const = 0;
    // Sets the four properties in one request: avatar index, name, chip balance (under
    // the gem name) and the external avatar reference or an empty text.
    virtual void SetLocalPlayerProperties(std::int32_t avatar, const std::string& name,
                                          std::int64_t chips, const std::string& avatarFB) = 0;
};

}  // namespace TARN::LUDO
