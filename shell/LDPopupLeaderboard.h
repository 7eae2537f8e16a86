#pragma once

#include <memory>
#include <vector>

#include "services/LDAnimatedPopup.h"
#include "services/LDLeaderBoard.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace TARN::LUDO {

// The leaderboard of the highest chip counts kept by the backend: the first 20 places and
// the person's own place. Opening it submits the person's name and best count, then reads
// the board; without a logged-in account, or when no answer comes, it says so.
class LDPopupLeaderboard : public LDAnimatedPopup {
public:
    static constexpr double kAnswerWaitSeconds = 5;
    static constexpr float kRowStep = 76;

    eng::GameObject* Content = nullptr;
    // An inactive row the places are copied from: TxtRank, TxtName, TxtChip.
    eng::GameObject* RowTemplate = nullptr;
    eng::Text* TxtStatus = nullptr;
    eng::Text* TxtOwnRank = nullptr;
    eng::Text* TxtOwnChip = nullptr;

    void Show() override;
    // Fills the rows and the own place.
    void Load(const LDLeaderBoard::Standing& standing);

private:
    eng::Routine GiveUpWaiting();
    void Status(const std::string& text);
    void ClearRows();

    std::vector<eng::GameObject*> rows_;
    bool waiting_ = false;
    // Answers that arrive after the popup is gone find it expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace TARN::LUDO
