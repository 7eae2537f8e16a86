#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/net/NetworkListener.h"
#include "platform/net/NetworkTypes.h"

namespace ludo::net {

// The realtime networking service as the game uses it. Calls are made on the main thread;
// requests return false when they cannot be sent in the current state, and their outcome
// arrives later as a callback. In offline mode the same calls run locally.
class NetworkService {
public:
    virtual ~NetworkService() = default;

    virtual void addListener(NetworkListener* listener) = 0;
    virtual void removeListener(NetworkListener* listener) = 0;

    virtual void setOfflineMode(bool offline) = 0;
    virtual bool offlineMode() const = 0;
    // Whether scene loads of the master (and the room's scene on joining) are delivered.
    virtual void setAutomaticallySyncScene(bool sync) = 0;
    virtual void setDisconnectTimeoutMs(int milliseconds) = 0;

    virtual bool connectUsingSettings() = 0;
    virtual void disconnect() = 0;
    // Connects again as the same user and takes back the place in the last room.
    virtual bool reconnectAndRejoin() = 0;
    virtual ConnectionState connectionState() const = 0;
    virtual bool isConnected() const = 0;
    virtual bool isConnectedAndReady() const = 0;
    // The public user identifier (the friend code); empty before the first connection.
    virtual std::string userId() const = 0;

    virtual bool joinLobby() = 0;
    virtual bool joinRandomRoom(const Props& expected, int maxPlayers) = 0;
    virtual bool joinOrCreateRoom(const std::string& name, const RoomOptions& options,
                                  const std::vector<std::string>& expectedUsers) = 0;
    virtual bool joinRoom(const std::string& name,
                          const std::vector<std::string>& expectedUsers) = 0;
    // keepPlace: stay in the room as inactive, to rejoin later.
    virtual bool leaveRoom(bool keepPlace) = 0;

    virtual bool inRoom() const = 0;
    virtual std::string roomName() const = 0;
    virtual int roomMaxPlayers() const = 0;
    // Active members.
    virtual int roomMemberCount() const = 0;
    virtual bool roomOpen() const = 0;
    virtual const Props& roomProperties() const = 0;
    virtual bool setRoomProperties(const Props& props) = 0;
    // Master client only: no newcomers from now on.
    virtual bool closeRoom() = 0;

    // Active members ordered by member number.
    virtual std::vector<Member> members() const = 0;
    // Any member that holds a place, active or not.
    virtual std::optional<Member> member(int actor) const = 0;
    // The active member after `actor` in number order, wrapping around.
    virtual std::optional<Member> nextMember(int actor) const = 0;
    virtual int localActorNumber() const = 0;
    virtual const Props& localPlayerProperties() const = 0;
    virtual bool setLocalPlayerProperties(const Props& props) = 0;

    virtual bool isMasterClient() const = 0;
    virtual int masterActorNumber() const = 0;
    // Master client only.
    virtual bool setMasterClient(int actor) = 0;
    virtual bool closeConnection(int actor) = 0;
    virtual bool loadLevel(const std::string& scene) = 0;

    // All (sender included), or all others.
    virtual bool rpc(const std::string& name, RpcTarget target, const std::vector<Value>& args) = 0;
    virtual bool rpcTo(int actor, const std::string& name, const std::vector<Value>& args) = 0;

    // The server's clock in seconds (the engine's time in offline mode).
    virtual double networkTime() const = 0;
};

}  // namespace ludo::net
