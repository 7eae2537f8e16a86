/*
 * Fills one history row from a stored match and opens that match's board on a tap. awake makes
 * sure that every part exists, so it must run before Load, which uses the parts without checking
 * them. The row keeps only the entry's index and reads the entry again when tapped.
 */
#include "shell/LDHistoryController.h"

#include <charconv>

#include "board/LDResourcePictures.h"
#include "data/LDDataManager.h"
#include "data/LDGameHistoryData.h"
#include "data/LDMoneyFormats.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "shell/LDPopupChessboardManager.h"

namespace TARN::LUDO {

namespace {

// std::from_chars does not accept a leading plus, so it is skipped: "+500" gives 500 and "-200"
// gives -200. Empty, unreadable or overflowing text leaves 0.
std::int64_t parseAmount(const std::string& text) {
    std::int64_t value = 0;
    const char* begin = text.data() + (!text.empty() && text.front() == '+' ? 1 : 0);
    std::from_chars(begin, text.data() + text.size(), value);
    return value;
}

}  // namespace

void LDHistoryController::awake() {
    eng::Runtime& rt = runtime();
    // A row drawn by the screen brings its parts; a bare one gets them made.
    auto part = [&](const char* name) {
        // Looks for a child of that name first, so a drawn part is reused and not doubled.
        eng::GameObject* child = gameObject()->findChild(name);
        return child != nullptr ? child : rt.createObject(name, gameObject());
    };
    auto text = [&](eng::Text*& field, const char* name) {
        if (field != nullptr) return;
        eng::GameObject* child = part(name);
        field = child->get<eng::Text>();
        if (field == nullptr) field = child->add<eng::Text>();
    };
    text(TxtTimeEnd, "TxtTimeEnd");
    text(TxtBettery, "TxtBettery");
    text(TxtChipInGame, "TxtChipInGame");
    text(TxtResult, "TxtResult");
    if (ImgChess == nullptr) {
        eng::GameObject* chess = part("ImgChess");
        ImgChess = chess->get<eng::Image>();
        if (ImgChess == nullptr) ImgChess = chess->add<eng::Image>();
    }
    if (BG == nullptr) BG = gameObject()->get<eng::Image>();
    // Without a drawn background the row gets a default size, since Height is taken from it.
    if (BG == nullptr) {
        BG = gameObject()->add<eng::Image>();
        transform().setSize({900, 150});
    }
    Height = BG->transform().size().y;
    // A row is a copy of an inactive template, so each copy wires its own press here.
    if (gameObject()->get<eng::Button>() == nullptr) gameObject()->add<eng::Button>();
    gameObject()->get<eng::Button>()->addListener([this] { Click(); });
}

void LDHistoryController::Load(const LDGameHistoryData& entry) {
    Height = BG->transform().size().y;
    TxtBettery->setText(LDMoneyFormats::MoneyFormat(parseAmount(entry.Bettery)));
    TxtTimeEnd->setText(entry.TimeEnd);
    const std::string chip = entry.getChipInGame();
    // An empty amount stays blank, so it is not mistaken for a result of 0.
    if (chip.empty()) {
        TxtChipInGame->setText({});
    } else {
        const std::int64_t won = parseAmount(chip);
        TxtChipInGame->setText((won > 0 ? "+" : "") + LDMoneyFormats::MoneyFormat(won));
    }
    // The result is stored as text, and only the exact word "True" counts as a win.
    TxtResult->setText(entry.IsUserWin == "True" ? "Win" : "\b\b\bLose");
    // The token has the colour of that match but the style set now.
    const int style = static_cast<int>(LDDataManager::getStyle());
    const int colour = static_cast<int>(entry.getColorEnum());
    ImgChess->setPicture(LDResourcePictures::Token(LDResourcePictures::Find(), style, colour));
}

// index must match the stored position; if no entry is found there, nothing opens.
void LDHistoryController::Click() {
    if (PopupChessboard == nullptr) return;
    const auto entry = LDDataManager::LoadHistoryIndex(index);
    if (!entry) return;
    PopupChessboard->Load(*entry);
    PopupChessboard->Show();
}

}  // namespace TARN::LUDO
