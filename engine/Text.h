#pragma once

#include <string>
#include <utility>

#include "engine/Graphic.h"

namespace eng {

// A line or block of UTF-8 text in the object's rectangle.
class Text : public Graphic {
public:
    enum class Align { Left, Center, Right };

    Text() { setRaycastTarget(false); }

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    // The localization key the screen gave this text; the text itself is the fallback
    // shown until the game puts the localized one in.
    const std::string& key() const { return key_; }
    void setKey(std::string key) { key_ = std::move(key); }
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }
    Align align() const { return align_; }
    void setAlign(Align align) { align_ = align; }

private:
    std::string text_;
    std::string key_;
    int fontSize_ = 24;
    Align align_ = Align::Center;
};

}  // namespace eng
