#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LDEnums.h"
#include "data/LDListGame.h"
#include "data/SaveBuySkin.h"
#include "data/SaveCheckDayOfWeekly.h"
#include "data/SaveDayOfWeekly.h"
#include "engine/Context.h"

namespace TARN::LUDO {

class LDGameHistoryData;
class LDGameLogicData;
class LDProfileCloud;
class LDProfileNetwork;
class LDProfileScreens;

// The game's only way to the profile: one get/set pair per key, each key's encoding and
// default, and what follows a change. Every setter flushes to disk at once. Main thread.
class LDDataManager {
public:
    static constexpr std::string_view KEY_USER_NAME = "KEY_USER_NAME";
    static constexpr std::string_view KEY_USER_CHIP = "KEY_USER_CHIP";
    static constexpr std::string_view KEY_USER_GEM = "KEY_USER_GEM";
    static constexpr std::string_view KEY_SCORE_GOLD = "KEY_SCORE_GOLD";
    static constexpr std::string_view KEY_USER_AVATAR_ID = "KEY_USER_AVATAR_ID";
    static constexpr std::string_view KEY_DOC_PLAYER_AVT_FB = "KEY_DOC_PLAYER_AVT_FB";
    static constexpr std::string_view KEY_USER_COLOR = "KEY_USER_COLOR";
    static constexpr std::string_view KEY_USER_TURN = "KEY_USER_TURN";
    static constexpr std::string_view KEY_STYLE = "KEY_STYLE";
    static constexpr std::string_view KEY_BACKGROUND = "KEY_BACKGROUND";
    static constexpr std::string_view KEY_SKIN_GAME = "KEY_SKIN_GAME";
    static constexpr std::string_view KEY_SKIN_WOOD = "KEY_SKIN_WOOD";
    static constexpr std::string_view KEY_SKIN_CANDY = "KEY_SKIN_CANDY";
    static constexpr std::string_view KEY_BUY_SKIN_LUDO = "KEY_BUY_SKIN_LUDO";
    static constexpr std::string_view KEY_VIBRATION = "KEY_VIBRATION";
    static constexpr std::string_view KEY_MUSIC = "KEY_MUSIC";
    // Colour-blind help: a shape beside each seat colour on the boards; off by default.
    static constexpr std::string_view KEY_COLOR_SYMBOLS = "KEY_COLOR_SYMBOLS";
    static constexpr std::string_view KEY_AUDIO = "KEY_AUDIO";
    static constexpr std::string_view KEY_REMOVE_ADS = "KEY_REMOVE_ADS";
    static constexpr std::string_view KEY_USER_FIRST_PLAY = "KEY_USER_FIRST_PLAY";
    static constexpr std::string_view KEY_USER_FIRST_PLAY_GAME = "KEY_USER_FIRST_PLAY_GAME";
    static constexpr std::string_view KEY_LAST_TABLE = "KEY_LAST_TABLE";
    static constexpr std::string_view KEY_LAST_TABLE_CHINA = "KEY_LAST_TABLE_CHINA";
    static constexpr std::string_view KEY_LAST_TABLE_GERMANY = "KEY_LAST_TABLE_GERMANY";
    static constexpr std::string_view KEY_LAST_CHESS_COUNT = "KEY_LAST_CHESS_COUNT";
    static constexpr std::string_view KEY_LAST_CHESS_COUNT_CHINA = "KEY_LAST_CHESS_COUNT_CHINA";
    static constexpr std::string_view KEY_LAST_CHESS_COUNT_GERMANY = "KEY_LAST_CHESS_COUNT_GERMANY";
    static constexpr std::string_view KEY_PLAY_RECENTLY = "KEY_PLAY_RECENTLY";
    static constexpr std::string_view KEY_SAVE_GAME = "KEY_SAVE_GAME";
    static constexpr std::string_view KEY_SAVE_GAME_CHINA = "KEY_SAVE_GAME_CHINA";
    static constexpr std::string_view KEY_SAVE_GAME_GERMANY = "KEY_SAVE_GAME_GERMANY";
    static constexpr std::string_view KEY_SAVE_HISTORY = "KEY_SAVE_HISTORY";
    static constexpr std::string_view KEY_GAME_COUNT = "KEY_GAME_COUNT";
    static constexpr std::string_view KEY_GAME_WIN = "KEY_GAME_WIN";
    static constexpr std::string_view KEY_GAME_LOSE = "KEY_GAME_LOSE";
    static constexpr std::string_view KEY_TIME_PLAY_AVERAGE = "KEY_TIME_PLAY_AVERAGE";
    static constexpr std::string_view KEY_LD_TIME_RANKING = "KEY_LD_TIME_RANKING";
    static constexpr std::string_view KEY_LD_RANKING = "KEY_LD_RANKING";
    static constexpr std::string_view KEY_LAST_REWARD_SPIN = "KEY_LAST_REWARD_SPIN";
    static constexpr std::string_view KEY_LAST_REWARD_DICE = "KEY_LAST_REWARD_DICE";
    static constexpr std::string_view KEY_TICK_REWARD_WEEKLY = "KEY_TICK_REWARD_WEEKLY";
    static constexpr std::string_view KEY_SAVE_LIST_DAY_OF_WEEKLY = "KEY_SAVE_LIST_DAY_OF_WEEKLY";
    // Ticks of the Monday that begins the week the stored day states belong to.
    static constexpr std::string_view KEY_WEEK_REWARD_WEEKLY = "KEY_WEEK_REWARD_WEEKLY";
    static constexpr std::string_view KEY_SAVE_CHECK_LIST_DAY_OF_WEEKLY =
        "KEY_SAVE_CHECK_LIST_DAY_OF_WEEKLY";
    static constexpr std::string_view KEY_FISRT_PLAY_TODAY = "KEY_FISRT_PLAY_TODAY";
    static constexpr std::string_view KEY_OUT_OF_MOVE_SPIN = "KEY_OUT_OF_MOVE_SPIN";
    // Ticks of the date on which the current spin day began (the day of the month alone
    // cannot tell a clock set back).
    static constexpr std::string_view KEY_DATE_SPIN = "KEY_DATE_SPIN";
    static constexpr std::string_view KEY_GET_TURN_SPIN = "KEY_GET_TURN_SPIN";
    static constexpr std::string_view KEY_NUMBER_SPIN = "KEY_NUMBER_SPIN";
    static constexpr std::string_view KEY_IDENTIFIER_DAILY = "KEY_IDENTIFIER_DAILY";
    static constexpr std::string_view KEY_LUDO_ONLINE_LANGUAGE_SELECTED =
        "KEY_LUDO_ONLINE_LANGUAGE_SELECTED";
    static constexpr std::string_view KEY_TURN_PLAY_GAME_FIRE_BASE = "KEY_TURN_PLAY_GAME_FIRE_BASE";
    static constexpr std::string_view KEY_ONE_A_PLAY_GAME_FIRE_BASE =
        "KEY_ONE_A_PLAY_GAME_FIRE_BASE";
    // Kept in the engine's store under this plain name: not scrambled, not cached.
    static constexpr std::string_view REWARD_PLAY_WITH_FRIENDS = "REWARD_PLAY_WITH_FRIENDS";

