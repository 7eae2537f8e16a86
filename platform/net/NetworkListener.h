#pragma once

#include <string>
#include <vector>

#include "platform/net/NetworkTypes.h"

namespace ludo::net {

// Callbacks of the networking service, always on the main thread. Override what you need.
class NetworkListener {
public:
    virtual ~NetworkListener() = default;

    virtual void onConnectedToMaster() {}
    virtual void onJoinedLobby() {}
    virtual void onJoinRandomFailed(const std::string& /*code*/, const std::string& /*message*/) {}
    // A named join, join-or-create or rejoin was refused ("full", "closed", "notFound"...).
    virtual void onJoinRoomFailed(const std::string& /*code*/, const std::string& /*message*/) {}
    virtual void onJoinedRoom() {}
    virtual void onLeftRoom() {}
    virtual void onPlayerEnteredRoom(const Member& /*member*/) {}
    // keepsPlace: the member stays in the room as inactive and may rejoin.
    virtual void onPlayerLeftRoom(const Member& /*member*/, bool /*keepsPlace*/) {}
    virtual void onMasterClientSwitched(const Member& /*newMaster*/) {}
    virtual void onRoomPropertiesUpdate(const Props& /*changed*/) {}
    virtual void onPlayerPropertiesUpdate(const Member& /*member*/, const Props& /*changed*/) {}
    virtual void onRpc(const std::string& /*name*/, const std::vector<Value>& /*args*/,
                       const RpcInfo& /*info*/) {}
    // The room's scene: the master asked everyone to load it, or it was current on joining.
    virtual void onLoadScene(const std::string& /*scene*/) {}
    virtual void onDisconnected(DisconnectCause /*cause*/) {}
    // Any other refusal from the server (for example a master-only request).
    virtual void onError(const std::string& /*op*/, const std::string& /*code*/,
                         const std::string& /*message*/) {}
};

}  // namespace ludo::net
