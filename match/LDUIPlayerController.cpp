/*
 * Readies the parts of a seat's panel, then shows, hides and colours them as the match asks. awake
 * must run first, since LoadUI and SetMissCount use the parts without a null check. The online
 * mode decides how the time bar and miss marks behave, and the chat buttons lead through OpenChat
 * to the popups of the seat's match.
 */
#include "match/LDUIPlayerController.h"

#include "board/LDResourcePictures.h"
#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Runtime.h"
#include "match/LDChatManager.h"
#include "match/LDGameLogicController.h"
#include "match/LDPlayerController.h"
#include "match/LDPopupGameController.h"
#include "services/LDAdsManager.h"

namespace TARN::LUDO {

namespace {

const eng::Color kMissRed{1, 0, 0, 1};
const eng::Color kMissGreen{0, 1, 0, 1};

void show(eng::Behaviour* part, bool visible) {
    if (part != nullptr) part->gameObject()->setActive(visible);
}

}  // namespace

void LDUIPlayerController::awake() {
    // The screen's parts when it lays them out, else bare ones.
    auto made = [this]<class T>(T*& field, const std::string& name) {
        // A part already assigned is kept; otherwise the child of that name is found or made.
        if (field != nullptr) return;
        field = gameObject()->childOrNew(name)->template getOrAdd<T>();
    };
    auto image = [&](eng::Image*& field, const char* name) { made(field, name); };
    image(DicePos, "DicePos");
    image(BG, "BG");
    image(Bottom, "Bottom");
    image(Top, "Top");
    image(BoardAvatar, "BoardAvatar");
    image(TimeBar, "TimeBar");
    image(TimeBoard, "TimeBoard");
    image(Gray, "Gray");
    image(UserBoard, "UserBoard");
    made(ChatEmoji, "ChatEmoji");
    made(ChatText, "ChatText");
    ChatEmoji->addListener([this] { OpenChat(true); });
    ChatText->addListener([this] { OpenChat(false); });
    // Tops the marks up to kMissMarks: with two already listed, the loop adds "Miss2" to "Miss4".
    while (MissCount.size() < static_cast<std::size_t>(kMissMarks)) {
        eng::Image* mark = nullptr;
        made(mark, "Miss" + std::to_string(MissCount.size()));
        MissCount.push_back(mark);
    }
    if (Resource == nullptr) Resource = LDResourcePictures::Find();
    show(Gray, false);
    if (!LDBetteryManager::getModeOnline())
        for (eng::Image* mark : MissCount) show(mark, false);
}

void LDUIPlayerController::OpenChat(bool emoji) {
    if (PlayerController == nullptr || PlayerController->GameLogicController == nullptr) return;
    LDAdsManager::HideAds();
    // The target is set before a popup opens, so the picker already finds the seat it was opened
    // for.
    LDChatManager::CurrentTarget = PlayerController->PlayerManager.PlayerColorEnum;
    LDPopupGameController* popups =
        PlayerController->GameLogicController->PopupGameController.get();
    if (popups == nullptr) return;
    if (emoji)
        popups->ShowPopupChatEmoji();
    else
        popups->ShowPopupChatText();
}

void LDUIPlayerController::LoadUI() {
    if (PlayerController == nullptr) return;
    const auto table = static_cast<std::size_t>(PlayerController->PlayerManager.ColorTableEnum);
    // A table colour beyond the palette list leaves the panel's colours as they are.
    if (table < LDConfig::GAMEPLAY::KEY_COLOR.size()) {
        const std::vector<eng::Color>& colours = LDConfig::GAMEPLAY::KEY_COLOR[table];
        Top->setColor(colours.at(0));
        Bottom->setColor(colours.at(1));
        BG->setColor(colours.at(2));
        // The first three colours are required, as at() throws without them; the fourth is
        // optional.
        if (colours.size() > 3) UserBoard->setColor(colours[3]);
    }
    const bool person = PlayerController->isUser;
    show(UserBoard, person);
    // Offline, awake hid all marks, so this brings them back for the person's seat alone.
    if (person)
        for (eng::Image* mark : MissCount) show(mark, true);
    show(ChatEmoji, person);
    show(ChatText, person);
}

void LDUIPlayerController::Focus() {
    if (LDBetteryManager::getModeOnline()) {
        show(TimeBar, true);
    } else {
        show(TimeBar, false);
        show(TimeBoard, false);
    }
}

void LDUIPlayerController::NoFocus() {
    show(TimeBar, false);
    if (!LDBetteryManager::getModeOnline()) show(TimeBoard, false);
}

void LDUIPlayerController::Visible(bool b) {
    show(Gray, !b);
}

void LDUIPlayerController::SetMissCount(int miss) {
    const bool person = PlayerController != nullptr && PlayerController->isUser;
    // Offline the marks of computer seats stay hidden, so colouring them is skipped.
    if (!LDBetteryManager::getModeOnline() && !person) return;
    // With miss at 2, marks 0 and 1 turn red and the rest green; 0 makes all green, and a count
    // above the number of marks makes all red.
    for (std::size_t i = 0; i < MissCount.size(); ++i)
        MissCount[i]->setColor(static_cast<int>(i) < miss ? kMissRed : kMissGreen);
}

}  // namespace TARN::LUDO
