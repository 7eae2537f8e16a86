#pragma once

#include "core/LDEnums.h"
#include "engine/Context.h"

namespace TARN::LUDO {

// What the menu asks of online play: the play mode of the room flow, the networking
// service's connection and offline mode, and leaving a room. Online play installs its
// implementation; until then the offline one below answers, the menu hides its online
// buttons, and an online attempt stays offline.
class LDOnlinePlay {
public:
    virtual ~LDOnlinePlay() = default;

    virtual LDOnlineMode Mode() const = 0;
    virtual void SetMode(LDOnlineMode mode) = 0;
    virtual bool IsConnected() const = 0;
    virtual void Disconnect() = 0;
    // Puts the networking service into (true) or out of its offline mode.
    virtual void SetOfflineMode(bool offline) = 0;
    // Connects for the room flow of the current mode (random, friend or join).
    virtual void ConnectForOnlinePlay() = 0;
    // Leaves the room (if any) and opens the menu.
    virtual void ExitGameMPS() = 0;
    // Whether online play exists in this build: its buttons show only then.
    virtual bool IsAvailable() const = 0;

    // The installed online play, else the offline one.
    static LDOnlinePlay& Get();
    static inline eng::PerGame<LDOnlinePlay*> Installed{nullptr};
};

}  // namespace TARN::LUDO
