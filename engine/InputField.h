#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"

namespace eng {

// An editable line of UTF-8 text. The front end feeds typed text and the end of editing;
// code sets the text directly. The limit counts characters, not bytes (0 = none).
class InputField : public Behaviour {
public:
    using Listener = std::function<void(const std::string&)>;

    const std::string& text() const { return text_; }
    // Cut to the limit; tells the change listeners when the text changed.
    void setText(std::string_view text);
    std::size_t characterLimit() const { return characterLimit_; }
    void setCharacterLimit(std::size_t limit);
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }

    // Typing and deleting, ignored when not interactable or not active.
    void type(std::string_view typed);
    void backspace();
    // The player is done (focus left, enter pressed): the end-edit listeners hear the text.
    void endEdit();

    void addValueChangedListener(Listener listener) { changed_.push_back(std::move(listener)); }
    void addEndEditListener(Listener listener) { ended_.push_back(std::move(listener)); }
    void removeAllListeners() {
        changed_.clear();
        ended_.clear();
    }

private:
    bool accepting() const { return interactable_ && isActiveAndEnabled(); }
    void notify(const std::vector<Listener>& listeners);

    std::string text_;
    std::size_t characterLimit_ = 0;
    bool interactable_ = true;
    std::vector<Listener> changed_;
    std::vector<Listener> ended_;
};

}  // namespace eng
