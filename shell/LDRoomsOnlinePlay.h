#pragma once

#include "platform/net/NetworkListener.h"
#include "shell/LDOnlinePlay.h"

namespace eng {
class Runtime;
}

namespace ludo::net {
class NetworkService;
}

namespace TARN::LUDO {

// Online play through the rooms service: the menu's requests go to the room flow, and the
// service's callbacks move the menu on (loading popup, waiting screen, the online board
// for every member when the master starts) or, on a board, end online play when a rejoin
// did not reach the room. It acts on the screen of the current runtime.
class LDRoomsOnlinePlay : public LDOnlinePlay, public ludo::net::NetworkListener {
public:
    explicit LDRoomsOnlinePlay(ludo::net::NetworkService& network);
    ~LDRoomsOnlinePlay() override;
    LDRoomsOnlinePlay(const LDRoomsOnlinePlay&) = delete;
    LDRoomsOnlinePlay& operator=(const LDRoomsOnlinePlay&) = delete;

    // Registers the online board screen with the runtime.
    static void RegisterScene(eng::Runtime& runtime);

    // LDOnlinePlay
    LDOnlineMode Mode() const override;
    void SetMode(LDOnlineMode mode) override;
    bool IsConnected() const override;
    void Disconnect() override;
    void SetOfflineMode(bool offline) override;
    void ConnectForOnlinePlay() override;
    // Leaves online play: on a board with others still there, through Kick_RPC first.
    void ExitGameMPS() override;
    bool IsAvailable() const override { return true; }

    // ludo::net::NetworkListener
    void onConnectedToMaster() override;
    void onJoinedLobby() override;
    void onJoinRandomFailed(const std::string& code, const std::string& message) override;
    void onJoinRoomFailed(const std::string& code, const std::string& message) override;
    void onJoinedRoom() override;
    void onPlayerEnteredRoom(const ludo::net::Member& member) override;
    void onPlayerLeftRoom(const ludo::net::Member& member, bool keepsPlace) override;
    void onRpc(const std::string& name, const std::vector<ludo::net::Value>& args,
               const ludo::net::RpcInfo& info) override;
    void onLoadScene(const std::string& scene) override;

private:
    bool onBoard() const;
    void leaveForMenu();
    void updateWaitingList();

    ludo::net::NetworkService& network_;
};

}  // namespace TARN::LUDO
