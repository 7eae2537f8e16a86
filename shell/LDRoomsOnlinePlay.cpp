/*
 * Connects the menu's online play to the network service. Requests go to the service or to
 * LDMultiplayerManager, and the service's events come back here through the listener registered in
 * the constructor. Several of those events first ask onBoard, because the same event moves the
 * menu towards a match but means something else once a match is on screen. Leaving ends in
 * leaveForMenu, which exits online play and loads the menu if a board was up.
 */
#include "shell/LDRoomsOnlinePlay.h"

#include "data/LDBetteryManager.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "match/LDGameController.h"
#include "match/LDGameLogicController.h"
#include "match/LDGameSceneBuilder.h"
#include "online/LDGameOnlineController.h"
#include "online/LDMultiplayerManager.h"
#include "online/LDPopupPlayWithFriend.h"
#include "online/LDPopupWaittingManager.h"
#include "platform/net/NetworkService.h"
#include "shell/LDMenuSceneBuilder.h"
#include "shell/LDPopupLoading.h"
#include "shell/LDScenes.h"

namespace TARN::LUDO {

LDRoomsOnlinePlay::LDRoomsOnlinePlay(ludo::net::NetworkService& network) : network_(network) {
    // The service is kept as a reference and as a raw static pointer, so it must outlive this
    // object.
    LDMultiplayerManager::Network = &network_;
    network_.addListener(this);
    Installed = this;
}

LDRoomsOnlinePlay::~LDRoomsOnlinePlay() {
    network_.removeListener(this);
    // The statics are cleared only while they still point here, so an instance or service set in
    // the meantime stays in place.
    if (Installed == this) Installed = nullptr;
    if (LDMultiplayerManager::Network == &network_) LDMultiplayerManager::Network = nullptr;
}

void LDRoomsOnlinePlay::RegisterScene(eng::Runtime& runtime) {
    // This builder belongs to the scene and is run when the scene is loaded. The
    // LDGameOnlineController it adds is what onBoard looks for, so it marks the screen as an
    // online board.
    runtime.registerScene(LDMultiplayerManager::GAMESCENEONLINE, [](eng::Runtime& rt) {
        LDGameController* screen = LDGameSceneBuilder::Build(rt);
        screen->LoadTable();
        auto* sync = screen->gameObject()->add<LDGameOnlineController>();
        sync->GameLogicController = screen->GetGameLogicController();
        sync->OnLeaveMatch = [&rt] { rt.loadScene(LDScenes::SceneMenu); };
        LDMenuSceneBuilder::AddBoardButtons(screen);
    });
}

LDOnlineMode LDRoomsOnlinePlay::Mode() const {
    return LDMultiplayerManager::getCurrentMode();
}

void LDRoomsOnlinePlay::SetMode(LDOnlineMode mode) {
    LDMultiplayerManager::setCurrentMode(mode);
}

bool LDRoomsOnlinePlay::IsConnected() const {
    return network_.isConnected();
}

void LDRoomsOnlinePlay::Disconnect() {
    network_.disconnect();
}

void LDRoomsOnlinePlay::SetOfflineMode(bool offline) {
    network_.setOfflineMode(offline);
}

void LDRoomsOnlinePlay::ConnectForOnlinePlay() {
    if (auto* loading = eng::findObjectOfType<LDPopupLoading>()) loading->Show();
    LDMultiplayerManager::ConnectBestRegion();
}

bool LDRoomsOnlinePlay::onBoard() const {
    return eng::findObjectOfType<LDGameOnlineController>() != nullptr;
}

void LDRoomsOnlinePlay::ExitGameMPS() {
    LDGameOnlineController* sync = eng::findObjectOfType<LDGameOnlineController>();
    // Comes before leaveForMenu, which exits online play. In offline mode, or with nobody else in
    // the room, the kick is skipped.
    if (!network_.offlineMode() && sync != nullptr && network_.roomMemberCount() > 1)
        sync->KickMe();
    leaveForMenu();
}

void LDRoomsOnlinePlay::leaveForMenu() {
    // Read first, so that the choice below does not depend on what the exit changes.
    const bool board = onBoard();
    LDMultiplayerManager::ExitGameOnline();
    LDBetteryManager::setModeOnline(false);
    if (board) eng::Runtime::current().loadScene(LDScenes::SceneMenu);
}

void LDRoomsOnlinePlay::onConnectedToMaster() {
    if (onBoard()) {
        leaveForMenu();
        return;
    }
    LDMultiplayerManager::OnConnectedToMaster();
}

void LDRoomsOnlinePlay::onJoinedLobby() {
    if (onBoard()) {
        leaveForMenu();
        return;
    }
    LDMultiplayerManager::OnJoinedLobby();
}

void LDRoomsOnlinePlay::onJoinRandomFailed(const std::string&, const std::string&) {
    LDMultiplayerManager::OnJoinRandomFailed();
}

// A friend's room that does not exist, is full or has started: back to the code entry,
// saying why, instead of waiting for the offline fallback.
void LDRoomsOnlinePlay::onJoinRoomFailed(const std::string& code, const std::string&) {
    // Handles only a failed join by a friend's code; in another mode, or on a board, the event is
    // dropped.
    if (onBoard() || LDMultiplayerManager::getCurrentMode() != LDOnlineMode::JOIN_FRIEND) return;
    // Close also stops the popup's connection timer, which could otherwise switch to offline play
    // while the code entry is open.
    if (auto* loading = eng::findObjectOfType<LDPopupLoading>()) loading->Close();
    LDMultiplayerManager::ExitGameOnline();
    if (auto* join = eng::findObjectOfType<LDPopupPlayWithFriend>(true)) join->JoinFailed(code);
}

void LDRoomsOnlinePlay::onJoinedRoom() {
    // On a board the online controller resynchronises the match itself.
    if (onBoard()) return;
    if (auto* loading = eng::findObjectOfType<LDPopupLoading>()) {
        loading->OnJoinedRoom();
        loading->Close();
    }
    LDMultiplayerManager::OnJoinedRoom();
    // The waiting popup may still be inactive, so its object is switched on before Show.
    if (auto* waiting = eng::findObjectOfType<LDPopupWaittingManager>(true)) {
        waiting->gameObject()->setActive(true);
        waiting->Show();
    }
    updateWaitingList();
}

// The waiting popup updates the list when there is one; otherwise LDMultiplayerManager does it
// directly.
void LDRoomsOnlinePlay::updateWaitingList() {
    if (auto* waiting = eng::findObjectOfType<LDPopupWaittingManager>(true))
        waiting->UpdateListPlayer();
    else
        LDMultiplayerManager::UpdateListPlayer();
}

void LDRoomsOnlinePlay::onPlayerEnteredRoom(const ludo::net::Member& member) {
    if (onBoard()) return;
    LDMultiplayerManager::OnPlayerEnteredRoom(member);
    updateWaitingList();
}

void LDRoomsOnlinePlay::onPlayerLeftRoom(const ludo::net::Member&, bool) {
    if (!onBoard()) updateWaitingList();
}

void LDRoomsOnlinePlay::onRpc(const std::string& name, const std::vector<ludo::net::Value>& args,
                              const ludo::net::RpcInfo&) {
    // Passed on without asking onBoard, so calls arrive both in the menu and during a match.
    LDMultiplayerManager::OnRpc(name, args);
}

void LDRoomsOnlinePlay::onLoadScene(const std::string& scene) {
    // Other scenes are ignored, and so is a repeated request while a board is up, which would load
    // the scene again over the running match.
    if (scene != LDMultiplayerManager::GAMESCENEONLINE || onBoard()) return;
    LDMultiplayerManager::OnLoadScene();
    eng::Runtime::current().loadScene(scene);
}

}  // namespace TARN::LUDO
