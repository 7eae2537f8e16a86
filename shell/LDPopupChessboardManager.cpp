/*
 * Displays the position of a saved game on a board of its own. Awake prepares the animator and
 * board, then builds the tokens under temporary match settings. Load depends on that board and
 * replaces whatever position it showed before, while Show and Close only switch visibility.
 */
#include "shell/LDPopupChessboardManager.h"

#include "board/LDBoardLayout.h"
#include "board/LDChessboardController.h"
#include "data/LDBetteryManager.h"
#include "data/LDGameHistoryData.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "match/LDMatchSnapshot.h"
#include "match/LDTurnManager.h"

namespace TARN::LUDO {

namespace {

constexpr int kSeats = 4;
constexpr int kTokenCountIndex = 2;

}  // namespace

void LDPopupChessboardManager::awake() {
    if (Anim == nullptr) Anim = gameObject()->add<eng::Animator>();
    if (Chessboard == nullptr) {
        Chessboard =
            runtime().createObject("Chessboard", gameObject())->add<LDChessboardController>();
        Chessboard->LoadLayout(LDBoardLayout::Build(LDBetteryManager::getCurrentRule(), kSeats));
    }
    buildBoard();
}

// The board loader reads the turn order and the token count of the match settings; the view
// borrows them for four seats of four tokens and gives them back.
void LDPopupChessboardManager::buildBoard() {
    LDTurnManager::getInstance();
    // This must be a copy, because the shared list is cleared and refilled below and then restored
    // from it.
    const std::vector<LDTurnEnum> order = LDTurnManager::ListPlayer;
    const int count = LDBetteryManager::getCurrentChessCount();
    LDTurnManager::ListPlayer->clear();
    for (int seat = 0; seat < kSeats; ++seat)
        LDTurnManager::ListPlayer->push_back(static_cast<LDTurnEnum>(seat));
    LDBetteryManager::setCurrentChessCount(kTokenCountIndex);
    Chessboard->LoadChessBoard();
    LDTurnManager::ListPlayer = order;
    LDBetteryManager::setCurrentChessCount(count);
}

void LDPopupChessboardManager::Load(const LDGameHistoryData& entry) {
    Chessboard->SetBlankAllIndex();
    // Resetting every token first means one whose record is absent or rejected stays waiting
    // instead of keeping its place from the previous entry.
    for (LDChessManager* token : Chessboard->ReturnListChess())
        Chessboard->PlaceChess(token, LDChessStateEnum::WAIT, 0, -1);
    for (const ChessSaveInfo& record : entry.getChessInfo()) {
        // A negative colour turns into a huge unsigned value, so the single upper bound check
        // rejects it too.
        const auto seat = static_cast<std::size_t>(record.ColorEnum);
        if (seat >= Chessboard->ListChess.size()) continue;
        const std::vector<LDChessManager*>& tokens = Chessboard->ListChess[seat].List;
        if (record.HouseIndex < 0 || record.HouseIndex >= static_cast<int>(tokens.size())) continue;
        // Counts the valid positions for the recorded state. It stays 0 for an unhandled state,
        // which rejects the record; a WAIT record passes only with index 0.
        std::size_t cells = 0;
        switch (record.StateEnum) {
            case LDChessStateEnum::WAIT:
                cells = 1;
                break;
            case LDChessStateEnum::RUN:
                cells = Chessboard->ListIndex.size();
                break;
            case LDChessStateEnum::IN_STABLE:
            case LDChessStateEnum::END:
                cells = Chessboard->ReturnCurrentListEnd(record.ColorEnum).size();
                break;
        }
        if (record.Index < 0 || static_cast<std::size_t>(record.Index) >= cells) continue;
        LDChessManager* token = tokens[static_cast<std::size_t>(record.HouseIndex)];
        // The record's fields go onto the token only after the seat, house and index checks have
        // passed, so a rejected record changes nothing.
        LDMatchSnapshot::CopyTo(record, *token);
        Chessboard->PlaceChess(token, record.StateEnum, record.Index, record.CountWalk);
    }
}

void LDPopupChessboardManager::Show() {
    Anim->setBool(eng::Animator::kOpen, true);
    Chessboard->gameObject()->setActive(true);
}

void LDPopupChessboardManager::Close() {
    Anim->setBool(eng::Animator::kOpen, false);
    Chessboard->gameObject()->setActive(false);
}

}  // namespace TARN::LUDO
