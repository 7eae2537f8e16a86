#pragma once

#include <string>
#include <vector>

#include "core/LDEnums.h"
#include "engine/Context.h"

namespace TARN::LUDO {

// The pools computer opponents draw their seat, quadrant colour, name and avatar from, so
// that no two of them share one within a match setup. Each draw removes what it returns.
class LDListChooseColorManager {
public:
    static LDListChooseColorManager* getInstance();

    // Refills every pool: the seats of the current seat count, the six quadrant colours, the
    // names and the avatars other than the player's own.
    void resetListChooseColor();

    // Removes that seat from the pool and returns it.
    LDTurnEnum getColorInList(LDTurnEnum turnEnum);
    // The first seat left (removed); UNKNOW when none is left.
    LDTurnEnum getColorInList_2();
    // Removes that colour from the pool (if there) and returns it.
    LDColorTableEnum getColorTable(LDColorTableEnum color);
    // The first colour left that differs from the player's colour (removed); RED when none.
    LDColorTableEnum getColorTable_2();
    std::int32_t getRandomAvatarMale();
    std::int32_t getRandomAvatarFemale();
    std::string getRandomNameMale();
    std::string getRandomNameFemale();

    std::vector<LDTurnEnum> ListChooseColor;
    std::vector<std::int32_t> ListChooseAvatarMale;
    std::vector<std::int32_t> ListChooseAvatarFemale;
    std::vector<std::string> ListChooseNameMale;
    std::vector<std::string> ListChooseNameFemale;
    std::vector<LDColorTableEnum> ColorTableEnums;

private:
    friend class eng::Context;
    LDListChooseColorManager() = default;
    // The player's own avatar leaves the avatar pools at the first avatar draw: refilling
    // happens whenever the seat count changes, before a profile may be readable.
    void dropOwnAvatar();
    bool ownAvatarDropped_ = true;
};

}  // namespace TARN::LUDO
