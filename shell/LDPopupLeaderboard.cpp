/*
 * Opens the leaderboard popup, asks the server for the standing and lays it out as rows. The
 * request is a chain: the name update answers first, then the standing is asked for, and its
 * answer goes to Load. The flag waiting_ ties that chain to a timer: Show sets it, Load clears it,
 * and GiveUpWaiting reports a failure if it is still set after five seconds.
 */
#include "shell/LDPopupLeaderboard.h"

#include "data/LDDataManager.h"
#include "data/LDMoneyFormats.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Wait.h"
#include "services/LDCloudManager.h"
#include "services/LDServiceHooks.h"

namespace TARN::LUDO {

namespace {

// Finds the label by child name; a missing child, or one without a text part, is skipped.
void setText(eng::GameObject* row, const char* child, const std::string& text) {
    if (eng::GameObject* object = row->findChild(child))
        if (auto* label = object->get<eng::Text>()) label->setText(text);
}

}  // namespace

void LDPopupLeaderboard::Show() {
    LDServiceHooks::Play(LDSoundEnum::BUTTON);
    LDAnimatedPopup::Show();
    ClearRows();
    if (TxtOwnRank) TxtOwnRank->setText("");
    if (TxtOwnChip) TxtOwnChip->setText("");
    LDCloudManager* cloud = LDCloudManager::Instance();
    if (cloud == nullptr || !cloud->Client().loggedIn()) {
        Status("The leaderboard needs a connection to the game's server.");
        return;
    }
    Status("Loading...");
    waiting_ = true;
    // Ends the timer of an earlier opening, which would otherwise find waiting_ set again and
    // report a failure too soon.
    stopAllRoutines();
    startRoutine(GiveUpWaiting());
    // The name first, so the person's row carries the name the profile shows.
    cloud->Client().updateDisplayName(
        LDDataManager::getPlayerName(), [this, alive = std::weak_ptr<int>(alive_)](const auto&) {
            // Checked before any member is used, and once more in the second answer, since the
            // popup may go away between the two.
            if (alive.expired()) return;
            LDLeaderBoard::Init([this, alive](const LDLeaderBoard::Standing& standing) {
                if (!alive.expired()) Load(standing);
            });
        });
}

eng::Routine LDPopupLeaderboard::GiveUpWaiting() {
    co_await eng::RealSeconds(kAnswerWaitSeconds);
    // Only the message gives up: an answer that comes later still reaches Load, which replaces the
    // text.
    if (waiting_) Status("The leaderboard could not be loaded. Try again later.");
}

// An empty text hides the label's object; any other text shows it again.
void LDPopupLeaderboard::Status(const std::string& text) {
    if (TxtStatus == nullptr) return;
    TxtStatus->setText(text);
    TxtStatus->gameObject()->setActive(!text.empty());
}

void LDPopupLeaderboard::ClearRows() {
    for (eng::GameObject* row : rows_) row->destroy();
    rows_.clear();
}

void LDPopupLeaderboard::Load(const LDLeaderBoard::Standing& standing) {
    waiting_ = false;
    // Two openings can each bring an answer, so the second replaces the rows instead of adding to
    // them.
    ClearRows();
    Status(standing.top.empty() ? "Nobody is on the leaderboard yet." : "");
    if (Content != nullptr && RowTemplate != nullptr) {
        // With a content height of 1000 the first row sits at 500 - 38 = 462 and the second at 462
        // - 76 = 386.
        const float top = Content->transform().size().y * 0.5f - kRowStep * 0.5f;
        for (std::size_t i = 0; i < standing.top.size(); ++i) {
            const auto& entry = standing.top[i];
            eng::GameObject* row = eng::instantiate(*RowTemplate, Content);
            row->setActive(true);
            row->transform().setLocalPosition({0, top - kRowStep * static_cast<float>(i), 0});
            setText(row, "TxtRank", std::to_string(entry.position + 1));
            setText(row, "TxtName", entry.displayName.empty() ? "Player" : entry.displayName);
            setText(row, "TxtChip", LDMoneyFormats::MoneyFormat(entry.value));
            if (eng::GameObject* mark = row->findChild("Own"))
                mark->setActive(entry.position == standing.ownPosition);
            rows_.push_back(row);
        }
    }
    // A negative own position means no place was found: the text then names the search limit, and
    // the chip count below comes from LDDataManager instead of the standing.
    if (TxtOwnRank)
        TxtOwnRank->setText(standing.ownPosition >= 0
                                ? "Your rank: " + std::to_string(standing.ownPosition + 1)
                                : "Your rank: below " +
                                      std::to_string(LDLeaderBoard::kRankSearchSize));
    if (TxtOwnChip)
        TxtOwnChip->setText(LDMoneyFormats::MoneyFormat(
            standing.ownPosition >= 0 ? standing.ownValue : LDDataManager::getHighPlayerChip()));
}

}  // namespace TARN::LUDO
