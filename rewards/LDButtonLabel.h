#pragma once

#include <string>

namespace eng {
class Button;
}

namespace TARN::LUDO {

// Reward buttons carry their label as a text on their first child.
struct LDButtonLabel {
    static void Set(eng::Button* button, std::string label);
};

}  // namespace TARN::LUDO
