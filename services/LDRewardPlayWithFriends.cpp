/*
 * Keeps friend-play counts as two parallel lists, stored locally as JSON text and copied to the
 * backend. Counting a match starts a fetch, updates and saves the local lists, then uploads them;
 * when the fetch answers, both copies are merged and written only where they differ. The two lists
 * must stay equally long and in the same order, since an index links a friend to a count. The
 * trade calls at the end are separate and touch no tally.
 */
#include "services/LDRewardPlayWithFriends.h"

#include <algorithm>
#include <charconv>

#include "engine/SettingsStore.h"
#include "services/LDCloudManager.h"

namespace TARN::LUDO {

using namespace ludo::backend;

namespace {

const std::vector<std::string> kPlaceholder{"null"};

bool isPlaceholder(const std::vector<std::string>& list) {
    return list == kPlaceholder;
}

// Text that does not start with a number, or one too large for the type, counts as 0, because
// from_chars then leaves the value untouched.
long long countOf(const std::string& text) {
    long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

PlayWithFriends readTally(const std::string& text) {
    PlayWithFriends tally;
    // Unreadable text, lists of unequal length and empty lists all become the placeholder, so
    // callers can index both lists together.
    if (text.empty() || !eng::JsonRecord::read(text, tally) ||
        tally.lsIDCloudPlayers.size() != tally.lsNumberPlayWithFriends.size() ||
        tally.lsIDCloudPlayers.empty())
        return {kPlaceholder, kPlaceholder};
    return tally;
}

BackendClient* loggedInClient() {
    auto* cloud = LDCloudManager::Instance();
    if (cloud == nullptr || !cloud->Client().loggedIn()) return nullptr;
    return &cloud->Client();
}

}  // namespace

PlayWithFriends LDRewardPlayWithFriends::Merge(const PlayWithFriends& first,
                                               const PlayWithFriends& second) {
    PlayWithFriends merged{{}, {}};
    for (const auto* tally : {&first, &second}) {
        // Skipping the placeholder keeps "null" from being merged as if it were a friend.
        if (isPlaceholder(tally->lsIDCloudPlayers)) continue;
        for (std::size_t i = 0; i < tally->lsIDCloudPlayers.size(); ++i) {
            const auto& id = tally->lsIDCloudPlayers[i];
            const auto& count = tally->lsNumberPlayWithFriends[i];
            auto at = std::find(merged.lsIDCloudPlayers.begin(), merged.lsIDCloudPlayers.end(), id);
            if (at == merged.lsIDCloudPlayers.end()) {
                merged.lsIDCloudPlayers.push_back(id);
                merged.lsNumberPlayWithFriends.push_back(count);
                continue;
            }
            auto& kept = merged.lsNumberPlayWithFriends[at - merged.lsIDCloudPlayers.begin()];
            // Counts are compared as numbers, since as text "9" would beat "10". With a:3, b:5 in
            // first and b:7, c:1 in second, the result is a:3, b:7, c:1. On a tie the first text
            // stays.
            if (countOf(count) > countOf(kept)) kept = count;
        }
    }
    if (merged.lsIDCloudPlayers.empty()) return {kPlaceholder, kPlaceholder};
    return merged;
}

std::string LDRewardPlayWithFriends::GetNumberPlayWithFriends() {
    return eng::SettingsStore::current().getString(kLocalKey);
}

void LDRewardPlayWithFriends::SetNumberPlayWithFriends(const std::string& jsonData) {
    auto& store = eng::SettingsStore::current();
    store.setString(kLocalKey, jsonData);
    store.save();
}

std::pair<std::vector<std::string>, std::vector<std::string>>
LDRewardPlayWithFriends::GetSavePlayWithFriends() {
    auto tally = readTally(GetNumberPlayWithFriends());
    return {std::move(tally.lsIDCloudPlayers), std::move(tally.lsNumberPlayWithFriends)};
}

void LDRewardPlayWithFriends::SetSavePlayWithFriends(const std::vector<std::string>& ids,
                                                     const std::vector<std::string>& counts) {
    SetNumberPlayWithFriends(eng::JsonRecord::write(PlayWithFriends{ids, counts}));
}

std::vector<std::string> LDRewardPlayWithFriends::AddIDCloudWithFriends(
    const std::string& friendId) {
    auto ids = GetSavePlayWithFriends().first;
    // A known friend leaves the list as it is. Nothing is stored here; the caller saves the
    // returned list.
    if (std::find(ids.begin(), ids.end(), friendId) != ids.end()) return ids;
    if (isPlaceholder(ids))
        ids = {friendId};
    else
        ids.push_back(friendId);
    return ids;
}

std::vector<std::string> LDRewardPlayWithFriends::AddNumberPlayWithFriends(
    const std::string& friendId, int numberPlayWithFriends) {
    // Reads the stored tally afresh and relies on the friend not being saved yet: a new friend's
    // count is appended at the same position where AddIDCloudWithFriends appends the identifier.
    auto [ids, counts] = GetSavePlayWithFriends();
    bool listed = false;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] != friendId) continue;
        // A known friend's "3" becomes "4" whatever numberPlayWithFriends is; that argument is
        // used only for a new friend.
        counts[i] = std::to_string(countOf(counts[i]) + 1);
        listed = true;
    }
    if (listed) return counts;
    if (isPlaceholder(counts))
        counts = {std::to_string(numberPlayWithFriends)};
    else
        counts.push_back(std::to_string(numberPlayWithFriends));
    return counts;
}

