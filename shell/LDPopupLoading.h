#pragma once

#include "engine/Handle.h"
#include "engine/RoutineHandle.h"
#include "services/LDAnimatedPopup.h"

namespace eng {
class GameObject;
}

namespace TARN::LUDO {

class LDButtonChooseGameController;

// The loading overlay of an online attempt. Without a connection it gives up after 10 s of
// real time and falls back to offline play with the offline notice shown.
class LDPopupLoading : public LDAnimatedPopup {
public:
    static constexpr double kConnectWait = 10;

    // A part of the popup's own object, which lives and dies with it.
    eng::GameObject* Offline = nullptr;
    eng::Handle<LDButtonChooseGameController> ButtonChooseGameController;
    bool IsCheckConnect = false;

    void Show() override;
    void Close() override;
    void OnJoinedRoom();

private:
    eng::Routine WaitConnect();
    eng::RoutineHandle wait_;
};

}  // namespace TARN::LUDO
