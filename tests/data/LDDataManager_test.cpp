/*
 * Tests the player's profile: what each value reads as on a fresh install, how it is written, and
 * whom the setters notify. LDDataManager is used through static calls, with the file checked by
 * onDisk() and a restart imitated by newRun(). A Recorder takes the place of the cloud, network
 * and screens, so one list shows the order of their calls. storeRaw() plants unusual or damaged
 * texts, and the tests then check both the value read and what is left on disk. Many tests set
 * offline to keep network calls out of the record.
 */
#include "data/LDDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "../engine/LogCapture.h"
#include "ProfileFixture.h"
#include "core/EnumNames.h"
#include "core/LDConfig.h"
#include "data/LDProfileCloud.h"
#include "data/LDProfileNetwork.h"
#include "data/LDProfileScreens.h"

namespace {

using namespace TARN::LUDO;
using DM = LDDataManager;

// Records every call the profile makes into later subsystems, with what the disk held
// for the value at that moment (so a call before the flush shows).
class Recorder : public LDProfileCloud, public LDProfileNetwork, public LDProfileScreens {
public:
    explicit Recorder(std::function<std::optional<std::string>(std::string_view)> disk)
        : disk_(std::move(disk)) {}

    // The message is built during the call, so the disk part shows whether the value had been
    // flushed by then.
    void SetGemUserOnline(std::int64_t chips) override {
        calls.push_back("chips " + std::to_string(chips) + " disk " + show(DM::KEY_USER_CHIP));
    }
    void SetGemSkinUserOnline(std::int64_t gems) override {
        calls.push_back("gems " + std::to_string(gems) + " disk " + show(DM::KEY_USER_GEM));
    }
    bool isOfflineMode() const override { return offline; }
    // Takes three values from disk besides its arguments, so a profile that was flushed only in
    // part would show in the text.
    void SetLocalPlayerProperties(std::int32_t avatar, const std::string& name, std::int64_t chips,
                                  const std::string& avatarFB) override {
        calls.push_back("player " + std::to_string(avatar) + " " + name + " " +
                        std::to_string(chips) + " '" + avatarFB + "' disk " +
                        show(DM::KEY_USER_AVATAR_ID) + " " + show(DM::KEY_USER_NAME) + " " +
                        show(DM::KEY_DOC_PLAYER_AVT_FB));
    }
    LDStyleEnum CurrentStyle() const override { return style; }
    LDBackground CurrentBackground() const override { return background; }
    LDRankingEnum CurrentRanking() const override { return ranking; }

    std::vector<std::string> calls;
    bool offline = false;
    // Style and background differ from the profile's defaults, STYLE_1 and DAY, so a setter that
    // copies them from the screens leaves a visible trace.
    LDStyleEnum style = LDStyleEnum::STYLE_2;
    LDBackground background = LDBackground::NIGHT;
    LDRankingEnum ranking = LDRankingEnum::LATE;

private:
    // A dash stands for a key that is absent from the disk, which keeps it apart from an empty
    // text.
    std::string show(std::string_view key) const { return disk_(key).value_or("-"); }
    std::function<std::optional<std::string>(std::string_view)> disk_;
};

class LDDataManagerTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The same object serves as all three subsystems, so calls to cloud and network land in
        // one list in the order they were made.
        DM::Cloud = &recorder_;
        DM::Network = &recorder_;
        DM::Screens = &recorder_;
    }
    // Reads the disk anew at each call instead of holding a copy from set-up.
    Recorder recorder_{[this](std::string_view key) { return onDisk(key); }};
};

template <class E>
std::string name(E value) {
    return std::string(EnumName(value));
}

std::string join(const std::vector<std::string>& list) {
    std::string out;
    for (const auto& s : list) out += (out.empty() ? "" : ",") + s;
    return out;
}

// The cast to int lets one helper print both number lists and bool lists, where true becomes 1.
template <class T>
std::string joinValues(const std::vector<T>& list) {
    std::vector<std::string> texts;
    for (const auto& v : list) texts.push_back(std::to_string(static_cast<int>(v)));
    return join(texts);
}

