/*
 * Runs the waiting screen along two paths. Show starts a countdown routine that ends by offering
 * offline play, while fixedUpdate refreshes the player count and the friend code and drives
 * LDMultiplayerManager's waiting step as long as the device is in a room. UpdateListPlayer
 * rebuilds the visible entries, then has the manager update its own list. Close ends the countdown
 * and leaves online play.
 */
#include "online/LDPopupWaittingManager.h"

#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "engine/Wait.h"
#include "online/LDMultiplayerManager.h"

namespace TARN::LUDO {

namespace {

ludo::net::NetworkService* net() {
    return LDMultiplayerManager::Network;
}

void setActive(eng::GameObject* object, bool active) {
    if (object != nullptr) object->setActive(active);
}

}  // namespace

void LDPopupWaittingManager::Show() {
    // Showing the screen again restarts the wait from zero; an earlier countdown left running
    // could bring up the offer too soon.
    stopRoutine(countdown_);
    countdown_ = startRoutine(SwitchToOffline());
    if (MarkPlay) MarkPlay(true);
    setActive(BtnStart, false);
    setActive(BtnSwitchOffline, false);
    ShowPopupNote(false);
    const auto& tips = LDConfig::GAMEPLAY::KEY_LIST_STRING_LOADING_ONLINE;
    // An empty tip list has no valid index, so the text then stays as it was.
    if (TxtLoading != nullptr && !tips.empty())
        TxtLoading->setText(tips[static_cast<std::size_t>(
            eng::Random::shared().range(0, static_cast<int>(tips.size())))]);
    LDAnimatedPopup::Show();
}

void LDPopupWaittingManager::Close() {
    // Stopped first, so the offline offer cannot come up after the screen has closed.
    stopRoutine(countdown_);
    if (MarkPlay) MarkPlay(false);
    LDAnimatedPopup::Close();
    if (LeaveOnline) LeaveOnline();
}

eng::Routine LDPopupWaittingManager::SwitchToOffline() {
    co_await eng::Seconds(kSwitchToOffline);
    const int seats = net() != nullptr ? net()->roomMaxPlayers() : 2;
    // The table index counts up from two seats: a room for 4 gives 2, a room for 2 gives 0, and so
    // does a missing service.
    if (OfferSetup) OfferSetup(seats - 2, LDBetteryManager::getCurrentChessCount());
    setActive(BtnSwitchOffline, true);
    ShowPopupNote(true);
}

void LDPopupWaittingManager::fixedUpdate() {
    if (net() == nullptr || !net()->inRoom()) return;
    const int count = net()->roomMemberCount();
    if (TxtCountPlayer != nullptr)
        TxtCountPlayer->setText("Player: " + std::to_string(count) + "/" +
                                std::to_string(net()->roomMaxPlayers()));
    LDMultiplayerManager::WaittingStep();
    const bool friendRoom = LDMultiplayerManager::getCurrentMode() == LDOnlineMode::FRIEND;
    setActive(PanelCodeRoom, friendRoom);
    if (friendRoom && TxtCodeRoom != nullptr) TxtCodeRoom->setText(CurrentCode());
}

std::string LDPopupWaittingManager::CurrentCode() const {
    return "Room Code: " + (net() != nullptr ? net()->userId() : std::string());
}

void LDPopupWaittingManager::UpdateListPlayer() {
    if (net() == nullptr || !net()->inRoom()) return;
    const std::vector<ludo::net::Member> members = net()->members();
    if (ListPlayer != nullptr && ItemPlayer != nullptr) {
        // Goes backwards so that removing a child cannot shift the ones still to visit. The
        // template is spared because the new entries are copied from it.
        for (std::size_t i = ListPlayer->childCount(); i-- > 0;) {
            eng::GameObject* entry = ListPlayer->child(i);
            if (entry != ItemPlayer) eng::destroy(entry);
        }
        for (const ludo::net::Member& member : members) {
            eng::GameObject* entry = eng::instantiate(*ItemPlayer, ListPlayer);
            entry->setName("Member " + std::to_string(member.actor));
            // Shows the copy even if the template itself is kept inactive.
            entry->setActive(true);
            entry->transform().setLocalScale({1, 1, 1});
            const LDPlayerManager::NetworkPlayer player =
                LDMultiplayerManager::PlayerDataMP(member);
            if (auto* name = entry->getInChildren<eng::Text>(true); name != nullptr)
                name->setText(player.Name + "  " + std::to_string(player.Chip));
        }
    }
    // Stands outside the widget check, so the manager's list is updated even when the screen has
    // no list to fill.
    LDMultiplayerManager::UpdateListPlayer();
}

void LDPopupWaittingManager::Copy() const {
    if (Clipboard) Clipboard(CurrentCode());
}

void LDPopupWaittingManager::ShowPopupNote(bool show) {
    setActive(PopupNote, show);
}

}  // namespace TARN::LUDO
