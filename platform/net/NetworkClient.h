#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "platform/net/NetworkService.h"

namespace ludo::net {

class WebSocketTransport;

// The networking service over ludo-server, or, in offline mode, the same calls run locally
// with one member who is master. Its view of the room is updated on the main thread just
// before the matching callback, so what the game reads agrees with what it was told.
class NetworkClient final : public NetworkService {
public:
    explicit NetworkClient(NetworkSettings settings,
                           eng::MainThreadQueue& queue = eng::MainThreadQueue::main());
    ~NetworkClient() override;

    // The identity to connect as (stored by the game between runs); empty for a new user.
    void setCredentials(std::string userId, std::string token);
    const std::string& token() const { return token_; }

    void addListener(NetworkListener* listener) override;
    void removeListener(NetworkListener* listener) override;

    void setOfflineMode(bool offline) override;
    bool offlineMode() const override { return offline_; }
    void setAutomaticallySyncScene(bool sync) override { autoSyncScene_ = sync; }
    void setDisconnectTimeoutMs(int milliseconds) override;

    bool connectUsingSettings() override;
    void disconnect() override;
    bool reconnectAndRejoin() override;
    ConnectionState connectionState() const override { return state_; }
    bool isConnected() const override;
    bool isConnectedAndReady() const override;
    std::string userId() const override { return userId_; }

    bool joinLobby() override;
    bool joinRandomRoom(const Props& expected, int maxPlayers) override;
    bool joinOrCreateRoom(const std::string& name, const RoomOptions& options,
                          const std::vector<std::string>& expectedUsers) override;
    bool joinRoom(const std::string& name, const std::vector<std::string>& expectedUsers) override;
    bool leaveRoom(bool keepPlace) override;

    bool inRoom() const override { return state_ == ConnectionState::Joined; }
    std::string roomName() const override { return room_.name; }
    int roomMaxPlayers() const override { return room_.maxPlayers; }
    int roomMemberCount() const override;
    bool roomOpen() const override { return room_.open; }
    const Props& roomProperties() const override { return room_.props; }
    bool setRoomProperties(const Props& props) override;
    bool closeRoom() override;

    std::vector<Member> members() const override;
    std::optional<Member> member(int actor) const override;
    std::optional<Member> nextMember(int actor) const override;
    int localActorNumber() const override { return room_.localActor; }
    const Props& localPlayerProperties() const override { return localProps_; }
    bool setLocalPlayerProperties(const Props& props) override;

    bool isMasterClient() const override;
    int masterActorNumber() const override { return room_.master; }
    bool setMasterClient(int actor) override;
    bool closeConnection(int actor) override;
    bool loadLevel(const std::string& scene) override;

    bool rpc(const std::string& name, RpcTarget target, const std::vector<Value>& args) override;
    bool rpcTo(int actor, const std::string& name, const std::vector<Value>& args) override;

    double networkTime() const override;

private:
    struct RoomView {
        std::string name;
        int maxPlayers = 0;
        bool open = true;
        Props props;
        int master = 0;
        int localActor = 0;
        std::string scene;
        std::vector<Member> members;  // every place, ascending numbers
    };

    bool connect(bool rejoin);
    std::string hello() const;
    bool ready() const;
    bool send(const nlohmann::json& message);
    // A request to enter a room: kept until answered, to be sent again to another node.
    bool sendJoin(nlohmann::json request);
    void followRedirect(const nlohmann::json& message);
    void joinFailed(const std::string& op, const std::string& code, const std::string& text);
    // Offline: hand a server-shaped message to the main thread as if it had arrived.
    void deliverLocal(nlohmann::json message);
    void deliverLocalRpc(const std::string& name, const std::vector<Value>& args);
    void onMessage(const nlohmann::json& message);
    void onClosed(const std::string& reason);
    void applyJoined(const nlohmann::json& message);
    Member* findMember(int actor);
    Member decorate(Member member) const;
    template <typename F>
    void notify(F&& call);

    NetworkSettings settings_;
    eng::MainThreadQueue& queue_;
    std::vector<NetworkListener*> listeners_;
    bool offline_ = false;
    bool autoSyncScene_ = true;
    int disconnectTimeoutMs_ = 3000;
    ConnectionState state_ = ConnectionState::Disconnected;
    std::string userId_;
    std::string token_;
    std::string lastRoom_;
    bool rejoinPending_ = false;
    // The node of this session: the configured one, or the one a redirect pointed to, where
    // the room lives and a rejoin goes.
    std::string host_;
    std::uint16_t port_ = 0;
    nlohmann::json pendingJoin_;  // null when no join is on its way
    bool redirecting_ = false;    // connecting to another node to send pendingJoin_ there
    std::string closeCode_;       // the server's reason before it closed us
    Props localProps_;
    RoomView room_;
    std::int64_t offlineRooms_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<WebSocketTransport> transport_;  // last: its worker stops first
};

}  // namespace ludo::net
