#pragma once

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Graphic.h"

namespace eng {

// A picture by name from the loaded picture sets, tinted by its colour. The fill amount
// (0..1) shows that share of it: timer rings and progress bars.
class Image : public Graphic {
public:
    // How a partial fill is cut: from the left, from the bottom, or clockwise from the top.
    enum class FillMethod { Horizontal, Vertical, Radial };

    const std::string& picture() const { return picture_; }
    void setPicture(std::string picture) { picture_ = std::move(picture); }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) { fillMethod_ = method; }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

private:
    std::string picture_;
    float fillAmount_ = 1;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    bool preserveAspect_ = false;
};

}  // namespace eng
