#pragma once

#include <string>
#include <vector>

#include "core/LDEnums.h"
#include "engine/Behaviour.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace TARN::LUDO {

// One quadrant of the board: the seat's colour on its cells and the rank badge of a seat that
// has finished (a medal for the first three, the number after).
class LDTableController : public eng::Behaviour {
public:
    LDColorTableEnum ColorTable = LDColorTableEnum::RED;
    // The quadrant's own parts, which live and die with it.
    eng::Image* ImageIndex = nullptr;
    eng::Text* TxtIndex = nullptr;
    // Medal pictures of ranks 1 to 3.
    std::vector<std::string> ImageIndexs = {"medal/1", "medal/2", "medal/3"};

    void awake() override;

    // The quadrant's cells take its colour.
    void LoadUI();
    int getWinIndex() const { return winIndex_; }
    // The 0-based rank; below 0 shows nothing new.
    void setWinIndex(int k);

private:
    int winIndex_ = -1;
};

}  // namespace TARN::LUDO
