#pragma once

#include <functional>
#include <string>

#include "engine/Context.h"
#include "engine/RoutineHandle.h"
#include "services/LDAnimatedPopup.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace TARN::LUDO {

// The waiting screen of a room: who is in it, the friend code to pass on, and after 15 s
// without a start the offer to play the same setup offline instead.
class LDPopupWaittingManager : public LDAnimatedPopup {
public:
    static constexpr double kSwitchToOffline = 15;

    // The popup's own parts, which live and die with it.
    eng::Text* TxtCountPlayer = nullptr;
    eng::GameObject* BtnStart = nullptr;
    // Member entries are made from the template under the list.
    eng::GameObject* ListPlayer = nullptr;
    eng::GameObject* ItemPlayer = nullptr;
    eng::Text* TxtCodeRoom = nullptr;
    eng::GameObject* PanelCodeRoom = nullptr;
    eng::GameObject* BtnSwitchOffline = nullptr;
    eng::GameObject* PopupNote = nullptr;
    eng::Text* TxtLoading = nullptr;

    // The switch-to-offline setup button: marked to read "Play" (true) or not, and given the
    // setup to offer (table index, chess-count index). Installed by the menu.
    std::function<void(bool)> MarkPlay;
    std::function<void(int, int)> OfferSetup;
    // Leaves online play (closing the screen does); installed by the menu.
    std::function<void()> LeaveOnline;
    // The system clipboard; installed by the front end.
    static inline eng::PerGame<std::function<void(const std::string&)>> Clipboard;

    void Show() override;
    void Close() override;
    void fixedUpdate() override;
    // Rebuilds the member entries and the seat pairing; the master starts a full room.
    void UpdateListPlayer();
    void Copy() const;
    void ShowPopupNote(bool show);
    // "Room Code: " and the own friend code.
    std::string CurrentCode() const;

private:
    eng::Routine SwitchToOffline();
    eng::RoutineHandle countdown_;
};

}  // namespace TARN::LUDO
