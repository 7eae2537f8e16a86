/*
 * Hands out seats, quadrant colours, names and avatars for a match set-up, drawing without
 * replacement from pools kept in one instance per engine context. getInstance fills the pools when
 * it first makes that instance; after that draws only shrink them until resetListChooseColor is
 * called. Seats and colours leave in list order or by request, names and avatars at random. A draw
 * from an empty pool still returns a value.
 */
#include "match/LDListChooseColorManager.h"

#include <algorithm>

#include "core/LDConfig.h"
#include "data/LDDataManager.h"
#include "engine/Random.h"
#include "match/LDTurnManager.h"

namespace TARN::LUDO {

namespace {

// The configured name lists repeat a few names; a pool holds each once, so that two
// opponents never share a name.
std::vector<std::string> distinct(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& name : names)
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    return out;
}

template <class T>
T takeRandom(std::vector<T>& pool, T fallback) {
    // An exhausted pool is not an error: the fallback comes back each time, so from then on values
    // can repeat.
    if (pool.empty()) return fallback;
    const auto at = static_cast<std::size_t>(
        eng::Random::shared().range(0, static_cast<std::int32_t>(pool.size())));
    // Copied out first, because the erase destroys or overwrites the element at this place.
    T value = pool[at];
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    return value;
}

}  // namespace

LDListChooseColorManager* LDListChooseColorManager::getInstance() {
    eng::Context& context = eng::Context::current();
    if (auto* made = context.find<LDListChooseColorManager>()) return made;
    // Made before it is filled: filling reads the turn order, which may call back here.
    LDListChooseColorManager& instance = context.get<LDListChooseColorManager>();
    // Runs only on creation; later callers get the pools as earlier draws left them.
    instance.resetListChooseColor();
    return &instance;
}

void LDListChooseColorManager::resetListChooseColor() {
    ListChooseColor = LDTurnManager::getInstance()->getListPlayer();
    ListChooseAvatarMale = LDConfig::USER::KEY_LD_BOT_AVATAR_MALE;
    ListChooseAvatarFemale = LDConfig::USER::KEY_LD_BOT_AVATAR_FEMALE;
    ListChooseNameMale = distinct(LDConfig::USER::KEY_LD_BOT_NAME_MALE);
    ListChooseNameFemale = distinct(LDConfig::USER::KEY_LD_BOT_NAME_FEMALE);
    ColorTableEnums = {LDColorTableEnum::YELLOW, LDColorTableEnum::RED,
                       LDColorTableEnum::BLUE,   LDColorTableEnum::GREEN,
                       LDColorTableEnum::ORANGE, LDColorTableEnum::PURPLE};
    // The refilled avatar pools hold the player's own avatar again, so the next avatar draw has to
    // remove it once more.
    ownAvatarDropped_ = false;
}

void LDListChooseColorManager::dropOwnAvatar() {
    if (ownAvatarDropped_) return;
    ownAvatarDropped_ = true;
    const std::int32_t own = LDDataManager::getPlayerAvatarID();
    // The own number may stand in either list, so both are cleared of it, repeats included.
    std::erase(ListChooseAvatarMale, own);
    std::erase(ListChooseAvatarFemale, own);
}

LDTurnEnum LDListChooseColorManager::getColorInList(LDTurnEnum turnEnum) {
    auto found = std::find(ListChooseColor.begin(), ListChooseColor.end(), turnEnum);
    if (found != ListChooseColor.end()) ListChooseColor.erase(found);
    // The requested seat is returned even when it had already left the pool, so the result does
    // not tell whether it was free.
    return turnEnum;
}

LDTurnEnum LDListChooseColorManager::getColorInList_2() {
    if (ListChooseColor.empty()) return LDTurnEnum::UNKNOW;
    const LDTurnEnum first = ListChooseColor.front();
    ListChooseColor.erase(ListChooseColor.begin());
    return first;
}

LDColorTableEnum LDListChooseColorManager::getColorTable(LDColorTableEnum color) {
    auto found = std::find(ColorTableEnums.begin(), ColorTableEnums.end(), color);
    if (found != ColorTableEnums.end()) ColorTableEnums.erase(found);
    return color;
}

LDColorTableEnum LDListChooseColorManager::getColorTable_2() {
    const LDColorTableEnum own = LDDataManager::getPlayerColor();
    for (auto it = ColorTableEnums.begin(); it != ColorTableEnums.end(); ++it) {
        // The player's colour is passed over but stays in the pool. With YELLOW as the own colour,
        // fresh pools give RED, BLUE, GREEN, ORANGE and PURPLE in turn.
        if (*it == own) continue;
        const LDColorTableEnum color = *it;
        // Erasing invalidates the iterator; the loop must not go on after this.
        ColorTableEnums.erase(it);
        return color;
    }
    return LDColorTableEnum::RED;
}

std::int32_t LDListChooseColorManager::getRandomAvatarMale() {
    dropOwnAvatar();
    // The fallback is evaluated on every call, so the configured list must never be empty, even
    // while the pool still has entries.
    return takeRandom(ListChooseAvatarMale, LDConfig::USER::KEY_LD_BOT_AVATAR_MALE.front());
}

std::int32_t LDListChooseColorManager::getRandomAvatarFemale() {
    dropOwnAvatar();
    return takeRandom(ListChooseAvatarFemale, LDConfig::USER::KEY_LD_BOT_AVATAR_FEMALE.front());
}

std::string LDListChooseColorManager::getRandomNameMale() {
    return takeRandom(ListChooseNameMale, LDConfig::USER::KEY_LD_BOT_NAME_MALE.front());
}

std::string LDListChooseColorManager::getRandomNameFemale() {
    return takeRandom(ListChooseNameFemale, LDConfig::USER::KEY_LD_BOT_NAME_FEMALE.front());
}

}  // namespace TARN::LUDO
