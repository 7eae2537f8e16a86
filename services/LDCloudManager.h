#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/LDProfileCloud.h"
#include "engine/Context.h"
#include "platform/backend/BackendClient.h"

namespace TARN::LUDO {

// The player's cloud account: found or made by the installation's identifier, it mirrors
// the chip balance, the gem balance and the owned skins so they survive a reinstall. At
// login the account's copy is merged into the profile (the larger balance wins, skins are
// the union of both lists) and whatever the profile holds beyond it is uploaded. Every
// later balance or skin write is uploaded at once; the backend keeps the newest write of
// a key whatever order the uploads arrive in. Without the backend the game plays on from
// the profile; the next write tries the login again, and uploads that found no server are
// sent again (with the values of that moment) once one answers.
class LDCloudManager final : public LDProfileCloud {
public:
    // User-data keys; the names are part of the stored format (the first holds chips).
    static constexpr const char* KEY_GEM_USER = "KEY_GEM_USER";
    static constexpr const char* KEY_GEM_SKIN_USER = "KEY_GEM_SKIN_USER";
    static constexpr const char* KEY_SKIN_LUDO_ONLINE = "KEY_SKIN_LUDO_ONLINE";
    // The statistic ranked by the chip balance.
    static constexpr const char* kStatisticGem = "Gem";
    static constexpr int kLeaderboardSize = 20;

    // Makes the manager (client not owned, it must outlive the manager), installs it as
    // the profile's cloud and logs in. A second call replaces the first manager.
    static LDCloudManager& Start(ludo::backend::BackendClient& client, std::string deviceId);
    // The running manager, nullptr before Start or after Stop.
    static LDCloudManager* Instance();
    // Uninstalls and releases the manager (end of run, tests).
    static void Stop();

    // The backend's identifier of the player, empty until a login succeeded.
    static inline eng::PerGame<std::string> UserIDCloud;
    // Avatar links of the friends leaderboard's entries.
    std::vector<std::string> lsInfoPlayer;

    // Runs once after each login whose account copy was read and merged.
    std::function<void()> OnMerged;

    bool IsMerged() const { return merged_; }
    // Whether some upload found no server and waits for the next answered one.
    bool HasUnsentUploads() const { return !unsent_.empty(); }
    const std::string& ReturnMobileID() const { return deviceId_; }

    // Logs in unless logged in or a login is under way; merges on success.
    void Login();

    // Reading the account's copy of one key and merging it.
    void GetGemUserOnline();
    void GetGemSkinUserOnline();
    void GetSkinUserOnline();

    // LDProfileCloud: the uploads after a profile write.
    void SetGemUserOnline(std::int64_t chips) override;
    void SetGemSkinUserOnline(std::int64_t gems) override;
    void SetSkinUserOnline(const std::string& skinsJson) override;

    // Statistic "Gem" to the chip balance.
    void SetStats();
    // Top of "Gem" from the first place; the entries, or nothing on an error (logged).
    void GetLeaderBoard(
        std::function<void(const std::vector<ludo::backend::LeaderboardEntry>&)> done);
    // The friends around the player on "Gem"; their avatar links go to lsInfoPlayer.
    void GetLeaderBoardFriendRank();
    void SetDisPlayNamePlayer(const std::string& txtName);
    void UpdateLinkAvatarPlayer(const std::string& txtLinkAvatar);

    ludo::backend::BackendClient& Client() { return client_; }

private:
    LDCloudManager(ludo::backend::BackendClient& client, std::string deviceId);

    void readAndMerge(std::set<std::string> keys);
    void merge(const ludo::backend::DataMap& data, const std::set<std::string>& keys);
    void mergeBalance(const ludo::backend::DataMap& data, const char* key);
    void mergeSkins(const ludo::backend::DataMap& data);
    // Uploads the profile's current value of the key.
    void upload(const std::string& key);
    void upload(const std::string& key, const std::string& value);
    std::string localValue(const std::string& key) const;
    void uploadFailed(const std::string& key, const ludo::backend::BackendError& error);
    void uploadsAnswered();

    // A callback that does nothing once the manager is gone.
    template <typename T, typename F>
    ludo::backend::BackendClient::Callback<T> guarded(F f) {
        return [alive = std::weak_ptr<int>(alive_),
                f = std::move(f)](const ludo::backend::BackendResult<T>& result) {
            if (alive.lock()) f(result);
        };
    }

    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    ludo::backend::BackendClient& client_;
    std::string deviceId_;
    bool loginInFlight_ = false;
    bool merged_ = false;
    // Set while the merge writes the profile, whose own uploads are then not wanted.
    bool merging_ = false;
    // Keys whose last upload found no server.
    std::set<std::string> unsent_;
};

}  // namespace TARN::LUDO
