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
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }
    Align align() const { return align_; }
    void setAlign(Align align) { align_ = align; }

private:
    std::string text_;
    int fontSize_ = 24;
    Align align_ = Align::Center;
};

}  // namespace eng
