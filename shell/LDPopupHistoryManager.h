#pragma once

#include <optional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class Animator;
class GameObject;
class ScrollRect;
}  // namespace eng

namespace TARN::LUDO {

class LDGameHistoryData;
class LDHistoryController;
class LDPopupChessboardManager;

// The history popup: one row per remembered match, newest first.
class LDPopupHistoryManager : public eng::Behaviour {
public:
    static constexpr float kBaseHeight = 1000;
    static constexpr float kRowStep = 160;
    static constexpr int kRowsInBase = 6;

    // The popup's own parts, which live and die with it.
    eng::GameObject* Content = nullptr;
    eng::ScrollRect* Scroll = nullptr;
    // An inactive object with an LDHistoryController.
    eng::GameObject* RowTemplate = nullptr;
    eng::Animator* Anim = nullptr;
    eng::Handle<LDPopupChessboardManager> PopupChessboard;
    // Shown while the history is empty.
    eng::GameObject* Empty = nullptr;

    void awake() override;

    // Rebuilds the rows from the stored history (oldest first); nothing leaves it empty.
    void Load(const std::optional<std::vector<LDGameHistoryData>>& history);
    void Show();
    void Close();

    // The rows, first (newest) first.
    const std::vector<LDHistoryController*>& Rows() const { return rows_; }

private:
    std::vector<LDHistoryController*> rows_;
};

}  // namespace TARN::LUDO
