/*
 * Reads and writes the player's profile, one value or JSON record per key, through IOManager and
 * mostly as text. The helpers at the top parse: a missing key or unreadable text yields nothing,
 * damage is logged, and the getter falls back to a default that it often stores at once. storeText
 * saves on each call. The saved match and the last table choices have a key per rule set, chosen
 * by the current rule. Chips, gems, name and avatar also go on to the cloud or the network when
 * those are installed.
 */
#include "data/LDDataManager.h"

#include <charconv>
#include <deque>
#include <unordered_set>

#include "core/EnumNames.h"
#include "core/LDConfig.h"
#include "data/IOManager.h"
#include "data/LDBetteryManager.h"
#include "data/LDGameHistoryData.h"
#include "data/LDGameLogicData.h"
#include "data/LDProfileCloud.h"
#include "data/LDProfileNetwork.h"
#include "data/LDProfileScreens.h"
#include "data/LDTimeManager.h"
#include "engine/JsonRecord.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"

namespace TARN::LUDO {

namespace {

using CORE::IOManager;
using eng::JsonRecord;

// The parts of a saved match and of its seats that the menu needs before resuming it.
struct SavedMatchView {
    // The bet as decimal text; getBetterySaveGame parses it.
    std::string Bettery;
    // One JSON text per seat, each read separately as a SavedSeatView.
    std::vector<std::string> PlayerInfo;
};
ENG_JSON_RECORD(SavedMatchView, Bettery, PlayerInfo)

struct SavedSeatView {
    bool isUser = false;
    std::int64_t ChipInGame = 0;
};
ENG_JSON_RECORD(SavedSeatView, isUser, ChipInGame)

// The stored history: each element is the complete JSON text of one entry.
struct StoredHistory {
    std::vector<std::string> QueueHistory;
};
ENG_JSON_RECORD(StoredHistory, QueueHistory)

IOManager& io() {
    return IOManager::Instance();
}

// What a run has read, kept per game context.
struct ReadThisRun {
    // Keys already logged as unreadable; a key in here is not logged again until Reset.
    std::unordered_set<std::string> reportedKeys;
    // Empty until getIdentifierDaily has read it with the build identifier known.
    std::optional<std::int32_t> identifierDaily;
};

std::unordered_set<std::string>& reportedKeys() {
    return eng::Context::current().get<ReadThisRun>().reportedKeys;
}

std::optional<std::int32_t>& identifierDaily() {
    return eng::Context::current().get<ReadThisRun>().identifierDaily;
}

// A hand-edited or damaged value is reported once per run, then quietly read as default.
void reportUnreadable(std::string_view key, std::string_view what) {
    if (reportedKeys().emplace(key).second)
        eng::Log::warning("profile: " + std::string(key) + " holds " + std::string(what) +
                          "; reading its default");
}

// The whole text has to be the number: "12" gives 12, while "12x", " 12", "+5" and a value too
// large for Int give nothing.
template <class Int>
std::optional<Int> parseNumber(std::string_view text) {
    Int value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// The stored text as a number, reporting it when it is not one.
template <class Int>
std::optional<Int> parseStored(std::string_view key, const std::string& text) {
    auto value = parseNumber<Int>(text);
    // Only the first 40 bytes are quoted, so a long damaged value does not flood the log.
    if (!value) reportUnreadable(key, "\"" + text.substr(0, 40) + "\", which is not a number");
    return value;
}

// The key's number, or nothing when it is missing or does not parse.
template <class Int>
std::optional<Int> storedNumber(std::string_view key) {
    std::string text;
    // A key that holds another type arrives as an empty text and is then reported as not being a
    // number.
    if (!io().TryGetString(key, text)) return std::nullopt;
    return parseStored<Int>(key, text);
}

// Match counters: "0" and empty both mean none, and nothing is stored for them.
std::int32_t storedCounter(std::string_view key) {
    std::string text;
    if (!io().TryGetString(key, text) || text.empty() || text == "0") return 0;
    return parseStored<std::int32_t>(key, text).value_or(0);
}

// The key's record, or nothing when it is missing, empty or unreadable.
template <class Record>
std::optional<Record> storedRecord(std::string_view key) {
    std::string text;
    if (!io().TryGetString(key, text)) return std::nullopt;
    // An empty text counts as missing and is not reported.
    if (text.empty()) return std::nullopt;
    Record record;
    if (!JsonRecord::read(text, record)) {
        reportUnreadable(key, "JSON that does not read as its record");
        return std::nullopt;
    }
    return record;
}

void storeText(std::string_view key, std::string_view text) {
    // The last argument makes Set save at once, so the value outlives the run without a separate
    // SaveAll.
    io().Set(key, text, true);
}

template <class Int>
void storeNumber(std::string_view key, Int value) {
    // Numbers are stored as decimal text, so they must be read back through storedNumber; GetInt
    // would see a text and return its fallback.
    storeText(key, std::to_string(value));
}

template <class Record>
void storeRecord(std::string_view key, const Record& record) {
    storeText(key, JsonRecord::write(record));
}

std::string_view ruleKey(std::string_view india, std::string_view china, std::string_view germany) {
    // INDIA and any value outside the enum share the return below the switch.
    switch (LDBetteryManager::RuleCurrent) {
        case LDRuleEnum::CHINA:
            return china;
        case LDRuleEnum::GERMANY:
            return germany;
        case LDRuleEnum::INDIA:
            break;
    }
    return india;
}

std::string_view saveGameKey() {
    // The key follows the rule at the moment of the call, so the rule must be set before a match
    // is saved, loaded or deleted.
    return ruleKey(LDDataManager::KEY_SAVE_GAME, LDDataManager::KEY_SAVE_GAME_CHINA,
                   LDDataManager::KEY_SAVE_GAME_GERMANY);
}

// True on the first read: anything but "False" counts as not yet seen, and the read
// marks it seen.
bool readFirstTimeFlag(std::string_view key) {
    const bool first = !io().HasKey(key) || io().GetString(key) != "False";
    // Written only on the first read; later reads find "False" and leave the store alone.
    if (first) storeText(key, "False");
    return first;
}

template <class T>
const T& randomEntry(const std::vector<T>& list) {
    // The list must not be empty, as there would be no entry to refer to.
    return list[static_cast<std::size_t>(
        eng::Random::shared().range(0, static_cast<std::int32_t>(list.size())))];
}

// store is the setter of the same key. Storing the default fixes the moment; otherwise each call
// would give a new one, always six hours behind the clock.
std::string lastRewardText(std::string_view key, void (*store)(std::string_view)) {
    if (io().HasKey(key)) {
        std::string text = io().GetString(key);
        // The text "null" is treated like a missing key and gets replaced.
        if (text != "null") return text;
    }
    // Six hours back, so a fresh install has both spin rewards ready at once.
    std::string text = LDTimeManager::ToDateTimeText(LDTimeManager::Now() - std::chrono::hours(6));
    store(text);
    return text;
}

}  // namespace

// Forgets only what this run remembers; the stored profile stays. Damaged keys can be reported
// again and the daily identifier is read anew.
void LDDataManager::Reset() {
    reportedKeys().clear();
    identifierDaily().reset();
}

std::string LDDataManager::getPlayerName() {
    if (io().HasKey(KEY_USER_NAME)) return io().GetString(KEY_USER_NAME);
    std::string name = randomEntry(Gender == 1 ? LDConfig::USER::KEY_LD_BOT_NAME_MALE
                                               : LDConfig::USER::KEY_LD_BOT_NAME_FEMALE);
    // Stored at once, so the drawn name stays the player's name from now on.
    setPlayerName(name);
    return name;
}

void LDDataManager::setPlayerName(std::string_view name) {
    // Store before publishing: UpdateInfoPlayerMP reads the name back, and with the key still
    // missing getPlayerName would draw another name and come back here.
    storeText(KEY_USER_NAME, name);
    UpdateInfoPlayerMP();
}

std::int64_t LDDataManager::getPlayerChip() {
    if (auto chips = storedNumber<std::int64_t>(KEY_USER_CHIP)) return *chips;
    // A missing or unreadable amount is replaced by 0, which also reaches the cloud and the
    // network.
    setPlayerChip(0);
    return 0;
}

void LDDataManager::setPlayerChip(std::int64_t chips) {
    if (chips < 0) chips = 0;
    // The high mark only rises here: with a mark of 500, 800 chips lift it to 800 and 300 chips
    // leave it alone.
    if (chips > getHighPlayerChip()) setHighPlayerChip(chips);
    // Stored before publishing, since UpdateInfoPlayerMP reads the chips back through
    // getPlayerChip.
    storeNumber(KEY_USER_CHIP, chips);
    if (Cloud) Cloud->SetGemUserOnline(chips);
    UpdateInfoPlayerMP();
}

std::int64_t LDDataManager::getPlayerGem() {
    if (auto gems = storedNumber<std::int64_t>(KEY_USER_GEM)) return *gems;
    setPlayerGem(0);
    return 0;
}

void LDDataManager::setPlayerGem(std::int64_t gems) {
    storeNumber(KEY_USER_GEM, gems);
    // Gems go to the cloud only; UpdateInfoPlayerMP does not publish them.
    if (Cloud) Cloud->SetGemSkinUserOnline(gems);
}

std::int64_t LDDataManager::getHighPlayerChip() {
    if (auto chips = storedNumber<std::int64_t>(KEY_SCORE_GOLD)) return *chips;
    setHighPlayerChip(0);
    return 0;
}

void LDDataManager::setHighPlayerChip(std::int64_t chips) {
    // Writes the value as given; the comparison with the old mark is made in setPlayerChip.
    storeNumber(KEY_SCORE_GOLD, chips);
}

std::int32_t LDDataManager::getPlayerAvatarID() {
    if (auto avatar = storedNumber<std::int32_t>(KEY_USER_AVATAR_ID)) return *avatar;
    const std::int32_t avatar = randomEntry(Gender == 1 ? LDConfig::USER::KEY_LD_BOT_AVATAR_MALE
                                                        : LDConfig::USER::KEY_LD_BOT_AVATAR_FEMALE);
    // Not through setPlayerAvatarID: a first default must not drop an external avatar
    // (setAvatarFB republishes the profile, which reads the avatar index).
    storeNumber(KEY_USER_AVATAR_ID, avatar);
    UpdateInfoPlayerMP();
    return avatar;
}

void LDDataManager::setPlayerAvatarID(std::int32_t avatar) {
    // Not saved yet: the SaveAll below writes the new index and the removal of the external avatar
    // together.
    io().Set(KEY_USER_AVATAR_ID, std::to_string(avatar));
    removeAvatarFB();
    io().SaveAll();
    UpdateInfoPlayerMP();
}

bool LDDataManager::isAvatarFB() {
    return io().HasKey(KEY_DOC_PLAYER_AVT_FB);
}

std::string LDDataManager::getAvatarFB() {
    // Reading through GetString with a default would cache it and make the key present,
    // which would turn every built-in avatar into an external one.
    return isAvatarFB() ? io().GetString(KEY_DOC_PLAYER_AVT_FB) : std::string();
}

void LDDataManager::setAvatarFB(std::string_view reference) {
    storeText(KEY_DOC_PLAYER_AVT_FB, reference);
    UpdateInfoPlayerMP();
}

void LDDataManager::removeAvatarFB() {
    // Does not save; setPlayerAvatarID follows it with SaveAll.
    io().Delete(KEY_DOC_PLAYER_AVT_FB);
}

void LDDataManager::UpdateInfoPlayerMP() {
    // Without a network, or offline, nothing is read either, so no defaults are created.
    if (!Network || Network->isOfflineMode()) return;
    // Read in this order: each read may store a first default.
    const std::int32_t avatar = getPlayerAvatarID();
    const std::string name = getPlayerName();
    const std::int64_t chips = getPlayerChip();
    const std::string avatarFB = getAvatarFB();
    Network->SetLocalPlayerProperties(avatar, name, chips, avatarFB);
}

LDColorTableEnum LDDataManager::getPlayerColor() {
    if (io().HasKey(KEY_USER_COLOR)) {
        const std::string text = io().GetString(KEY_USER_COLOR);
        // A stored "null" counts as no choice and is replaced by RED below.
        if (text != "null") return ParseEnumOrFirst<LDColorTableEnum>(text);
    }
    setPlayerColor(LDColorTableEnum::RED);
    return LDColorTableEnum::RED;
}

void LDDataManager::setPlayerColor(LDColorTableEnum color) {
    storeText(KEY_USER_COLOR, EnumName(color));
}

LDTurnEnum LDDataManager::getPlayerTurn() {
    // The default is only returned, not stored.
    if (!io().HasKey(KEY_USER_TURN)) return LDTurnEnum::PLAYER_0;
    return ParseEnumOrFirst<LDTurnEnum>(io().GetString(KEY_USER_TURN));
}

void LDDataManager::setPlayerTurn(LDTurnEnum turn) {
    storeText(KEY_USER_TURN, EnumName(turn));
}

void LDDataManager::deletePlayerColor() {
    // The key removed is that of the turn, so getPlayerTurn answers PLAYER_0 afterwards. The store
    // is saved only when there was something to remove.
    if (io().Delete(KEY_USER_TURN)) io().SaveAll();
}

LDStyleEnum LDDataManager::getStyle() {
    if (io().HasKey(KEY_STYLE)) return ParseEnumOrFirst<LDStyleEnum>(io().GetString(KEY_STYLE));
    // Passes the style explicitly; the form without arguments would take it from Screens.
    setStyle(LDStyleEnum::STYLE_1);
    return LDStyleEnum::STYLE_1;
}

void LDDataManager::setStyle() {
    // Without Screens there is nothing to copy, so the stored style stays as it is.
    if (!Screens) {
        eng::Log::warning("profile: no style manager to take the style from");
        return;
    }
    setStyle(Screens->CurrentStyle());
}

void LDDataManager::setStyle(LDStyleEnum style) {
    storeText(KEY_STYLE, EnumName(style));
}

LDBackground LDDataManager::getBackground() {
    // GetString remembers the default, so after the first read "DAY" counts as stored and goes out
    // with the next SaveAll.
    return ParseEnumOrFirst<LDBackground>(io().GetString(KEY_BACKGROUND, "DAY"));
}

void LDDataManager::setBackground() {
    if (!Screens) {
        eng::Log::warning("profile: no style manager to take the background from");
        return;
    }
    setBackground(Screens->CurrentBackground());
}

void LDDataManager::setBackground(LDBackground background) {
    storeText(KEY_BACKGROUND, EnumName(background));
}

std::int32_t LDDataManager::getSkinGame() {
    if (auto skin = storedNumber<std::int32_t>(KEY_SKIN_GAME)) return *skin;
    setSkinGame(0);
    return 0;
}

void LDDataManager::setSkinGame(std::int32_t skin) {
    storeNumber(KEY_SKIN_GAME, skin);
}

LDSkinEnum LDDataManager::getEnumSkin() {
    // 1 is wood and 2 is candy; 0 and any other number give CLASSIC.
    switch (getSkinGame()) {
        case 1:
            return LDSkinEnum::SKIN_WOOD;
        case 2:
            return LDSkinEnum::SKIN_CANDY;
        default:
            return LDSkinEnum::CLASSIC;
    }
}

std::int32_t LDDataManager::getBlockSkinWood() {
    if (auto state = storedNumber<std::int32_t>(KEY_SKIN_WOOD)) return *state;
    setBlockSkinWood(0);
    return 0;
}

void LDDataManager::setBlockSkinWood(std::int32_t state) {
    storeNumber(KEY_SKIN_WOOD, state);
}

std::int32_t LDDataManager::getBlockSkinCandy() {
    if (auto state = storedNumber<std::int32_t>(KEY_SKIN_CANDY)) return *state;
    setBlockSkinCandy(0);
    return 0;
}

void LDDataManager::setBlockSkinCandy(std::int32_t state) {
    storeNumber(KEY_SKIN_CANDY, state);
}

std::vector<std::string> LDDataManager::GetBuySkinLudo() {
    return GetSaveBuySkin().lsSkin;
}

void LDDataManager::SetBuySkinLudo(const std::vector<std::string>& skins) {
    SetSaveBuySkin(SaveBuySkin{skins});
}

SaveBuySkin LDDataManager::GetSaveBuySkin() {
    // With nothing readable stored, the list holds the single text "null" and is not written back.
    // An empty list therefore means that an empty one was stored.
    return storedRecord<SaveBuySkin>(KEY_BUY_SKIN_LUDO).value_or(SaveBuySkin{{"null"}});
}

void LDDataManager::SetSaveBuySkin(const SaveBuySkin& record) {
    storeRecord(KEY_BUY_SKIN_LUDO, record);
}

std::string LDDataManager::GetSaveBuySkinText() {
    return JsonRecord::write(GetSaveBuySkin());
}

bool LDDataManager::SetSaveBuySkinText(const std::string& text) {
    SaveBuySkin record;
    // The text is parsed completely before anything is stored, so unreadable text leaves the
    // current record in place.
    if (!JsonRecord::read(text, record)) return false;
    SetSaveBuySkin(record);
    return true;
}

bool LDDataManager::getVibration() {
    // On unless the text is exactly the OFF word, so a missing or odd value means on. Music and
    // sound work the same way.
    return io().GetString(KEY_VIBRATION, "ON_VIBRATION") != "OFF_VIBRATION";
}

void LDDataManager::setVibration(bool on) {
    storeText(KEY_VIBRATION, on ? "ON_VIBRATION" : "OFF_VIBRATION");
}

bool LDDataManager::getColorSymbols() {
    // The other way round from vibration: off unless the text is exactly the ON word.
    return io().GetString(KEY_COLOR_SYMBOLS, "OFF_SYMBOLS") == "ON_SYMBOLS";
}

void LDDataManager::setColorSymbols(bool on) {
    storeText(KEY_COLOR_SYMBOLS, on ? "ON_SYMBOLS" : "OFF_SYMBOLS");
}

bool LDDataManager::getMusic() {
    return io().GetString(KEY_MUSIC, "ON_MUSIC") != "OFF_MUSIC";
}

void LDDataManager::setMusic(bool on) {
    storeText(KEY_MUSIC, on ? "ON_MUSIC" : "OFF_MUSIC");
}

bool LDDataManager::getAudio() {
    return io().GetString(KEY_AUDIO, "ON_SOUND") != "OFF_SOUND";
}

void LDDataManager::setAudio(bool on) {
    storeText(KEY_AUDIO, on ? "ON_SOUND" : "OFF_SOUND");
}

bool LDDataManager::getRemoveAds() {
    // Kept as an integer 1 or 0 through IOManager's boolean form, not as a word like the switches
    // above.
    return io().GetBool(KEY_REMOVE_ADS, false);
}

void LDDataManager::setRemoveAds(bool bought) {
    io().Set(KEY_REMOVE_ADS, bought, true);
}

bool LDDataManager::getFirstPlay() {
    // Reading changes the answer: a second call returns false, so keep the result if it is needed
    // twice.
    return readFirstTimeFlag(KEY_USER_FIRST_PLAY);
}

void LDDataManager::setFirstPlay(bool first) {
    // Storing "True" makes the next getFirstPlay report a first play again.
    storeText(KEY_USER_FIRST_PLAY, first ? "True" : "False");
}

bool LDDataManager::getFirstPlayGame() {
    return readFirstTimeFlag(KEY_USER_FIRST_PLAY_GAME);
}

void LDDataManager::setFirstPlayGame(bool first) {
    storeText(KEY_USER_FIRST_PLAY_GAME, first ? "True" : "False");
}

std::int32_t LDDataManager::getLastTable() {
    const auto key = ruleKey(KEY_LAST_TABLE, KEY_LAST_TABLE_CHINA, KEY_LAST_TABLE_GERMANY);
    std::string text;
    // An empty text is passed over silently and a damaged one is reported; both are then replaced
    // by the default.
    if (io().TryGetString(key, text) && !text.empty())
        if (auto table = parseStored<std::int32_t>(key, text)) return *table;
    // Index 2 means four seats (seats - 2). It is stored for the current rule only.
    setLastTable(2);
    return 2;
}

void LDDataManager::setLastTable(std::int32_t tableIndex) {
    storeNumber(ruleKey(KEY_LAST_TABLE, KEY_LAST_TABLE_CHINA, KEY_LAST_TABLE_GERMANY), tableIndex);
}

std::int32_t LDDataManager::getLastChessCount() {
    const auto key =
        ruleKey(KEY_LAST_CHESS_COUNT, KEY_LAST_CHESS_COUNT_CHINA, KEY_LAST_CHESS_COUNT_GERMANY);
    std::string text;
    // Same path as getLastTable: a missing, empty or damaged count is replaced by index 2 for the
    // current rule.
    if (io().TryGetString(key, text) && !text.empty())
        if (auto count = parseStored<std::int32_t>(key, text)) return *count;
    setLastChessCount(2);
    return 2;
}

void LDDataManager::setLastChessCount(std::int32_t chessCountIndex) {
    storeNumber(
        ruleKey(KEY_LAST_CHESS_COUNT, KEY_LAST_CHESS_COUNT_CHINA, KEY_LAST_CHESS_COUNT_GERMANY),
        chessCountIndex);
}

LDListGame LDDataManager::getChooseGame() {
    if (auto list = storedRecord<LDListGame>(KEY_PLAY_RECENTLY)) return *list;
    LDListGame list;
    // The default list is stored, so the next call finds a record.
    setChooseGame(list);
    return list;
}

void LDDataManager::setChooseGame(const LDListGame& list) {
    storeRecord(KEY_PLAY_RECENTLY, list);
}

void LDDataManager::SaveGameText(std::string_view snapshotJson) {
    storeText(saveGameKey(), snapshotJson);
}

std::optional<std::string> LDDataManager::LoadGameText() {
    // Checked first because GetString would remember its empty default, and isHasFileSaveGame
    // would then report a match that was never saved.
    if (!isHasFileSaveGame()) return std::nullopt;
    return io().GetString(saveGameKey());
}

bool LDDataManager::isHasFileSaveGame() {
    return io().HasKey(saveGameKey());
}

void LDDataManager::deleteFileSaveGame() {
    // Saves only when a key was really removed, which spares a write when there is no match.
    if (isHasFileSaveGame() && io().Delete(saveGameKey())) io().SaveAll();
}

std::int64_t LDDataManager::getBetterySaveGame() {
    // Reads only the small view of the match, not the full LDGameLogicData. Both no match and an
    // unreadable bet give 0, but only damage is logged.
    const auto saved = storedRecord<SavedMatchView>(saveGameKey());
    if (!saved) return 0;
    if (auto bet = parseNumber<std::int64_t>(saved->Bettery)) return *bet;
    reportUnreadable(saveGameKey(), "a saved match whose bet is not a number");
    return 0;
}

std::int64_t LDDataManager::getChipInGameUserSaveGame() {
    const auto saved = storedRecord<SavedMatchView>(saveGameKey());
    if (!saved) return 0;
    for (const std::string& text : saved->PlayerInfo) {
        SavedSeatView seat;
        // The first seat marked as the user's wins; a seat whose text does not read is skipped.
        if (JsonRecord::read(text, seat) && seat.isUser) return seat.ChipInGame;
    }
    return 0;
}

void LDDataManager::SaveHistoryText(std::string_view entryJson) {
    std::deque<std::string> queue;
    // A missing or unreadable history leaves the queue empty, so it starts over with this entry.
    if (auto stored = storedRecord<StoredHistory>(KEY_SAVE_HISTORY))
        queue.assign(stored->QueueHistory.begin(), stored->QueueHistory.end());
    // The newest entry goes to the back; beyond kHistorySize the oldest drop off the front.
    queue.emplace_back(entryJson);
    while (queue.size() > kHistorySize) queue.pop_front();
    storeRecord(KEY_SAVE_HISTORY, StoredHistory{{queue.begin(), queue.end()}});
}

std::optional<std::vector<std::string>> LDDataManager::LoadHistoryText() {
    auto stored = storedRecord<StoredHistory>(KEY_SAVE_HISTORY);
    // Nothing means that no readable history exists; a stored but empty history gives an empty
    // list.
    if (!stored) return std::nullopt;
    return std::move(stored->QueueHistory);
}

std::optional<std::string> LDDataManager::LoadHistoryIndexText(int index) {
    auto history = LoadHistoryText();
    // Index 0 is the oldest entry. The negative check comes before the cast, which would turn -1
    // into a huge position.
    if (!history || index < 0 || static_cast<std::size_t>(index) >= history->size())
        return std::nullopt;
    return std::move((*history)[static_cast<std::size_t>(index)]);
}

void LDDataManager::SaveGame(const LDGameLogicData& snapshot) {
    // Stored locally first; SetSaveGameOnline is not handed the snapshot.
    SaveGameText(snapshot.ToJson());
    if (Cloud != nullptr) Cloud->SetSaveGameOnline();
}

std::optional<LDGameLogicData> LDDataManager::LoadGame() {
    const auto text = LoadGameText();
    if (!text) return std::nullopt;
    auto snapshot = LDGameLogicData::Parse(*text);
    // LoadGameText already answered for a match that does not exist, so this reports only text
    // that is there but does not parse.
    if (!snapshot) reportUnreadable(saveGameKey(), "a saved match that does not parse");
    return snapshot;
}

void LDDataManager::SaveHistory(const LDGameHistoryData& entry) {
    SaveHistoryText(JsonRecord::write(entry));
}

std::optional<std::vector<LDGameHistoryData>> LDDataManager::LoadHistory() {
    auto texts = LoadHistoryText();
    if (!texts) return std::nullopt;
    LDQueueGameHistoryData queue;
    // The texts are handed over as they are; turning them into entries is left to getListHistory.
    queue.QueueHistory = std::move(*texts);
    return queue.getListHistory();
}

std::optional<LDGameHistoryData> LDDataManager::LoadHistoryIndex(int index) {
    const auto text = LoadHistoryIndexText(index);
    if (!text) return std::nullopt;
    LDGameHistoryData entry;
    if (!JsonRecord::read(*text, entry)) {
        // Reported under the history's key, so several damaged entries give one log line per run.
        reportUnreadable(KEY_SAVE_HISTORY, "a history entry that does not parse");
        return std::nullopt;
    }
    return entry;
}

std::int32_t LDDataManager::getGameCount() {
    return storedCounter(KEY_GAME_COUNT);
}

void LDDataManager::setGameCount() {
    // Count first, then draw: setPercentRandom reads the stored counter. Going from 8 to 9
    // matches, for example, sets the chance to 0.2.
    storeNumber(KEY_GAME_COUNT, getGameCount() + 1);
    LDBetteryManager::setPercentRandom();
}

std::int32_t LDDataManager::getGameWin() {
    return storedCounter(KEY_GAME_WIN);
}

void LDDataManager::setGameWin(std::int32_t matchSeconds) {
    LDBetteryManager::setIsWin(true);
    storeNumber(KEY_GAME_WIN, getGameWin() + 1);
    // Must come before setTimePlayAverage, which divides by a match count that includes this
    // match. setGameCount also draws the next lucky-throw chance.
    setGameCount();
    setTimePlayAverage(matchSeconds);
}

std::int32_t LDDataManager::getGameLose() {
    return storedCounter(KEY_GAME_LOSE);
}

void LDDataManager::setGameLose(std::int32_t matchSeconds) {
    LDBetteryManager::setIsWin(false);
    storeNumber(KEY_GAME_LOSE, getGameLose() + 1);
    // Same order as after a win: the count has to include this match before the average is taken.
    setGameCount();
    setTimePlayAverage(matchSeconds);
}

void LDDataManager::setTimePlayAverage(std::int32_t matchSeconds) {
    // The counter already includes this match; a damaged counter must not divide by 0.
    const std::int64_t n = std::max<std::int64_t>(1, getGameCount());
    const std::int64_t average = getIntPlayTimeAverage();
    // Running average in whole seconds: with an average of 100 over three matches, a fourth of 200
    // seconds gives (200 + 100 * 3) / 4 = 125. The division drops the fraction.
    storeNumber(KEY_TIME_PLAY_AVERAGE, (matchSeconds + average * (n - 1)) / n);
}

std::int32_t LDDataManager::getIntPlayTimeAverage() {
    // A missing key reads as "0", so a new profile starts its average without a report.
    const std::string text = io().GetString(KEY_TIME_PLAY_AVERAGE, "0");
    if (auto average = parseNumber<std::int32_t>(text)) return *average;
    reportUnreadable(KEY_TIME_PLAY_AVERAGE,
                     "\"" + text.substr(0, 40) + "\", which is not a number");
    return 0;
}

std::int32_t LDDataManager::getTimeRanking() {
    if (auto launches = storedNumber<std::int32_t>(KEY_LD_TIME_RANKING)) return *launches;
    setTimeRanking(0);
    return 0;
}

void LDDataManager::setTimeRanking(std::int32_t launches) {
    storeNumber(KEY_LD_TIME_RANKING, launches);
}

void LDDataManager::setAddTimeRanking() {
    // A missing or unreadable count reads as 0, so the first call stores 1.
    setTimeRanking(getTimeRanking() + 1);
}

LDRankingEnum LDDataManager::getRanking() {
    if (io().HasKey(KEY_LD_RANKING))
        return ParseEnumOrFirst<LDRankingEnum>(io().GetString(KEY_LD_RANKING));
    setRanking();
    return LDRankingEnum::WAIT;
}

void LDDataManager::setRanking() {
    // Without Screens the stored state is left alone.
    if (!Screens) {
        eng::Log::warning("profile: no rate-the-game prompt to take the state from");
        return;
    }
    setRanking(Screens->CurrentRanking());
}

void LDDataManager::setRanking(LDRankingEnum state) {
    storeText(KEY_LD_RANKING, EnumName(state));
}

std::string LDDataManager::getLastRewardSpin() {
    // Passes its own setter, so the default lands under the key just read.
    return lastRewardText(KEY_LAST_REWARD_SPIN, &setLastRewardSpin);
}

void LDDataManager::setLastRewardSpin(std::string_view moment) {
    storeText(KEY_LAST_REWARD_SPIN, moment);
}

std::string LDDataManager::getLastRewardDice() {
    return lastRewardText(KEY_LAST_REWARD_DICE, &setLastRewardDice);
}

void LDDataManager::setLastRewardDice(std::string_view moment) {
    storeText(KEY_LAST_REWARD_DICE, moment);
}

std::int64_t LDDataManager::getTicksRewardWeekly() {
    if (auto ticks = storedNumber<std::int64_t>(KEY_TICK_REWARD_WEEKLY)) return *ticks;
    // The -1 for "nothing stored" is written back here, while getWeekRewardWeekly below only
    // returns it.
    setTicksRewardWeekly(-1);
    return -1;
}

void LDDataManager::setTicksRewardWeekly(std::int64_t ticks) {
    storeNumber(KEY_TICK_REWARD_WEEKLY, ticks);
}

std::int64_t LDDataManager::getWeekRewardWeekly() {
    return storedNumber<std::int64_t>(KEY_WEEK_REWARD_WEEKLY).value_or(-1);
}

void LDDataManager::setWeekRewardWeekly(std::int64_t mondayTicks) {
    storeNumber(KEY_WEEK_REWARD_WEEKLY, mondayTicks);
}

std::vector<std::int32_t> LDDataManager::GetSaveDayWeekly() {
    return GetListSaveDayOfWeekly().lsDayOfWeek;
}

void LDDataManager::SetSaveDayWeekly(const std::vector<std::int32_t>& days) {
    SetListSaveDayOfWeekly(SaveDayOfWeekly{days});
}

SaveDayOfWeekly LDDataManager::GetListSaveDayOfWeekly() {
    // Seven zeros, so a fresh profile can be indexed by day. A stored list comes back with
    // whatever length it has.
    return storedRecord<SaveDayOfWeekly>(KEY_SAVE_LIST_DAY_OF_WEEKLY)
        .value_or(SaveDayOfWeekly{std::vector<std::int32_t>(7, 0)});
}

void LDDataManager::SetListSaveDayOfWeekly(const SaveDayOfWeekly& record) {
    storeRecord(KEY_SAVE_LIST_DAY_OF_WEEKLY, record);
}

std::vector<bool> LDDataManager::GetSaveCheckDayWeekly() {
    return GetListSaveCheckDayOfWeekly().lsCheckDayOfWeek;
}

void LDDataManager::SetCheckSaveDayWeekly(const std::vector<bool>& checked) {
    SetListSaveCheckDayOfWeekly(SaveCheckDayOfWeekly{checked});
}

SaveCheckDayOfWeekly LDDataManager::GetListSaveCheckDayOfWeekly() {
    // Seven unchecked days for a fresh profile, matching the seven zeros of the list above.
    return storedRecord<SaveCheckDayOfWeekly>(KEY_SAVE_CHECK_LIST_DAY_OF_WEEKLY)
        .value_or(SaveCheckDayOfWeekly{std::vector<bool>(7, false)});
}

void LDDataManager::SetListSaveCheckDayOfWeekly(const SaveCheckDayOfWeekly& record) {
    storeRecord(KEY_SAVE_CHECK_LIST_DAY_OF_WEEKLY, record);
}

std::int32_t LDDataManager::getDaySpin() {
    // -1 is no day of the month, so a comparison with today's day cannot match when nothing was
    // stored.
    return storedNumber<std::int32_t>(KEY_FISRT_PLAY_TODAY).value_or(-1);
}

void LDDataManager::setDaySpin(std::int32_t dayOfMonth) {
    storeNumber(KEY_FISRT_PLAY_TODAY, dayOfMonth);
}

std::int64_t LDDataManager::getDateSpin() {
    // -1 again means that no date is stored; it is not written back.
    return storedNumber<std::int64_t>(KEY_DATE_SPIN).value_or(-1);
}

void LDDataManager::setDateSpin(std::int64_t dateTicks) {
    storeNumber(KEY_DATE_SPIN, dateTicks);
}

std::int32_t LDDataManager::getOutOfMoveSpin() {
    if (auto used = storedNumber<std::int32_t>(KEY_OUT_OF_MOVE_SPIN)) return *used;
    // An unreadable count also starts over at 0, and the 0 is stored.
    setOutOfMoveSpin(0);
    return 0;
}

void LDDataManager::setOutOfMoveSpin(std::int32_t used) {
    storeNumber(KEY_OUT_OF_MOVE_SPIN, used);
}

bool LDDataManager::getTurnSpin() {
    // A missing key counts as true and stays missing; otherwise only the exact text "TRUE" does.
    return !io().HasKey(KEY_GET_TURN_SPIN) || io().GetString(KEY_GET_TURN_SPIN) == "TRUE";
}

void LDDataManager::setTurnSpin(bool newLayout) {
    // Upper case, unlike the "True" and "False" of the first-play flags; getTurnSpin compares the
    // exact text.
    storeText(KEY_GET_TURN_SPIN, newLayout ? "TRUE" : "FALSE");
}

std::int32_t LDDataManager::getNumberSpin() {
    if (auto layout = storedNumber<std::int32_t>(KEY_NUMBER_SPIN)) return *layout;
    // Layouts default to 1, not to 0 like the other numbers here.
    setNumberSpin(1);
    return 1;
}

void LDDataManager::setNumberSpin(std::int32_t layout) {
    storeNumber(KEY_NUMBER_SPIN, layout);
}

std::int32_t LDDataManager::getIdentifierDaily() {
    // Read on first use rather than at static initialisation, which would come before
    // the build identifier that names the key is known.
    auto& value = identifierDaily();
    if (value) return *value;
    // This key holds a real integer, not decimal text, so it goes through GetInt.
    const std::int32_t stored = io().GetInt(KEY_IDENTIFIER_DAILY, 0);
    // Without the build identifier GetInt returned only its fallback; remembering that 0 would
    // hide the stored value for the rest of the run.
    if (CORE::IOManager::HasBuildID()) value = stored;
    return stored;
}

void LDDataManager::setIdentifierDaily(std::int32_t identifier) {
    // An unchanged identifier causes no write.
    if (getIdentifierDaily() == identifier) return;
    // The remembered copy must change with the stored one, because the getter stops asking the
    // store once it has a value.
    identifierDaily() = identifier;
    io().Set(KEY_IDENTIFIER_DAILY, identifier, true);
}

std::string LDDataManager::getRewardPlayWithFriends() {
    // Goes straight to the engine's store under the plain key, so it works before the build
    // identifier is known and IOManager's tables never see it.
    return eng::SettingsStore::current().getString(REWARD_PLAY_WITH_FRIENDS);
}

void LDDataManager::setRewardPlayWithFriends(std::string_view json) {
    auto& store = eng::SettingsStore::current();
    store.setString(REWARD_PLAY_WITH_FRIENDS, json);
    // IOManager::SaveAll is not involved here, so the store is saved directly.
    store.save();
}

}  // namespace TARN::LUDO