TEST_F(LDDataManagerTest, FreshInstallReadsTheDefaultsAndStoresOnlyThoseThatAreStored) {
    // Offline mode keeps the reads from sending player properties.
    recorder_.offline = true;
    const std::string none = "(not stored)";
    // Each row gives the value read from an empty profile and the text on disk afterwards. They
    // can differ: the turn reads PLAYER_0 but stores nothing, the first-play flags read true and
    // store False, and the ranking reads WAIT while LATE, the recorder's ranking, is stored.
    const struct {
        const char* what;
        std::function<std::string()> read;
        std::string_view key;
        std::string expected;
        std::string stored;
    } cases[] = {
        {"chips", [] { return std::to_string(DM::getPlayerChip()); }, DM::KEY_USER_CHIP, "0", "0"},
        {"gems", [] { return std::to_string(DM::getPlayerGem()); }, DM::KEY_USER_GEM, "0", "0"},
        {"high", [] { return std::to_string(DM::getHighPlayerChip()); }, DM::KEY_SCORE_GOLD, "0",
         "0"},
        {"colour", [] { return name(DM::getPlayerColor()); }, DM::KEY_USER_COLOR, "RED", "RED"},
        {"turn", [] { return name(DM::getPlayerTurn()); }, DM::KEY_USER_TURN, "PLAYER_0", none},
        {"style", [] { return name(DM::getStyle()); }, DM::KEY_STYLE, "STYLE_1", "STYLE_1"},
        {"skin", [] { return std::to_string(DM::getSkinGame()); }, DM::KEY_SKIN_GAME, "0", "0"},
        {"enum skin", [] { return name(DM::getEnumSkin()); }, DM::KEY_SKIN_GAME, "CLASSIC", "0"},
        {"wood", [] { return std::to_string(DM::getBlockSkinWood()); }, DM::KEY_SKIN_WOOD, "0",
         "0"},
        {"candy", [] { return std::to_string(DM::getBlockSkinCandy()); }, DM::KEY_SKIN_CANDY, "0",
         "0"},
        {"bought", [] { return join(DM::GetBuySkinLudo()); }, DM::KEY_BUY_SKIN_LUDO, "null", none},
        {"table", [] { return std::to_string(DM::getLastTable()); }, DM::KEY_LAST_TABLE, "2", "2"},
        {"chess", [] { return std::to_string(DM::getLastChessCount()); }, DM::KEY_LAST_CHESS_COUNT,
         "2", "2"},
        {"count", [] { return std::to_string(DM::getGameCount()); }, DM::KEY_GAME_COUNT, "0", none},
        {"win", [] { return std::to_string(DM::getGameWin()); }, DM::KEY_GAME_WIN, "0", none},
        {"lose", [] { return std::to_string(DM::getGameLose()); }, DM::KEY_GAME_LOSE, "0", none},
        {"launches", [] { return std::to_string(DM::getTimeRanking()); }, DM::KEY_LD_TIME_RANKING,
         "0", "0"},
        {"ranking", [] { return name(DM::getRanking()); }, DM::KEY_LD_RANKING, "WAIT", "LATE"},
        {"ticks", [] { return std::to_string(DM::getTicksRewardWeekly()); },
         DM::KEY_TICK_REWARD_WEEKLY, "-1", "-1"},
        {"days", [] { return joinValues(DM::GetSaveDayWeekly()); }, DM::KEY_SAVE_LIST_DAY_OF_WEEKLY,
         "0,0,0,0,0,0,0", none},
        {"checks", [] { return joinValues(DM::GetSaveCheckDayWeekly()); },
         DM::KEY_SAVE_CHECK_LIST_DAY_OF_WEEKLY, "0,0,0,0,0,0,0", none},
        {"day spin", [] { return std::to_string(DM::getDaySpin()); }, DM::KEY_FISRT_PLAY_TODAY,
         "-1", none},
        {"spins used", [] { return std::to_string(DM::getOutOfMoveSpin()); },
         DM::KEY_OUT_OF_MOVE_SPIN, "0", "0"},
        {"turn spin", [] { return std::to_string(DM::getTurnSpin()); }, DM::KEY_GET_TURN_SPIN, "1",
         none},
        {"layout", [] { return std::to_string(DM::getNumberSpin()); }, DM::KEY_NUMBER_SPIN, "1",
         "1"},
        {"first play", [] { return std::to_string(DM::getFirstPlay()); }, DM::KEY_USER_FIRST_PLAY,
         "1", "False"},
        {"first game", [] { return std::to_string(DM::getFirstPlayGame()); },
         DM::KEY_USER_FIRST_PLAY_GAME, "1", "False"},
        {"external avatar", [] { return DM::getAvatarFB() + std::to_string(DM::isAvatarFB()); },
         DM::KEY_DOC_PLAYER_AVT_FB, "0", none},
        {"saved match", [] { return std::to_string(DM::isHasFileSaveGame()); }, DM::KEY_SAVE_GAME,
         "0", none},
        {"history", [] { return std::to_string(DM::LoadHistoryText().has_value()); },
         DM::KEY_SAVE_HISTORY, "0", none},
        {"recent", [] { return std::to_string(DM::getChooseGame().ListGame.size()); },
         DM::KEY_PLAY_RECENTLY, "15", eng::JsonRecord::write(LDListGame{})},
        {"reminder", [] { return std::to_string(DM::getIdentifierDaily()); },
         DM::KEY_IDENTIFIER_DAILY, "0", none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The read has to come before the disk check, because the read itself is what may store
        // the default. Rows that share a key, such as skin and enum skin, see what the earlier one
        // left.
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(onDisk(c.key).value_or(none), c.stored);
    }
    // Read once more in a new run: the same values, and the first-time flags are used up.
    newRun();
    EXPECT_EQ(DM::getPlayerChip(), 0);
    EXPECT_FALSE(DM::getFirstPlay());
    EXPECT_FALSE(DM::getFirstPlayGame());
    // The day was not stored by the first read, so the new run arrives at the default again.
    EXPECT_EQ(DM::getDaySpin(), -1);
}

TEST_F(LDDataManagerTest, SwitchesAndRemoveAdsDefaultOnAndOff) {
    EXPECT_TRUE(DM::getVibration());
    EXPECT_TRUE(DM::getMusic());
    EXPECT_TRUE(DM::getAudio());
    EXPECT_FALSE(DM::getRemoveAds());
    EXPECT_EQ(DM::getBackground(), LDBackground::DAY);
    // An empty stored text counts as switched on, just like a missing one.
    storeRaw(DM::KEY_VIBRATION, "");
    EXPECT_TRUE(DM::getVibration());
    DM::setVibration(false);
    DM::setMusic(false);
    DM::setAudio(false);
    DM::setRemoveAds(true);
    // The switches are kept as words, whereas the removal of ads is kept as an integer.
    EXPECT_EQ(onDisk(DM::KEY_VIBRATION), "OFF_VIBRATION");
    EXPECT_EQ(onDisk(DM::KEY_MUSIC), "OFF_MUSIC");
    EXPECT_EQ(onDisk(DM::KEY_AUDIO), "OFF_SOUND");
    EXPECT_EQ(onDisk(DM::KEY_REMOVE_ADS), "int:1");
    newRun();
    EXPECT_FALSE(DM::getVibration());
    EXPECT_FALSE(DM::getMusic());
    EXPECT_FALSE(DM::getAudio());
    EXPECT_TRUE(DM::getRemoveAds());
}

TEST_F(LDDataManagerTest, FirstNameAndAvatarComeFromTheGenderListsAndAreKept) {
    recorder_.offline = true;
    // The gender must be set before the first read, since that read draws the name and avatar and
    // stores them.
    DM::Gender = 1;
    const std::string name = DM::getPlayerName();
    const int avatar = DM::getPlayerAvatarID();
    const auto& names = LDConfig::USER::KEY_LD_BOT_NAME_MALE;
    const auto& avatars = LDConfig::USER::KEY_LD_BOT_AVATAR_MALE;
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
    EXPECT_NE(std::find(avatars.begin(), avatars.end(), avatar), avatars.end());
    EXPECT_EQ(onDisk(DM::KEY_USER_NAME), name);
    EXPECT_EQ(onDisk(DM::KEY_USER_AVATAR_ID), std::to_string(avatar));
    newRun();
    // With the other gender a new draw would use the female lists, so getting the same name and
    // avatar proves that the stored ones are used.
    DM::Gender = 0;
    EXPECT_EQ(DM::getPlayerName(), name);
    EXPECT_EQ(DM::getPlayerAvatarID(), avatar);

    // Female lists for gender 0, and every entry can come up.
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        DM::removeAvatarFB();
        // Deleting the stored avatar makes the next read draw again. If the six entries are
        // equally likely, sixty draws are very unlikely to miss one.
        TARN::CORE::IOManager::Instance().Delete(DM::KEY_USER_AVATAR_ID);
        seen.insert(DM::getPlayerAvatarID());
    }
    const auto& female = LDConfig::USER::KEY_LD_BOT_AVATAR_FEMALE;
    EXPECT_EQ(seen, std::set<int>(female.begin(), female.end()));
}

