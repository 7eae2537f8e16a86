/*
 * Moves a friend's code between the input field and LDMultiplayerManager, which keeps both the
 * code and the online mode. Show fills the field from the stored code, and Join stores what was
 * typed and hands over to Connect. JoinFailed brings the popup back with the reason.
 */
#include "online/LDPopupPlayWithFriend.h"

#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Text.h"
#include "online/LDMultiplayerManager.h"

namespace TARN::LUDO {

namespace {

void say(eng::Text* text, const std::string& message) {
    if (text != nullptr) text->setText(message);
}

}  // namespace

void LDPopupPlayWithFriend::Show() {
    LDMultiplayerManager::setCurrentMode(LDOnlineMode::JOIN_FRIEND);
    if (InputCode != nullptr) InputCode->setText(LDMultiplayerManager::getCodeJoin());
    say(TxtMessage, "");
    gameObject()->setActive(true);
    LDAnimatedPopup::Show();
}

void LDPopupPlayWithFriend::UpdateCodeJoin(const std::string& text) {
    LDMultiplayerManager::setCodeJoin(text);
}

void LDPopupPlayWithFriend::Join() {
    if (InputCode != nullptr) UpdateCodeJoin(InputCode->text());
    if (LDMultiplayerManager::getCodeJoin().empty()) {
        say(TxtMessage, "Type your friend's code");
        return;
    }
    LDMultiplayerManager::setCurrentMode(LDOnlineMode::JOIN_FRIEND);
    // Closed before connecting: a refusal reopens the popup through JoinFailed, and a later Close
    // would hide its message.
    Close();
    if (Connect) Connect();
}

void LDPopupPlayWithFriend::JoinFailed(const std::string& code) {
    Show();
    // Show blanks the message, so the reason has to be written after it.
    say(TxtMessage, RefusalMessage(code));
}

std::string LDPopupPlayWithFriend::RefusalMessage(const std::string& code) {
    if (code == "notFound") return "No room has this code";
    if (code == "full") return "This room is full";
    if (code == "closed") return "This room's match has already started";
    // An unlisted code is passed on to the player: "banned" gives "Could not join the room
    // (banned)".
    return "Could not join the room (" + code + ")";
}

}  // namespace TARN::LUDO