void LDRewardPlayWithFriends::CountPlayWithFriends(const std::string& friendId,
                                                   int numberPlayWithFriends) {
    // The fetch may answer after the count below is saved. If the backend still holds 4 and the
    // local copy has reached 5, the merge keeps 5.
    GetDataPlayWithFriends();
    const auto ids = AddIDCloudWithFriends(friendId);
    const auto counts = AddNumberPlayWithFriends(friendId, numberPlayWithFriends);
    // Both lists are computed before this one save, because saving identifiers alone would leave
    // unequal lengths, which readTally turns into the placeholder.
    SetSavePlayWithFriends(ids, counts);
    UpdateDataPlayWithFriends(GetNumberPlayWithFriends());
}

void LDRewardPlayWithFriends::GetDataPlayWithFriends() {
    auto* client = loggedInClient();
    if (client == nullptr) return;
    // The answer is read against the local copy of its arrival, not of its request.
    client->getPublisherData([](const BackendResult<DataMap>& result) {
        if (!result.ok()) return;
        // A backend without the key is treated as an empty tally, so the merge yields the local
        // one.
        PlayWithFriends remote{kPlaceholder, kPlaceholder};
        if (auto it = result.value().find(kPublisherKey); it != result.value().end())
            remote = readTally(it->second);
        const PlayWithFriends local = readTally(GetNumberPlayWithFriends());
        // The backend copy goes first so that its order of friends wins. When the local copy adds
        // nothing, the text can then match the backend's and no upload is needed.
        const PlayWithFriends merged = Merge(remote, local);
        const std::string text = eng::JsonRecord::write(merged);
        if (text != GetNumberPlayWithFriends()) SetNumberPlayWithFriends(text);
        auto it = result.value().find(kPublisherKey);
        // An upload also happens when the key is absent, even if the merged tally is just the
        // placeholder.
        if (it == result.value().end() || it->second != text) UpdateDataPlayWithFriends(text);
    });
}

void LDRewardPlayWithFriends::UpdateDataPlayWithFriends(const std::string& txtTemp) {
    if (auto* client = loggedInClient())
        client->updatePublisherData(kPublisherKey, txtTemp, nullptr);
}

void LDRewardPlayWithFriends::GiveItemTo(const std::string& secondPlayerId,
                                         const std::string& myItemInstanceId) {
    auto* client = loggedInClient();
    if (client == nullptr) return;
    client->openTrade({secondPlayerId}, {myItemInstanceId},
                      [](const BackendResult<TradeInfo>& result) {
                          // The trade identifier exists only once the trade is opened, so the
                          // status request has to wait for this answer.
                          if (result.ok())
                              ExamineTrade(LDCloudManager::UserIDCloud, result.value().tradeId);
                      });
}

void LDRewardPlayWithFriends::ExamineTrade(const std::string& offeringPlayerId,
                                           const std::string& tradeId) {
    if (auto* client = loggedInClient()) client->getTradeStatus(offeringPlayerId, tradeId, nullptr);
}

void LDRewardPlayWithFriends::AcceptGiftFrom(const std::string& offeringPlayerId,
                                             const std::string& tradeId) {
    if (auto* client = loggedInClient()) client->acceptTrade(offeringPlayerId, tradeId, nullptr);
}

}  // namespace TARN::LUDO
