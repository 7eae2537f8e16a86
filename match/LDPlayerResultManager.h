#pragma once

#include <cstdint>
#include <string>

#include "core/LDEnums.h"
#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class GameObject;
class Image;
class Outline;
class Text;
}  // namespace eng

namespace TARN::LUDO {

class LDPlayerManager;

// One rank slot of the result popup: who took it and the prize of its rank.
class LDPlayerResultManager : public eng::Behaviour {
public:
    bool isUser = false;
    std::string PlayerName;
    std::int32_t PlayerAvatarID = 0;
    std::int64_t ChipInGame = 0;
    LDColorTableEnum PlayerColor = LDColorTableEnum::RED;
    bool isVisible = false;

    // The slot's own parts, which live and die with it.
    eng::Image* Avatar = nullptr;
    eng::Image* Chess = nullptr;
    eng::Text* TxtChipInGame = nullptr;
    eng::Text* TxtName = nullptr;
    eng::Outline* OutlineUser = nullptr;
    // The screen's pictures, found by name.
    eng::Handle<eng::GameObject> Resource;

    void awake() override;

    // The prize of this slot's rank, shown at once.
    void SetChipInGame(std::int64_t chip);
    // Takes the seat record.
    void Load(const LDPlayerManager& playerManager);
    void LoadUI();
    // Free again, keeping the prize.
    void Clear();
};

}  // namespace TARN::LUDO