    // The history keeps the newest this many entries.
    static constexpr std::size_t kHistorySize = 20;

    // 1 picks the male name and avatar lists, 0 the female ones; drawn at start-up.
    static inline eng::PerGame<std::int32_t> Gender{0};

    // Later subsystems, installed when they start; a missing one is skipped (no upload,
    // no republishing, as in offline mode).
    // Each game context has its own.
    static inline eng::PerGame<LDProfileCloud*> Cloud{nullptr};
    static inline eng::PerGame<LDProfileNetwork*> Network{nullptr};
    static inline eng::PerGame<LDProfileScreens*> Screens{nullptr};

    // Forgets what was read in this run (the scheduled reminder identifier and the keys
    // already reported as unreadable), as a new run would (tests).
    static void Reset();

    static std::string getPlayerName();
    static void setPlayerName(std::string_view name);
    static std::int64_t getPlayerChip();
    static void setPlayerChip(std::int64_t chips);
    static std::int64_t getPlayerGem();
    static void setPlayerGem(std::int64_t gems);
    static std::int64_t getHighPlayerChip();
    static void setHighPlayerChip(std::int64_t chips);
    static std::int32_t getPlayerAvatarID();
    static void setPlayerAvatarID(std::int32_t avatar);
    static bool isAvatarFB();
    static std::string getAvatarFB();
    static void setAvatarFB(std::string_view reference);
    // Not flushed on its own: the avatar setter that calls it flushes.
    static void removeAvatarFB();
    // Publishes avatar, name, chips and external avatar to the room service (not offline).
    static void UpdateInfoPlayerMP();

    static LDColorTableEnum getPlayerColor();
    static void setPlayerColor(LDColorTableEnum color);
    static LDTurnEnum getPlayerTurn();
    static void setPlayerTurn(LDTurnEnum turn);
    // Deletes the stored seat (KEY_USER_TURN).
    static void deletePlayerColor();
    static LDStyleEnum getStyle();
    // Stores the style manager's current style.
    static void setStyle();
    static void setStyle(LDStyleEnum style);
    static LDBackground getBackground();
    // Stores the style manager's current background.
    static void setBackground();
    static void setBackground(LDBackground background);

    static std::int32_t getSkinGame();
    static void setSkinGame(std::int32_t skin);
    static LDSkinEnum getEnumSkin();
    static std::int32_t getBlockSkinWood();
    static void setBlockSkinWood(std::int32_t state);
    static std::int32_t getBlockSkinCandy();
    static void setBlockSkinCandy(std::int32_t state);
    static std::vector<std::string> GetBuySkinLudo();
    static void SetBuySkinLudo(const std::vector<std::string>& skins);
    static SaveBuySkin GetSaveBuySkin();
    static void SetSaveBuySkin(const SaveBuySkin& record);
    // The owned skins as the JSON text the profile keeps (and the cloud mirrors); a text
    // that does not read as the record is refused (false) and changes nothing.
    static std::string GetSaveBuySkinText();
    static bool SetSaveBuySkinText(const std::string& text);

