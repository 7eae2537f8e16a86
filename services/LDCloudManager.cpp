/*
 * Keeps chips, gems and owned skins in step between the profile and the player's cloud account.
 * Start installs the manager as the profile's cloud and logs in; the answer leads through
 * readAndMerge to merge, which raises whichever side is behind. Later profile writes arrive
 * through the Set...UserOnline methods and go to upload. Writes that found no server wait in
 * unsent_ until another upload succeeds. Callbacks that touch the manager are wrapped in guarded,
 * since answers can arrive after Stop.
 */
#include "services/LDCloudManager.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "data/LDDataManager.h"
#include "data/SaveBuySkin.h"
#include "engine/JsonRecord.h"
#include "engine/Log.h"
#include "services/LDLeaderBoard.h"

namespace TARN::LUDO {

using namespace ludo::backend;

namespace {

// The game's running manager, kept in its context.
struct RunningCloud {
    std::unique_ptr<LDCloudManager> manager;
};

std::unique_ptr<LDCloudManager>& instance() {
    return eng::Context::current().get<RunningCloud>().manager;
}

// Accepts a number only when it fills the whole text: "250" and "-5" are read, while "", "12x" and
// a value too large for 64 bits give nullopt.
std::optional<std::int64_t> readInt64(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// KEY_GEM_USER stands for the chips, despite its name; the other balance key stands for the gems.
std::int64_t localBalance(const std::string& key) {
    return key == LDCloudManager::KEY_GEM_USER ? LDDataManager::getPlayerChip()
                                               : LDDataManager::getPlayerGem();
}

// The skins of both lists, the first list's order kept; "null" stands for an empty list.
SaveBuySkin unionOf(const SaveBuySkin& first, const SaveBuySkin& second) {
    SaveBuySkin all;
    for (const auto* list : {&first.lsSkin, &second.lsSkin})
        for (const auto& skin : *list)
            if (skin != "null" &&
                std::find(all.lsSkin.begin(), all.lsSkin.end(), skin) == all.lsSkin.end())
                all.lsSkin.push_back(skin);
    // The placeholder is added only when no real skin was found, so it never stands beside one.
    if (all.lsSkin.empty()) all.lsSkin.push_back("null");
    return all;
}

}  // namespace

LDCloudManager& LDCloudManager::Start(BackendClient& client, std::string deviceId) {
    // The old manager goes first, so its late answers are ignored and can't write into the profile
    // beside the new one's.
    Stop();
    instance().reset(new LDCloudManager(client, std::move(deviceId)));
    LDDataManager::Cloud = instance().get();
    instance()->Login();
    return *instance();
}

LDCloudManager* LDCloudManager::Instance() {
    return instance().get();
}

void LDCloudManager::Stop() {
    // The profile's pointer is cleared before the manager is destroyed, or the next profile write
    // would call a dead object. A cloud installed by someone else is left in place.
    if (LDDataManager::Cloud == instance().get()) LDDataManager::Cloud = nullptr;
    instance().reset();
    UserIDCloud->clear();
}

LDCloudManager::LDCloudManager(BackendClient& client, std::string deviceId)
    : client_(client), deviceId_(std::move(deviceId)) {}

void LDCloudManager::Login() {
    if (loginInFlight_) return;
    if (client_.loggedIn()) {
        // A client logged in before this manager: its account still needs the merge.
        UserIDCloud = client_.playerId();
        if (!merged_) readAndMerge({KEY_GEM_USER, KEY_GEM_SKIN_USER, KEY_SKIN_LUDO_ONLINE});
        return;
    }
    // Set before the call: if the client answered at once, setting it afterwards would leave it
    // true and block later logins.
    loginInFlight_ = true;
    client_.login(deviceId_, true,
                  guarded<LoginResult>([this](const BackendResult<LoginResult>& result) {
                      loginInFlight_ = false;
                      if (!result.ok()) return;  // offline: the profile stays authoritative
                      UserIDCloud = result.value().playerId;
                      readAndMerge({KEY_GEM_USER, KEY_GEM_SKIN_USER, KEY_SKIN_LUDO_ONLINE});
                  }));
}

void LDCloudManager::GetGemUserOnline() {
    readAndMerge({KEY_GEM_USER});
}
void LDCloudManager::GetGemSkinUserOnline() {
    readAndMerge({KEY_GEM_SKIN_USER});
}
void LDCloudManager::GetSkinUserOnline() {
    readAndMerge({KEY_SKIN_LUDO_ONLINE});
}

void LDCloudManager::readAndMerge(std::set<std::string> keys) {
    if (!client_.loggedIn()) return;
    client_.getUserData(
        guarded<DataMap>([this, keys = std::move(keys)](const BackendResult<DataMap>& result) {
            if (!result.ok()) return;
            merge(result.value(), keys);
        }));
}

void LDCloudManager::merge(const DataMap& data, const std::set<std::string>& keys) {
    for (const char* key : {KEY_GEM_USER, KEY_GEM_SKIN_USER})
        if (keys.count(key)) mergeBalance(data, key);
    if (keys.count(KEY_SKIN_LUDO_ONLINE)) mergeSkins(data);
    // Only a read of all three keys, as Login asks for, completes the merge. The single-key reads
    // stop here, so they neither set merged_ nor run OnMerged.
    if (keys.size() < 3) return;
    merged_ = true;
    SetStats();
    LDLeaderBoard::InitGame();
    if (OnMerged) OnMerged();
}

// The larger balance wins. With 500 in the profile, an account holding 800 raises the profile to
// 800 without an upload; an account holding 300, nothing or unreadable text gets the 500. Equal
// balances cause no write.
void LDCloudManager::mergeBalance(const DataMap& data, const char* key) {
    const std::int64_t local = localBalance(key);
    std::optional<std::int64_t> remote;
    if (auto it = data.find(key); it != data.end()) remote = readInt64(it->second);
    if (remote && *remote > local) {
        // The profile's setter reports back through SetGemUserOnline or SetGemSkinUserOnline; the
        // flag keeps the value just read from being uploaded again.
        merging_ = true;
        if (std::string(key) == KEY_GEM_USER)
            LDDataManager::setPlayerChip(*remote);
        else
            LDDataManager::setPlayerGem(*remote);
        merging_ = false;
    } else if (!remote || *remote < local) {
        upload(key);
    }
}

void LDCloudManager::mergeSkins(const DataMap& data) {
    const SaveBuySkin local = LDDataManager::GetSaveBuySkin();
    SaveBuySkin remote{{"null"}};
    auto it = data.find(KEY_SKIN_LUDO_ONLINE);
    const bool readable = it != data.end() && eng::JsonRecord::read(it->second, remote);
    // The account's order comes first: account {A, B} and profile {B, C} give {A, B, C}, which
    // differs from both, so the profile is written and the account updated. The same skins in
    // another order rewrite the profile alone.
    const SaveBuySkin merged = unionOf(remote, local);
    if (merged.lsSkin != local.lsSkin) {
        merging_ = true;
        LDDataManager::SetSaveBuySkin(merged);
        merging_ = false;
    }
    // Comes after the profile write, because this upload sends what the profile holds now.
    if (!readable || merged.lsSkin != remote.lsSkin) upload(KEY_SKIN_LUDO_ONLINE);
}

void LDCloudManager::SetGemUserOnline(std::int64_t chips) {
    if (merging_) return;
    upload(KEY_GEM_USER, std::to_string(chips));
    // A balance below the player's highest is still uploaded but not submitted as a score.
    if (client_.loggedIn() && chips >= LDDataManager::getHighPlayerChip())
        LDLeaderBoard::OnSumbmitHightScoreGold(chips);
}

void LDCloudManager::SetGemSkinUserOnline(std::int64_t gems) {
    if (merging_) return;
    upload(KEY_GEM_SKIN_USER, std::to_string(gems));
}

void LDCloudManager::SetSkinUserOnline(const std::string& skinsJson) {
    if (merging_) return;
    upload(KEY_SKIN_LUDO_ONLINE, skinsJson);
}

std::string LDCloudManager::localValue(const std::string& key) const {
    if (key == KEY_SKIN_LUDO_ONLINE) return LDDataManager::GetSaveBuySkinText();
    return std::to_string(localBalance(key));
}

void LDCloudManager::upload(const std::string& key) {
    upload(key, localValue(key));
}

void LDCloudManager::upload(const std::string& key, const std::string& value) {
    // The passed value is dropped here, and Login does nothing more if a login is already under
    // way.
    if (!client_.loggedIn()) {
        // The login's merge uploads what the profile holds then.
        Login();
        return;
    }
    client_.updateUserData(
        key, value,
        guarded<DataWriteResult>([this, key](const BackendResult<DataWriteResult>& result) {
            if (!result.ok()) return uploadFailed(key, result.error());
            // Removed before the waiting keys are sent, or the key just stored would be uploaded a
            // second time.
            unsent_.erase(key);
            uploadsAnswered();
        }));
}

void LDCloudManager::uploadFailed(const std::string& key, const BackendError& error) {
    // Only a write that reached no server is worth sending again; one the server refused
    // would be refused again.
    if (error.httpStatus == 0) unsent_.insert(key);
}

void LDCloudManager::uploadsAnswered() {
    // The set is emptied before the loop, because an upload that fails again puts its key back
    // into unsent_, which must not change while it is being walked.
    const auto keys = std::exchange(unsent_, {});
    for (const auto& key : keys) upload(key);
}

void LDCloudManager::SetStats() {
    if (!client_.loggedIn()) return;
    client_.updateStatistics({{kStatisticGem, ClampStatistic(LDDataManager::getPlayerChip())}},
                             nullptr);
}

void LDCloudManager::GetLeaderBoard(
    std::function<void(const std::vector<LeaderboardEntry>&)> done) {
    // Not wrapped in guarded: the callback uses nothing of the manager, so done can still run
    // after Stop.
    client_.getLeaderboard(
        kStatisticGem, 0, kLeaderboardSize,
        [done = std::move(done)](const BackendResult<std::vector<LeaderboardEntry>>& result) {
            if (!result.ok()) {
                eng::Log::error("cloud: leaderboard: " + result.error().code + " " +
                                result.error().message);
                return;
            }
            if (done) done(result.value());
        });
}

void LDCloudManager::GetLeaderBoardFriendRank() {
    client_.getFriendsLeaderboardAroundPlayer(
        kStatisticGem, kLeaderboardSize,
        guarded<std::vector<LeaderboardEntry>>(
            [this](const BackendResult<std::vector<LeaderboardEntry>>& result) {
                if (!result.ok()) return;
                for (const auto& entry : result.value()) lsInfoPlayer.push_back(entry.avatarUrl);
            }));
}

void LDCloudManager::SetDisPlayNamePlayer(const std::string& txtName) {
    client_.updateDisplayName(txtName, nullptr);
}

void LDCloudManager::UpdateLinkAvatarPlayer(const std::string& txtLinkAvatar) {
    client_.updateAvatarUrl(txtLinkAvatar, nullptr);
}

}  // namespace TARN::LUDO
