/*
 * Fills a seat record in one of three ways: from the person's own data, from random draws for a
 * computer seat, or from what the room sent. Colours come from the shared LDListChooseColorManager
 * in every case. Fields a constructor leaves alone keep their header defaults, so a seat built
 * from room data has isUser false.
 */
#include "match/LDPlayerManager.h"

#include <utility>

#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "engine/Random.h"
#include "match/LDListChooseColorManager.h"
#include "match/LDTurnManager.h"

namespace TARN::LUDO {

LDPlayerManager::LDPlayerManager(bool isNetwork, std::string playername, std::int64_t playerchip,
                                 std::int32_t playeravatarid, LDTurnEnum playercolorenum,
                                 LDColorTableEnum colorTableEnum)
    : PlayerName(std::move(playername)), PlayerChip(playerchip), isUser(true) {
    LDListChooseColorManager* pools = LDListChooseColorManager::getInstance();
    // An account avatar replaces the built-in one: ID_FB is filled and PlayerAvatarID stays 0, or
    // the reverse.
    if (LDDataManager::isAvatarFB())
        ID_FB = LDDataManager::getAvatarFB();
    else
        PlayerAvatarID = playeravatarid;
    PlayerColorEnum = pools->getColorInList(playercolorenum);
    if (!isNetwork) LDTurnManager::getInstance()->setCurrentTurn(playercolorenum);
    ColorTableEnum = pools->getColorTable(colorTableEnum);
}

LDPlayerManager::LDPlayerManager(bool b) : isUser(b) {
    LDListChooseColorManager* pools = LDListChooseColorManager::getInstance();
    eng::Random& random = eng::Random::shared();
    // One draw picks the name and the avatar together, so both come from the same pool.
    if (random.range(0, 2) == 0) {
        PlayerName = pools->getRandomNameMale();
        PlayerAvatarID = pools->getRandomAvatarMale();
    } else {
        PlayerName = pools->getRandomNameFemale();
        PlayerAvatarID = pools->getRandomAvatarFemale();
    }
    const std::int64_t bet = LDBetteryManager::getCurrentBettery();
    // The chips scale with the current bet: a bet of 1000 and a draw of 7 give 7000.
    PlayerChip = bet * random.range(5, 20);
    PlayerColorEnum = pools->getColorInList_2();
    AIStyle = random.range(0, 4);
    ColorTableEnum = pools->getColorTable_2();
}

LDPlayerManager::LDPlayerManager(LDTurnEnum playercolorenum, const NetworkPlayer& player)
    : PlayerName(player.Name), PlayerChip(player.Chip) {
    LDListChooseColorManager* pools = LDListChooseColorManager::getInstance();
    PlayerColorEnum = pools->getColorInList(playercolorenum);
    // An empty AvatarFB means the built-in avatar number applies.
    if (!player.AvatarFB.empty())
        ID_FB = player.AvatarFB;
    else
        PlayerAvatarID = player.AvatarID;
    ColorTableEnum = pools->getColorTable_2();
}

}  // namespace TARN::LUDO