    static bool getVibration();
    static void setVibration(bool on);
    static bool getColorSymbols();
    static void setColorSymbols(bool on);
    static bool getMusic();
    static void setMusic(bool on);
    static bool getAudio();
    static void setAudio(bool on);
    static bool getRemoveAds();
    static void setRemoveAds(bool bought);
    // True on the first read only: reading stores "False".
    static bool getFirstPlay();
    static void setFirstPlay(bool first);
    static bool getFirstPlayGame();
    static void setFirstPlayGame(bool first);

    // Per rule set (LDBetteryManager::RuleCurrent).
    static std::int32_t getLastTable();
    static void setLastTable(std::int32_t tableIndex);
    static std::int32_t getLastChessCount();
    static void setLastChessCount(std::int32_t chessCountIndex);
    static LDListGame getChooseGame();
    static void setChooseGame(const LDListGame& list);

    // The saved offline match of the current rule set, as the snapshot's JSON text.
    static void SaveGameText(std::string_view snapshotJson);
    static std::optional<std::string> LoadGameText();
    static bool isHasFileSaveGame();
    static void deleteFileSaveGame();
    // The saved match's bet, and the chips in play of its person's seat (0 without one).
    static std::int64_t getBetterySaveGame();
    static std::int64_t getChipInGameUserSaveGame();

    // The history of left matches, oldest first, each entry as its JSON text; appending
    // keeps the newest kHistorySize.
    static void SaveHistoryText(std::string_view entryJson);
    static std::optional<std::vector<std::string>> LoadHistoryText();
    // Nothing without a history or for an index outside it.
    static std::optional<std::string> LoadHistoryIndexText(int index);

    // The typed forms of the saved match and the history.
    static void SaveGame(const LDGameLogicData& snapshot);
    // Nothing when absent or when the stored text does not parse (reported).
    static std::optional<LDGameLogicData> LoadGame();
    static void SaveHistory(const LDGameHistoryData& entry);
    // Oldest first; entries that do not parse are left out.
    static std::optional<std::vector<LDGameHistoryData>> LoadHistory();
    static std::optional<LDGameHistoryData> LoadHistoryIndex(int index);

    static std::int32_t getGameCount();
    // One more finished match; draws the lucky-throw chance again.
    static void setGameCount();
    static std::int32_t getGameWin();
    static void setGameWin(std::int32_t matchSeconds);
    static std::int32_t getGameLose();
    static void setGameLose(std::int32_t matchSeconds);
    static void setTimePlayAverage(std::int32_t matchSeconds);
    static std::int32_t getIntPlayTimeAverage();

    static std::int32_t getTimeRanking();
    static void setTimeRanking(std::int32_t launches);
    static void setAddTimeRanking();
    static LDRankingEnum getRanking();
    // Stores the rate-the-game prompt's current state.
    static void setRanking();
    static void setRanking(LDRankingEnum state);

    // Local date-time texts in the game's one form (LDTimeManager::ToDateTimeText).
    static std::string getLastRewardSpin();
    static void setLastRewardSpin(std::string_view moment);
    static std::string getLastRewardDice();
    static void setLastRewardDice(std::string_view moment);
    // -1 never claimed, 0 expired, else local ticks of the claim.
    static std::int64_t getTicksRewardWeekly();
    static void setTicksRewardWeekly(std::int64_t ticks);
    // -1 when no week was recorded yet.
    static std::int64_t getWeekRewardWeekly();
    static void setWeekRewardWeekly(std::int64_t mondayTicks);
    static std::vector<std::int32_t> GetSaveDayWeekly();
    static void SetSaveDayWeekly(const std::vector<std::int32_t>& days);
    static SaveDayOfWeekly GetListSaveDayOfWeekly();
    static void SetListSaveDayOfWeekly(const SaveDayOfWeekly& record);
    static std::vector<bool> GetSaveCheckDayWeekly();
    static void SetCheckSaveDayWeekly(const std::vector<bool>& checked);
    static SaveCheckDayOfWeekly GetListSaveCheckDayOfWeekly();
    static void SetListSaveCheckDayOfWeekly(const SaveCheckDayOfWeekly& record);

    static std::int32_t getDaySpin();
    static void setDaySpin(std::int32_t dayOfMonth);
    // -1 when no date was recorded.
    static std::int64_t getDateSpin();
    static void setDateSpin(std::int64_t dateTicks);
    static std::int32_t getOutOfMoveSpin();
    static void setOutOfMoveSpin(std::int32_t used);
    static bool getTurnSpin();
    static void setTurnSpin(bool newLayout);
    static std::int32_t getNumberSpin();
    static void setNumberSpin(std::int32_t layout);

    // Identifier of the scheduled daily reminder; read from the profile on first use.
    static std::int32_t getIdentifierDaily();
    static void setIdentifierDaily(std::int32_t identifier);

    static std::string getRewardPlayWithFriends();
    static void setRewardPlayWithFriends(std::string_view json);
};

}  // namespace TARN::LUDO
