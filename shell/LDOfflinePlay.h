#pragma once

#include "shell/LDOnlinePlay.h"

namespace TARN::LUDO {

// Online play while none is installed: it keeps the mode, never connects, and leaving
// opens the menu.
class LDOfflinePlay : public LDOnlinePlay {
public:
    LDOnlineMode Mode() const override { return mode_; }
    void SetMode(LDOnlineMode mode) override { mode_ = mode; }
    bool IsConnected() const override { return false; }
    void Disconnect() override {}
    void SetOfflineMode(bool) override {}
    void ConnectForOnlinePlay() override {}
    void ExitGameMPS() override;
    bool IsAvailable() const override { return false; }

private:
    LDOnlineMode mode_ = LDOnlineMode::OFFLINE;
};

}  // namespace TARN::LUDO
