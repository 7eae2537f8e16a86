#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/LDEnums.h"
#include "engine/Context.h"
#include "match/LDPlayerManager.h"
#include "platform/net/NetworkService.h"

namespace TARN::LUDO {

// The room side of online play: the mode chosen in the menu, the friend code, which room
// member plays which seat, and the requests that connect, find or create the room, fill
// it and open the board for every member.
class LDMultiplayerManager {
public:
    // The scene every member opens when the master starts the match.
    static constexpr const char* GAMESCENEONLINE = "GameSceneOnline";
    static constexpr int kMaxResends = 10;
    static constexpr int kDisconnectTimeoutMs = 3000;

    // The networking service the game uses; installed at start-up.
    static inline eng::PerGame<ludo::net::NetworkService*> Network{nullptr};

    static void setCurrentMode(LDOnlineMode mode) { CurrentMode = mode; }
    static LDOnlineMode getCurrentMode() { return CurrentMode; }
    static void setCodeJoin(std::string code) { CodeJoin = std::move(code); }
    static const std::string& getCodeJoin() { return CodeJoin; }

    // Pairs seat i with member i (members ordered by number); only for 2 to 6 members,
    // and then the table index follows the member count.
    static void setDictTurn(const std::vector<ludo::net::Member>& members);
    // The seat of that member; PLAYER_0 when it has none.
    static LDTurnEnum getTurnEnum(int actor);
    // The member number playing that seat; 0 when none.
    static int getPlayerTurn(LDTurnEnum seat);
    static std::vector<LDTurnEnum> getListTurn();

    // The six lobby-visible properties of the current setup, in their order.
    static ludo::net::Props RoomProperties(bool friendRoom);
    static ludo::net::RoomOptions RoomOptions(bool friendRoom);
    // One member's published player properties.
    static LDPlayerManager::NetworkPlayer PlayerDataMP(const ludo::net::Member& member);
    // The networking service's configured game version ("Version" of every room).
    static inline eng::PerGame<std::string> GameVersion{"1"};

    // Button actions and the steps of the room flow.
    static void ConnectBestRegion();
    static void JoinRoom();
    static void CreateRoom();
    static void CreateRoomFriend();
    static void JoinRoomFriend(const std::string& code);
    static void StartGameMPS();
    static void ExitGameOnline();

    // The networking callbacks of the menu's room flow.
    static void OnConnectedToMaster();
    static void OnJoinedLobby();
    static void OnJoinRandomFailed();
    static void OnJoinedRoom();
    static void OnPlayerEnteredRoom(const ludo::net::Member& member);
    // Rebuilds the seat pairing; the master starts the match when the room is full.
    static void UpdateListPlayer();
    // The waiting screen's fixed step: the table follows the members present.
    static void WaittingStep();
    // The scene load of the master arrived: the seats are paired with the members now in
    // the room, the same on every device.
    static void OnLoadScene();
    // SetPropertiesGame from the master: the room's setup replaces the local one.
    static void SetPropertiesGame(const std::string& rule, int chessCount, int table,
                                  std::int64_t bet);
    static constexpr const char* kSetPropertiesGame = "SetPropertiesGame";
    // A remote call of the room flow (SetPropertiesGame); any other call is not its.
    static void OnRpc(const std::string& name, const std::vector<ludo::net::Value>& args);

    static void Reset();

private:
    static void ByMode(void (*normal)());

    static inline eng::PerGame<LDOnlineMode> CurrentMode{LDOnlineMode::OFFLINE};
    static inline eng::PerGame<std::string> CodeJoin;
    static inline eng::PerGame<std::map<LDTurnEnum, int>> DictTurn;
};

}  // namespace TARN::LUDO