TEST_F(LDDataManagerTest, ChipsAreClampedAtZeroAndRaiseTheHighScore) {
    recorder_.offline = true;
    DM::setPlayerChip(-5);
    EXPECT_EQ(onDisk(DM::KEY_USER_CHIP), "0");
    // The high score starts at 300, so 500 chips raise it to 500. Going down to 200 afterwards
    // changes the balance alone.
    DM::setHighPlayerChip(300);
    DM::setPlayerChip(500);
    EXPECT_EQ(onDisk(DM::KEY_SCORE_GOLD), "500");
    EXPECT_EQ(onDisk(DM::KEY_USER_CHIP), "500");
    DM::setPlayerChip(200);
    EXPECT_EQ(DM::getHighPlayerChip(), 500);
    EXPECT_EQ(DM::getPlayerChip(), 200);
    // 64-bit amounts and negative gems are kept as they are.
    DM::setPlayerChip(9'000'000'000LL);
    // Nine billion does not fit in 32 bits, so the reads after the restart would show a narrowed
    // amount. Unlike chips, gems are not clamped at zero.
    DM::setPlayerGem(-3);
    newRun();
    EXPECT_EQ(DM::getPlayerChip(), 9'000'000'000LL);
    EXPECT_EQ(DM::getHighPlayerChip(), 9'000'000'000LL);
    EXPECT_EQ(DM::getPlayerGem(), -3);
}

TEST_F(LDDataManagerTest, SettersFlushThenCallLaterSubsystemsInOrder) {
    recorder_.offline = true;
    // Fixes name, avatar and chips while offline, because the player messages below repeat these
    // values. The calls made so far are cleared before the cases start.
    DM::setPlayerName("Ana");
    DM::setPlayerAvatarID(4);
    DM::setPlayerChip(10);
    recorder_.offline = false;
    recorder_.calls.clear();

    // The rows build on one another and must stay in this order: the negative chips leave 0, which
    // the name row then reports, and the new name Bo appears in the rows after it. Chips go to the
    // cloud before the network, while colour and skins notify no one.
    const struct {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> calls;
    } cases[] = {
        {"chips",
         [] { DM::setPlayerChip(500); },
         {"chips 500 disk 500", "player 4 Ana 500 '' disk 4 Ana -"}},
        {"negative chips",
         [] { DM::setPlayerChip(-1); },
         {"chips 0 disk 0", "player 4 Ana 0 '' disk 4 Ana -"}},
        {"gems", [] { DM::setPlayerGem(100); }, {"gems 100 disk 100"}},
        {"name", [] { DM::setPlayerName("Bo"); }, {"player 4 Bo 0 '' disk 4 Bo -"}},
        {"external avatar",
         [] { DM::setAvatarFB("pic-7"); },
         {"player 4 Bo 0 'pic-7' disk 4 Bo pic-7"}},
        // A built-in avatar drops the external one before the flush.
        {"avatar", [] { DM::setPlayerAvatarID(2); }, {"player 2 Bo 0 '' disk 2 Bo -"}},
        {"colour", [] { DM::setPlayerColor(LDColorTableEnum::BLUE); }, {}},
        {"skins", [] { DM::SetBuySkinLudo({"SKIN_WOOD"}); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        recorder_.calls.clear();
        c.run();
        EXPECT_EQ(recorder_.calls, c.calls);
    }
    EXPECT_FALSE(DM::isAvatarFB());

    recorder_.offline = true;
    recorder_.calls.clear();
    DM::setPlayerChip(7);
    // Offline, the chips still reach the cloud, but neither setter sends player properties, so one
    // call remains.
    DM::setPlayerName("Cy");
    EXPECT_EQ(recorder_.calls, std::vector<std::string>{"chips 7 disk 7"});
}

TEST_F(LDDataManagerTest, EverySetterReachesTheDiskAtOnce) {
    // Each row runs one setter and names the exact text that must be in the file straight
    // afterwards. setStyle, setBackground and setRanking take no argument, so their texts come
    // from the recorder. setAddTimeRanking counts up from nothing to 1, and the reminder is stored
    // as an integer rather than text.
    const struct {
        const char* what;
        std::function<void()> set;
        std::string_view key;
        std::string stored;
    } cases[] = {
        {"colour", [] { DM::setPlayerColor(LDColorTableEnum::GREEN); }, DM::KEY_USER_COLOR,
         "GREEN"},
        {"turn", [] { DM::setPlayerTurn(LDTurnEnum::PLAYER_3); }, DM::KEY_USER_TURN, "PLAYER_3"},
        {"style", [] { DM::setStyle(); }, DM::KEY_STYLE, "STYLE_2"},
        {"background", [] { DM::setBackground(); }, DM::KEY_BACKGROUND, "NIGHT"},
        {"ranking", [] { DM::setRanking(); }, DM::KEY_LD_RANKING, "LATE"},
        {"skin", [] { DM::setSkinGame(2); }, DM::KEY_SKIN_GAME, "2"},
        {"wood", [] { DM::setBlockSkinWood(1); }, DM::KEY_SKIN_WOOD, "1"},
        {"candy", [] { DM::setBlockSkinCandy(1); }, DM::KEY_SKIN_CANDY, "1"},
        {"bought",
         [] {
             // The entry "null" is the one that a fresh profile reads as its list, so it has to
             // survive being written next to a real skin.
             DM::SetBuySkinLudo({"null", "SKIN_WOOD"});
         },
         DM::KEY_BUY_SKIN_LUDO, R"({"lsSkin":["null","SKIN_WOOD"]})"},
        {"days",
         [] {
             DM::SetSaveDayWeekly({1, 0, -1, 0, 0, 0, 0});
         },
         DM::KEY_SAVE_LIST_DAY_OF_WEEKLY, R"({"lsDayOfWeek":[1,0,-1,0,0,0,0]})"},
        {"checks",
         [] {
             // The list is written at the length given, two entries here rather than seven, and it
             // is read back below at the same length.
             DM::SetCheckSaveDayWeekly({true, false});
         },
         DM::KEY_SAVE_CHECK_LIST_DAY_OF_WEEKLY, R"({"lsCheckDayOfWeek":[true,false]})"},
        {"first play", [] { DM::setFirstPlay(true); }, DM::KEY_USER_FIRST_PLAY, "True"},
        {"first game", [] { DM::setFirstPlayGame(false); }, DM::KEY_USER_FIRST_PLAY_GAME, "False"},
        {"table", [] { DM::setLastTable(4); }, DM::KEY_LAST_TABLE, "4"},
        {"chess", [] { DM::setLastChessCount(0); }, DM::KEY_LAST_CHESS_COUNT, "0"},
        {"launches", [] { DM::setAddTimeRanking(); }, DM::KEY_LD_TIME_RANKING, "1"},
        {"spin time", [] { DM::setLastRewardSpin("1/2/2026 3:04:05 AM"); },
         DM::KEY_LAST_REWARD_SPIN, "1/2/2026 3:04:05 AM"},
        {"dice time", [] { DM::setLastRewardDice("1/2/2026 3:04:05 PM"); },
         DM::KEY_LAST_REWARD_DICE, "1/2/2026 3:04:05 PM"},
        {"ticks", [] { DM::setTicksRewardWeekly(639000000000000000LL); },
         DM::KEY_TICK_REWARD_WEEKLY, "639000000000000000"},
        {"day spin", [] { DM::setDaySpin(5); }, DM::KEY_FISRT_PLAY_TODAY, "5"},
        {"spins used", [] { DM::setOutOfMoveSpin(3); }, DM::KEY_OUT_OF_MOVE_SPIN, "3"},
        {"turn spin", [] { DM::setTurnSpin(false); }, DM::KEY_GET_TURN_SPIN, "FALSE"},
        {"layout", [] { DM::setNumberSpin(4); }, DM::KEY_NUMBER_SPIN, "4"},
        {"reminder", [] { DM::setIdentifierDaily(42); }, DM::KEY_IDENTIFIER_DAILY, "int:42"},
        {"saved match", [] { DM::SaveGameText(R"({"Bettery":"50"})"); }, DM::KEY_SAVE_GAME,
         R"({"Bettery":"50"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        EXPECT_EQ(onDisk(c.key), c.stored);
    }
    // What is checked is the turn: deletePlayerColor removes the key under which the seat is
    // stored.
    DM::deletePlayerColor();
    EXPECT_EQ(onDisk(DM::KEY_USER_TURN), std::nullopt);
    DM::deleteFileSaveGame();
    EXPECT_EQ(onDisk(DM::KEY_SAVE_GAME), std::nullopt);
    newRun();
    EXPECT_EQ(DM::getStyle(), LDStyleEnum::STYLE_2);
    EXPECT_EQ(DM::getBackground(), LDBackground::NIGHT);
    EXPECT_EQ(DM::getRanking(), LDRankingEnum::LATE);
    // The skin was stored as the number 2, which reads back as the enum member SKIN_CANDY.
    EXPECT_EQ(DM::getEnumSkin(), LDSkinEnum::SKIN_CANDY);
    EXPECT_EQ(DM::GetSaveCheckDayWeekly(), (std::vector<bool>{true, false}));
    EXPECT_EQ(DM::getIdentifierDaily(), 42);
}

TEST_F(LDDataManagerTest, TextRulesForColourTurnSpinAndEnumerations) {
    // Each row plants a text, reads it and then looks at the disk again. A null colour, an empty
    // table and an empty first-game flag are replaced by a stored value, while unknown names such
    // as purple or STYLE_9 read as the first member and stay on disk. The turn spin is true for
    // the exact text TRUE and false for true in lower case.
    const struct {
        std::string_view key;
        const char* stored;
        std::function<std::string()> read;
        std::string expected;
        std::string afterwards;
    } cases[] = {
        {DM::KEY_USER_COLOR, "null", [] { return name(DM::getPlayerColor()); }, "RED", "RED"},
        {DM::KEY_USER_COLOR, "PURPLE", [] { return name(DM::getPlayerColor()); }, "PURPLE",
         "PURPLE"},
        {DM::KEY_USER_COLOR, "purple", [] { return name(DM::getPlayerColor()); }, "RED", "purple"},
        {DM::KEY_STYLE, "STYLE_9", [] { return name(DM::getStyle()); }, "STYLE_1", "STYLE_9"},
        {DM::KEY_USER_TURN, "UNKNOW", [] { return name(DM::getPlayerTurn()); }, "UNKNOW", "UNKNOW"},
        {DM::KEY_GET_TURN_SPIN, "TRUE", [] { return std::to_string(DM::getTurnSpin()); }, "1",
         "TRUE"},
        {DM::KEY_GET_TURN_SPIN, "true", [] { return std::to_string(DM::getTurnSpin()); }, "0",
         "true"},
        {DM::KEY_GET_TURN_SPIN, "FALSE", [] { return std::to_string(DM::getTurnSpin()); }, "0",
         "FALSE"},
        {DM::KEY_SKIN_GAME, "1", [] { return name(DM::getEnumSkin()); }, "SKIN_WOOD", "1"},
        {DM::KEY_SKIN_GAME, "3", [] { return name(DM::getEnumSkin()); }, "CLASSIC", "3"},
        {DM::KEY_LAST_TABLE, "", [] { return std::to_string(DM::getLastTable()); }, "2", "2"},
        {DM::KEY_GAME_COUNT, "0", [] { return std::to_string(DM::getGameCount()); }, "0", "0"},
        {DM::KEY_GAME_COUNT, "12", [] { return std::to_string(DM::getGameCount()); }, "12", "12"},
        {DM::KEY_USER_FIRST_PLAY_GAME, "", [] { return std::to_string(DM::getFirstPlayGame()); },
         "1", "False"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        storeRaw(c.key, c.stored);
        // As with the defaults, the read comes first, since it may rewrite the text that the next
        // line checks.
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(onDisk(c.key), c.afterwards);
    }
}

TEST_F(LDDataManagerTest, PerRuleKeysAreSeparate) {
    // Lists the keys that belong to each rule. RuleCurrent selects among them, so it must be set
    // before a table, token count or saved match is read or written.
    const struct {
        LDRuleEnum rule;
        std::string_view table, chess, save;
    } rules[] = {
        {LDRuleEnum::INDIA, DM::KEY_LAST_TABLE, DM::KEY_LAST_CHESS_COUNT, DM::KEY_SAVE_GAME},
        {LDRuleEnum::CHINA, DM::KEY_LAST_TABLE_CHINA, DM::KEY_LAST_CHESS_COUNT_CHINA,
         DM::KEY_SAVE_GAME_CHINA},
        {LDRuleEnum::GERMANY, DM::KEY_LAST_TABLE_GERMANY, DM::KEY_LAST_CHESS_COUNT_GERMANY,
         DM::KEY_SAVE_GAME_GERMANY},
    };
    LDBetteryManager::RuleCurrent = LDRuleEnum::CHINA;
    // Reading the default under CHINA stores it under that rule's key and must leave the other two
    // absent.
    EXPECT_EQ(DM::getLastTable(), 2);
    EXPECT_EQ(onDisk(DM::KEY_LAST_TABLE_CHINA), "2");
    EXPECT_EQ(onDisk(DM::KEY_LAST_TABLE), std::nullopt);
    EXPECT_EQ(onDisk(DM::KEY_LAST_TABLE_GERMANY), std::nullopt);

    int n = 0;
    for (const auto& r : rules) {
        LDBetteryManager::RuleCurrent = r.rule;
        // The numbers differ by rule and by setting: the second rule gets table 1 and token count
        // 2, the third gets 2 and 3. A key shared by mistake would show another rule's number
        // after the restart.
        DM::setLastTable(n);
        DM::setLastChessCount(n + 1);
        DM::SaveGameText("{\"Bettery\":\"" + std::to_string(n) + "\"}");
        ++n;
    }
    newRun();
    n = 0;
    for (const auto& r : rules) {
        SCOPED_TRACE(n);
        LDBetteryManager::RuleCurrent = r.rule;
        EXPECT_EQ(DM::getLastTable(), n);
        EXPECT_EQ(DM::getLastChessCount(), n + 1);
        // The bet is taken from the saved match text, so it also shows that the three saves did
        // not overwrite one another.
        EXPECT_EQ(DM::getBetterySaveGame(), n);
        EXPECT_EQ(onDisk(r.table), std::to_string(n));
        EXPECT_EQ(onDisk(r.chess), std::to_string(n + 1));
        ++n;
    }
    LDBetteryManager::RuleCurrent = LDRuleEnum::CHINA;
    // Deletes the match of the current rule, CHINA, and then checks that the one under GERMANY is
    // still there.
    DM::deleteFileSaveGame();
    EXPECT_FALSE(DM::isHasFileSaveGame());
    LDBetteryManager::RuleCurrent = LDRuleEnum::GERMANY;
    EXPECT_TRUE(DM::isHasFileSaveGame());
}

TEST_F(LDDataManagerTest, HistoryKeepsTheNewestTwentyInOrderOfPlay) {
    // One entry more than the limit, so the first is dropped. Index i then holds bet i + 2, from 2
    // at index 0 to 21 at index 19.
    for (int i = 1; i <= 21; ++i)
        DM::SaveHistoryText("{\"Bettery\":\"" + std::to_string(i) + "\"}");
    newRun();
    auto history = DM::LoadHistoryText();
    ASSERT_TRUE(history);
    ASSERT_EQ(history->size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ((*history)[i], "{\"Bettery\":\"" + std::to_string(i + 2) + "\"}");
    EXPECT_EQ(DM::LoadHistoryIndexText(19), "{\"Bettery\":\"21\"}");
    // An index outside the list, beyond the end or negative, gives nothing instead of an entry.
    EXPECT_EQ(DM::LoadHistoryIndexText(20), std::nullopt);
    EXPECT_EQ(DM::LoadHistoryIndexText(-1), std::nullopt);
}

TEST_F(LDDataManagerTest, HistoryIsStoredAsAListOfEntryTexts) {
    // Entries are kept as strings inside the JSON list and not as nested objects, which is why
    // their quotes are escaped in the stored text.
    DM::SaveHistoryText(R"({"Bettery":"50","IsUserWin":"False"})");
    DM::SaveHistoryText(R"({"Bettery":"100"})");
    EXPECT_EQ(onDisk(DM::KEY_SAVE_HISTORY),
              R"({"QueueHistory":["{\"Bettery\":\"50\",\"IsUserWin\":\"False\"}",)"
              R"("{\"Bettery\":\"100\"}"]})");
}

TEST_F(LDDataManagerTest, SavedMatchGivesItsBetAndThePersonsChipsInPlay) {
    // The seats carry escaped quotes because PlayerInfo is a list of strings that each hold JSON
    // of their own. Reading the chips therefore takes two rounds of parsing.
    const std::string seat = R"({\"IsLose\":false,\"PlayerName\":\"Bot\",\"isUser\":false,)"
                             R"(\"ChipInGame\":-50})";
    const std::string user = R"({\"IsLose\":false,\"PlayerName\":\"Me\",\"isUser\":true,)"
                             R"(\"ChipInGame\":1500,\"MissCount\":0})";
    DM::SaveGameText(R"({"ChessCount":"2","TableIndex":"2","TurnIndex":"PLAYER_1",)"
                     R"("Bettery":"9000000000","TimePlay":"12","ChessInfo":[],"PlayerInfo":[")" +
                     seat + "\",\"" + user + "\"]}");
    // Nine billion is written as text in the save and must come back as a full 64-bit number.
    EXPECT_EQ(DM::getBetterySaveGame(), 9'000'000'000LL);
    // The seat marked isUser is second and decides the result, so the first seat's -50 must not be
    // returned.
    EXPECT_EQ(DM::getChipInGameUserSaveGame(), 1500);
    ASSERT_TRUE(DM::LoadGameText());
    // Without a seat marked as the user, the chips in play read as 0.
    DM::SaveGameText(R"({"Bettery":"50","PlayerInfo":[")" + seat + "\"]}");
    EXPECT_EQ(DM::getChipInGameUserSaveGame(), 0);
}

TEST_F(LDDataManagerTest, FinishedMatchesCountAverageAndRedrawTheLuckyChance) {
    // The argument is the playing time. A finished match raises the counts, updates the average
    // and sets the lucky chance again.
    DM::setGameWin(100);
    EXPECT_TRUE(LDBetteryManager::getIsWin());
    EXPECT_EQ(DM::getGameCount(), 1);
    EXPECT_EQ(DM::getGameWin(), 1);
    EXPECT_EQ(DM::getIntPlayTimeAverage(), 100);
    // Passing 0 as the draw is enough, since below ten matches the chance depends on the match
    // count alone.
    EXPECT_FLOAT_EQ(LDBetteryManager::getPercentRandom(), LDBetteryManager::PercentRandomFor(1, 0));
    DM::setGameLose(51);
    EXPECT_FALSE(LDBetteryManager::getIsWin());
    EXPECT_EQ(DM::getGameLose(), 1);
    EXPECT_EQ(DM::getIntPlayTimeAverage(), 75);  // (51 + 100) / 2, truncated
    DM::setGameLose(300);
    // The running average works from the truncated 75 and not from the exact 75.5, so the rounding
    // carries into later results.
    EXPECT_EQ(DM::getIntPlayTimeAverage(), 150);  // (300 + 75 * 2) / 3
    newRun();
    EXPECT_EQ(DM::getGameCount(), 3);
    EXPECT_EQ(onDisk(DM::KEY_GAME_LOSE), "2");
    EXPECT_EQ(onDisk(DM::KEY_TIME_PLAY_AVERAGE), "150");
    EXPECT_FLOAT_EQ(LDBetteryManager::getPercentRandom(), LDBetteryManager::PercentRandomFor(3, 0));
}

TEST_F(LDDataManagerTest, ChoosingABuiltInAvatarDropsTheExternalOne) {
    // An external avatar is set first, because choosing the built-in one below has to remove it
    // both in memory and on disk.
    DM::setAvatarFB("https://pictures.example/1");
    EXPECT_TRUE(DM::isAvatarFB());
    EXPECT_EQ(DM::getAvatarFB(), "https://pictures.example/1");
    DM::setPlayerAvatarID(3);
    EXPECT_FALSE(DM::isAvatarFB());
    EXPECT_EQ(DM::getAvatarFB(), "");
    // Reading the absent reference does not make it present.
    EXPECT_FALSE(DM::isAvatarFB());
    newRun();
    EXPECT_FALSE(DM::isAvatarFB());
}

TEST_F(LDDataManagerTest, DamagedValuesReadAsDefaultsAndAreReportedOncePerKey) {
    // Eight values are spoiled, but six reports are expected below. The empty text counts as
    // missing, and {} parses although its list is absent, so neither of them is reported.
    storeRaw(DM::KEY_USER_CHIP, "12abc");
    storeRaw(DM::KEY_FISRT_PLAY_TODAY, "five");
    storeRaw(DM::KEY_SAVE_LIST_DAY_OF_WEEKLY, "{\"lsDayOfWeek\":[1,2");
    storeRaw(DM::KEY_SAVE_CHECK_LIST_DAY_OF_WEEKLY, "");
    storeRaw(DM::KEY_BUY_SKIN_LUDO, "{}");
    storeRaw(DM::KEY_PLAY_RECENTLY, "[]");
    storeRaw(DM::KEY_SAVE_HISTORY, "{\"QueueHistory\":\"x\"}");
    storeRaw(DM::KEY_TIME_PLAY_AVERAGE, "-");
    // Starts after the values are planted, so the captured lines come from the reads that follow.
    LogCapture capture;
    recorder_.offline = true;
    EXPECT_EQ(DM::getPlayerChip(), 0);
    // Reading the same damaged key again must give the same default without a second report.
    EXPECT_EQ(DM::getPlayerChip(), 0);
    EXPECT_EQ(DM::getDaySpin(), -1);
    EXPECT_EQ(DM::getDaySpin(), -1);
    EXPECT_EQ(DM::GetSaveDayWeekly(), std::vector<std::int32_t>(7, 0));
    EXPECT_EQ(DM::GetSaveCheckDayWeekly(), std::vector<bool>(7, false));
    // Parses, but lacks the list member.
    EXPECT_TRUE(DM::GetBuySkinLudo().empty());
    EXPECT_EQ(DM::getChooseGame().ListGame.size(), 15u);
    EXPECT_EQ(DM::LoadHistoryText(), std::nullopt);
    EXPECT_EQ(DM::getIntPlayTimeAverage(), 0);
    // Saving over a damaged history starts a new list, so it holds one entry.
    DM::SaveHistoryText("{}");
    EXPECT_EQ(DM::LoadHistoryText()->size(), 1u);
    std::vector<std::string> reported;
    // The shortened messages serve the failure text alone: if the count is wrong, they show which
    // keys were reported.
    for (const auto& line : capture.lines) reported.push_back(line.message.substr(0, 40));
    EXPECT_EQ(capture.lines.size(), 6u) << join(reported);
    // Reading a damaged value leaves it on disk as it was.
    EXPECT_EQ(onDisk(DM::KEY_FISRT_PLAY_TODAY), "five");
}

TEST_F(LDDataManagerTest, ReminderIdentifierIsReadOnFirstUseAndWrittenOnlyWhenItChanges) {
    // Written through the manager, so that the new run finds an integer that the profile has not
    // yet loaded.
    TARN::CORE::IOManager::Instance().Set(DM::KEY_IDENTIFIER_DAILY, 17, true);
    newRun();
    EXPECT_EQ(DM::getIdentifierDaily(), 17);
    // With the file gone, its absence after the next call shows that setting the same number
    // writes nothing. The changed number then creates the file again.
    std::filesystem::remove(store_->filePath());
    DM::setIdentifierDaily(17);
    EXPECT_FALSE(std::filesystem::exists(store_->filePath()));
    DM::setIdentifierDaily(18);
    EXPECT_EQ(onDisk(DM::KEY_IDENTIFIER_DAILY), "int:18");
}

TEST_F(LDDataManagerTest, FriendPlayRewardsLiveUnderTheirPlainName) {
    DM::setRewardPlayWithFriends(R"({"a":1})");
    // A separate store opened on the same folder looks the key up directly, without the name
    // scrambling that IOManager applies, so a scrambled name would not be found here.
    eng::SettingsStore disk(folder_);
    EXPECT_EQ(disk.getString("REWARD_PLAY_WITH_FRIENDS"), R"({"a":1})");
    EXPECT_EQ(DM::getRewardPlayWithFriends(), R"({"a":1})");
}

}  // namespace
