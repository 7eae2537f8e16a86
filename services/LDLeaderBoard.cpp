/*
 * Sends scores to the backend as statistics and reads leaderboards back through callbacks. Each
 * request first obtains the logged-in client and ends quietly without one, so a caller waiting for
 * a board must be ready never to hear back. Submissions pass a null callback, so their outcome is
 * not noticed here.
 */
#include "services/LDLeaderBoard.h"

#include <algorithm>
#include <limits>

#include "data/LDDataManager.h"
#include "services/LDCloudManager.h"

namespace TARN::LUDO {

using namespace ludo::backend;

namespace {

BackendClient* loggedInClient() {
    auto* cloud = LDCloudManager::Instance();
    if (cloud == nullptr || !cloud->Client().loggedIn()) return nullptr;
    return &cloud->Client();
}

}  // namespace

std::int32_t ClampStatistic(std::int64_t value) {
    // The comparison is made in 64 bits before narrowing, so a large balance cannot wrap:
    // 3,000,000,000 becomes 2,147,483,647 and -5 becomes 0.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

void LDLeaderBoard::InitGame() {
    OnSumbmitHightScoreGold(LDDataManager::getHighPlayerChip());
}

void LDLeaderBoard::OnSumbmitHightScoreGold(std::int64_t score) {
    if (auto* client = loggedInClient())
        client->updateStatistics({{GOLD, ClampStatistic(score)}}, nullptr);
}

void LDLeaderBoard::Init(std::function<void(const Standing&)> done) {
    auto* client = loggedInClient();
    if (client == nullptr) return;
    InitGame();
    // Issued after the submission, so the board already holds it.
    client->getLeaderboard(GOLD, 0, kRankSearchSize,
                           [own = client->playerId(), done = std::move(done)](
                               const BackendResult<std::vector<LeaderboardEntry>>& result) {
                               if (!result.ok() || !done) return;
                               Standing standing;
                               for (const auto& entry : result.value()) {
                                   // The loop runs on after the 20 places are filled, since the
                                   // player's own entry may come later among the 100 requested.
                                   if (standing.top.size() < static_cast<std::size_t>(kTopSize))
                                       standing.top.push_back(entry);
                                   // The identifier was copied when the request was made. A player
                                   // found at the 35th entry is missing from top but still gets a
                                   // place and value.
                                   if (entry.playerId == own) {
                                       standing.ownPosition = entry.position;
                                       standing.ownValue = entry.value;
                                   }
                               }
                               done(standing);
                           });
}

void LDLeaderBoardCloud::SetStats() {
    if (auto* client = loggedInClient()) client->updateStatistics({{kStatistic, 50}}, nullptr);
}

void LDLeaderBoardCloud::GetLeaderboarder(
    std::function<void(const std::vector<LeaderboardEntry>&)> done) {
    auto* client = loggedInClient();
    if (client == nullptr) return;
    client->getLeaderboard(
        kStatistic, 0, LDLeaderBoard::kTopSize,
        [done = std::move(done)](const BackendResult<std::vector<LeaderboardEntry>>& result) {
            if (result.ok() && done) done(result.value());
        });
}

}  // namespace TARN::LUDO
