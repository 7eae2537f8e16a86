/*
 * Edits a line of UTF-8 text by whole characters: typing, deleting and a new limit all end in
 * setText, which cuts the text, stores it and tells the listeners only when it differs.
 */
#include "engine/InputField.h"

namespace eng {

namespace {

bool isContinuation(char c) {
    // Bytes of the form 10xxxxxx continue a character. In "é" (C3 A9), A9 & C0 is 80, while C3 &
    // C0 is C0.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte length of the first `limit` characters of UTF-8 text.
std::size_t prefixBytes(std::string_view text, std::size_t limit) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isContinuation(text[i])) continue;
        // With limit 2, "aéb" gives 3, the byte where the third character starts.
        if (characters == limit) return i;
        ++characters;
    }
    return text.size();
}

}  // namespace

void InputField::setText(std::string_view text) {
    std::string next(characterLimit_ ? text.substr(0, prefixBytes(text, characterLimit_)) : text);
    if (next == text_) return;
    text_ = std::move(next);
    notify(changed_);
}

void InputField::setCharacterLimit(std::size_t limit) {
    characterLimit_ = limit;
    setText(std::string(text_));
}

void InputField::type(std::string_view typed) {
    if (!accepting()) return;
    setText(text_ + std::string(typed));
}

void InputField::backspace() {
    if (!accepting() || text_.empty()) return;
    std::size_t end = text_.size() - 1;
    while (end > 0 && isContinuation(text_[end])) --end;
    setText(std::string_view(text_).substr(0, end));
}

void InputField::endEdit() {
    if (!isActiveAndEnabled()) return;
    notify(ended_);
}

void InputField::notify(const std::vector<Listener>& listeners) {
    // Copies let a listener change the text or the listener lists during the round.
    const std::vector<Listener> copy = listeners;
    const std::string text = text_;
    for (const Listener& listener : copy) listener(text);
}

}  // namespace eng
