#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/JsonRecord.h"

namespace TARN::LUDO {

// How many matches the player played with each friend (by the friend's cloud player
// identifier); the single entry "null" stands for an empty list.
struct PlayWithFriends {
    std::vector<std::string> lsIDCloudPlayers;
    std::vector<std::string> lsNumberPlayWithFriends;
};
ENG_JSON_RECORD(PlayWithFriends, lsIDCloudPlayers, lsNumberPlayWithFriends)

// The friend-play tallies, kept in the settings store and mirrored into the player's
// publisher data. A fetched copy is merged with the local one friend by friend (the larger
// count wins), so a count made while a fetch is under way is never lost. Needs a running
// cloud manager for the backend side; without one it counts locally.
class LDRewardPlayWithFriends {
public:
    static constexpr const char* kLocalKey = "REWARD_PLAY_WITH_FRIENDS";
    static constexpr const char* kPublisherKey = "RewardPlayWithFriends";

    // One more match with the friend: a new friend starts at numberPlayWithFriends, a known
    // one grows by 1.
    static void CountPlayWithFriends(const std::string& friendId, int numberPlayWithFriends);
    static std::vector<std::string> AddIDCloudWithFriends(const std::string& friendId);
    static std::vector<std::string> AddNumberPlayWithFriends(const std::string& friendId,
                                                             int numberPlayWithFriends);

    static void SetSavePlayWithFriends(const std::vector<std::string>& ids,
                                       const std::vector<std::string>& counts);
    static std::pair<std::vector<std::string>, std::vector<std::string>> GetSavePlayWithFriends();
    static std::string GetNumberPlayWithFriends();
    static void SetNumberPlayWithFriends(const std::string& jsonData);

    // Fetches the backend copy and merges it into the local one (uploading the result when
    // it differs from the backend's); uploads the given text.
    static void GetDataPlayWithFriends();
    static void UpdateDataPlayWithFriends(const std::string& txtTemp);

    // Trades: results and errors are ignored.
    static void GiveItemTo(const std::string& secondPlayerId, const std::string& myItemInstanceId);
    static void ExamineTrade(const std::string& offeringPlayerId, const std::string& tradeId);
    static void AcceptGiftFrom(const std::string& offeringPlayerId, const std::string& tradeId);

    // Larger count per friend; the friends of first in their order, then the others.
    static PlayWithFriends Merge(const PlayWithFriends& first, const PlayWithFriends& second);
};

}  // namespace TARN::LUDO
