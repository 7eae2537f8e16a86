/*
 * Takes a device from connecting to the opened online board. Each networking callback issues the
 * next request: connecting leads to the lobby, the lobby to a join or a new room depending on the
 * mode, and every arrival to a fresh seat pairing, until the master finds the room full, closes it
 * and loads the scene. The setup held by LDBetteryManager shapes both the created room and the
 * search for one, and the master sends it to each member who enters. The requests do nothing while
 * Network is null.
 */
#include "online/LDMultiplayerManager.h"

#include <variant>

#include "core/EnumNames.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "data/LDProfileNetwork.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "match/LDTurnManager.h"
#include "online/LDGameOnlineController.h"
#include "services/LDAdsManager.h"

namespace TARN::LUDO {

using ludo::net::Member;
using ludo::net::Props;
using ludo::net::Value;

namespace {

ludo::net::NetworkService* net() {
    return LDMultiplayerManager::Network;
}

// The fallback also covers a value of another type: std::get_if matches the exact alternative, so
// an int32 read as int64 counts as absent.
template <class T>
T propOr(const Props& props, std::string_view key, T fallback) {
    auto it = props.find(std::string(key));
    if (it == props.end()) return fallback;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return fallback;
}

const std::string kRoomPrefix = "LUDO";

}  // namespace

void LDMultiplayerManager::setDictTurn(const std::vector<Member>& members) {
    // Returning before anything is written keeps the earlier pairing and table index, for example
    // when only one member is left.
    if (members.size() < 2 || members.size() > 6) return;
    LDBetteryManager::setCurrentTableIndex(static_cast<int>(members.size()) - 2);
    LDTurnManager* turns = LDTurnManager::getInstance();
    turns->setListPlayer(static_cast<int>(members.size()));
    const std::vector<LDTurnEnum> seats = turns->getListPlayer();
    DictTurn->clear();
    // Position alone decides the seat, so devices agree only if they list the members in the same
    // order. The loop stops at the shorter of the two lists.
    for (std::size_t i = 0; i < seats.size() && i < members.size(); ++i)
        (*DictTurn)[seats[i]] = members[i].actor;
}

// The fallback is an ordinary seat value, so a caller cannot tell an unknown member from one
// paired with PLAYER_0.
LDTurnEnum LDMultiplayerManager::getTurnEnum(int actor) {
    for (const auto& [seat, member] : *DictTurn)
        if (member == actor) return seat;
    return LDTurnEnum::PLAYER_0;
}

int LDMultiplayerManager::getPlayerTurn(LDTurnEnum seat) {
    auto it = DictTurn->find(seat);
    return it == DictTurn->end() ? 0 : it->second;
}

// The map is walked in key order, so the seats come out in enum order.
std::vector<LDTurnEnum> LDMultiplayerManager::getListTurn() {
    std::vector<LDTurnEnum> seats;
    for (const auto& entry : *DictTurn) seats.push_back(entry.first);
    return seats;
}

// Both a created room and the filter of a random join are built here, so their values are
// formatted alike and can match. The numbers travel as decimal text, unlike in the
// SetPropertiesGame call, which sends integers.
Props LDMultiplayerManager::RoomProperties(bool friendRoom) {
    return {{"Rule", std::string(EnumName(LDBetteryManager::getCurrentRule()))},
            {"Chess", std::to_string(LDBetteryManager::getCurrentChessCount())},
            {"Table", std::to_string(LDBetteryManager::getCurrentTableIndex())},
            {"Gem", std::to_string(LDBetteryManager::getCurrentBettery())},
            {"Friend", friendRoom},
            {"Version", GameVersion}};
}

ludo::net::RoomOptions LDMultiplayerManager::RoomOptions(bool friendRoom) {
    ludo::net::RoomOptions options;
    // Table index 2 gives a room for four; JoinRoom asks for the same sum.
    options.maxPlayers = LDBetteryManager::getCurrentTableIndex() + 2;
    options.props = RoomProperties(friendRoom);
    // These names repeat the keys of RoomProperties; a property added there must be added here too
    // for the lobby to show it.
    options.lobbyKeys =
        std::vector<std::string>{"Rule", "Chess", "Table", "Gem", "Friend", "Version"};
    options.playerTtlMs = -1;
    options.publishUserIds = friendRoom;
    return options;
}

// A member that has not published a property yet gets empty text or 0. The gem count must be
// published as a 64-bit integer and the avatar as a 32-bit one, or they read as 0.
LDPlayerManager::NetworkPlayer LDMultiplayerManager::PlayerDataMP(const Member& member) {
    LDPlayerManager::NetworkPlayer player;
    player.Name = propOr<std::string>(member.props, LDProfileNetwork::KEY_DOC_PLAYER_NAME, "");
    player.Chip = propOr<std::int64_t>(member.props, LDProfileNetwork::KEY_DOC_PLAYER_GEM, 0);
    player.AvatarID = propOr<std::int32_t>(member.props, LDProfileNetwork::KEY_DOC_PLAYER_AVT, 0);
    player.AvatarFB =
        propOr<std::string>(member.props, LDProfileNetwork::KEY_DOC_PLAYER_AVT_FB, "");
    return player;
}

// ---------------------------------------------------------------- the room flow

void LDMultiplayerManager::ConnectBestRegion() {
    if (net() == nullptr) return;
    // Stays up through the connection, the lobby and the room search; OnJoinedRoom takes it down.
    LDBetteryManager::setLoadingShow(true);
    net()->setAutomaticallySyncScene(true);
    net()->setOfflineMode(false);
    net()->setDisconnectTimeoutMs(kDisconnectTimeoutMs);
    net()->connectUsingSettings();
}

void LDMultiplayerManager::JoinRoom() {
    if (net() != nullptr)
        net()->joinRandomRoom(RoomProperties(false), LDBetteryManager::getCurrentTableIndex() + 2);
}

void LDMultiplayerManager::CreateRoom() {
    if (net() == nullptr) return;
    const int number = eng::Random::shared().range(0, 999999999);
    net()->joinOrCreateRoom(kRoomPrefix + std::to_string(number), RoomOptions(false), {});
}

// The room is named after the creator's user id, which makes that id the code a friend types:
// JoinRoomFriend puts the same prefix in front of it.
void LDMultiplayerManager::CreateRoomFriend() {
    if (net() == nullptr) return;
    const std::string own = net()->userId();
    net()->joinOrCreateRoom(kRoomPrefix + own, RoomOptions(true), {own});
}

void LDMultiplayerManager::JoinRoomFriend(const std::string& code) {
    if (net() != nullptr) net()->joinRoom(kRoomPrefix + code, {code});
}

void LDMultiplayerManager::StartGameMPS() {
    if (net() == nullptr || !net()->isMasterClient()) return;
    // Closed before the load, so that nobody new enters while the devices pair seats with the
    // members present in OnLoadScene.
    net()->closeRoom();
    net()->loadLevel(GAMESCENEONLINE);
}

void LDMultiplayerManager::ExitGameOnline() {
    // Leaving an online board is a way out of a match like any other: an interstitial
    // first. Leaving a room from the menu's waiting screen shows none.
    if (LDGameOnlineController::Instance.get() != nullptr)
        LDAdsManager::ShowInterstitialIfAllowed();
    if (net() == nullptr) return;
    net()->leaveRoom(true);
    net()->disconnect();
}

void LDMultiplayerManager::OnConnectedToMaster() {
    if (net() != nullptr && !net()->offlineMode()) net()->joinLobby();
}

// The lobby reached or a random join failed: the mode says what comes next; only a random
// room differs (looked for first, created when none matched).
void LDMultiplayerManager::ByMode(void (*normal)()) {
    switch (CurrentMode) {
        case LDOnlineMode::NORMAL:
            normal();
            break;
        case LDOnlineMode::FRIEND:
            CreateRoomFriend();
            break;
        case LDOnlineMode::JOIN_FRIEND:
            JoinRoomFriend(CodeJoin);
            break;
        // Reset also sets this mode, so a lobby callback that comes after it starts nothing.
        case LDOnlineMode::OFFLINE:
            break;
    }
}

void LDMultiplayerManager::OnJoinedLobby() {
    ByMode(&JoinRoom);
}

void LDMultiplayerManager::OnJoinRandomFailed() {
    ByMode(&CreateRoom);
}

void LDMultiplayerManager::OnJoinedRoom() {
    LDBetteryManager::setLoadingShow(false);
    LDDataManager::UpdateInfoPlayerMP();
    UpdateListPlayer();
}

void LDMultiplayerManager::OnPlayerEnteredRoom(const Member& member) {
    // The call goes to the newcomer alone. The order and exact types of the four arguments must
    // stay those OnRpc unpacks: text, two 32-bit integers, one 64-bit integer.
    if (net() != nullptr && net()->isMasterClient())
        net()->rpcTo(member.actor, kSetPropertiesGame,
                     {std::string(EnumName(LDBetteryManager::getCurrentRule())),
                      std::int32_t{LDBetteryManager::getCurrentChessCount()},
                      std::int32_t{LDBetteryManager::getCurrentTableIndex()},
                      std::int64_t{LDBetteryManager::getCurrentBettery()}});
    UpdateListPlayer();
}

void LDMultiplayerManager::UpdateListPlayer() {
    if (net() == nullptr || !net()->inRoom()) return;
    const std::vector<Member> members = net()->members();
    setDictTurn(members);
    // The capacity is read from the room, not from the table index, because setDictTurn and
    // WaittingStep lower that index to the members present. A room for four thus still waits for
    // its fourth member while the index says three.
    if (net()->isMasterClient() && static_cast<int>(members.size()) == net()->roomMaxPlayers())
        StartGameMPS();
}

void LDMultiplayerManager::WaittingStep() {
    if (net() == nullptr || !net()->inRoom()) return;
    const int count = net()->roomMemberCount();
    if (count >= 2) LDBetteryManager::setCurrentTableIndex(count - 2);
}

void LDMultiplayerManager::OnLoadScene() {
    if (net() == nullptr || !net()->inRoom()) return;
    setDictTurn(net()->members());
    LDBetteryManager::setModeOnline(true);
}

void LDMultiplayerManager::SetPropertiesGame(const std::string& rule, int chessCount, int table,
                                             std::int64_t bet) {
    const std::optional<LDRuleEnum> parsed = ParseEnum<LDRuleEnum>(rule);
    // All four values are checked before the first is stored, so a refused setup leaves the local
    // one whole. Tables 0 to 4 stand for 2 to 6 seats.
    if (!parsed || chessCount < 0 || chessCount > 2 || table < 0 || table > 4 || bet < 0) {
        eng::Log::warning("room setup refused: " + rule + " " + std::to_string(chessCount) + " " +
                          std::to_string(table) + " " + std::to_string(bet));
        return;
    }
    LDBetteryManager::setCurrentRule(*parsed);
    LDBetteryManager::setCurrentChessCount(chessCount);
    LDBetteryManager::setCurrentTableIndex(table);
    LDBetteryManager::setCurrentBettery(bet);
}

void LDMultiplayerManager::OnRpc(const std::string& name, const std::vector<Value>& args) {
    if (name != kSetPropertiesGame || args.size() != 4) return;
    const auto* rule = std::get_if<std::string>(&args[0]);
    const auto* chess = std::get_if<std::int32_t>(&args[1]);
    const auto* table = std::get_if<std::int32_t>(&args[2]);
    const auto* bet = std::get_if<std::int64_t>(&args[3]);
    // A call with one argument of the wrong type is dropped as a whole, without a log entry.
    if (rule && chess && table && bet) SetPropertiesGame(*rule, *chess, *table, *bet);
}

// Network, GameVersion and the setup in LDBetteryManager are kept; only the mode, the friend code
// and the pairing go.
void LDMultiplayerManager::Reset() {
    CurrentMode = LDOnlineMode::OFFLINE;
    CodeJoin->clear();
    DictTurn->clear();
}

}  // namespace TARN::LUDO
