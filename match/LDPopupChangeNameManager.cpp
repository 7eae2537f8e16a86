/*
 * Edits the stored player name through an input field. Each change of the text runs CheckInput,
 * which switches the confirm button; Confirm tests the name again, stores it and closes. Close
 * then refreshes the views from the stored name.
 */
#include "match/LDPopupChangeNameManager.h"

#include "data/LDDataManager.h"
#include "engine/Button.h"
#include "engine/InputField.h"
#include "engine/Text.h"
#include "match/LDInfoUserController.h"

namespace TARN::LUDO {

namespace {

std::size_t characters(const std::string& text) {
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. An accented letter stored
    // as C3 A9 therefore counts once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

bool LDPopupChangeNameManager::IsValidName(const std::string& input) {
    // The length test must come first: it stops an empty name before front() and back(), which
    // need at least one character.
    return characters(input) >= kMinimumLength && input.front() != ' ' && input.back() != ' ';
}

void LDPopupChangeNameManager::awake() {
    LDAnimatedPopup::awake();
    if (Input == nullptr) return;
    Input->setCharacterLimit(kMaximumLength);
    Input->addValueChangedListener([this](const std::string& text) { CheckInput(text); });
}

void LDPopupChangeNameManager::Show() {
    LDAnimatedPopup::Show();
    if (Input == nullptr) return;
    Input->setText(LDDataManager::getPlayerName());
    // Checks explicitly, so the button is right even if setting the text does not notify the
    // listener.
    CheckInput(Input->text());
}

void LDPopupChangeNameManager::CheckInput(const std::string& input) {
    if (BtnConfirm != nullptr) BtnConfirm->setInteractable(IsValidName(input));
}

void LDPopupChangeNameManager::Confirm() {
    // The button is greyed for a refused name; a press that reaches here anyway must not
    // store it.
    if (Input == nullptr || !IsValidName(Input->text())) return;
    LDDataManager::setPlayerName(Input->text());
    Close();
}

void LDPopupChangeNameManager::Close() {
    LDAnimatedPopup::Close();
    if (NameImg != nullptr) NameImg->setText(LDDataManager::getPlayerName());
    if (InfoUserController != nullptr) InfoUserController->Load();
}

}  // namespace TARN::LUDO
