#pragma once

#include <set>
#include <string>
#include <vector>

namespace eng {
struct ScreenData;
}

namespace ludo_assets {

// What is wrong with a compiled screen before it ships: pictures that were not drawn,
// objects the game's behaviours look up by path that are not there.
class ScreenCheck {
public:
    static std::vector<std::string> problems(const eng::ScreenData& screen,
                                             const std::set<std::string>& pictures,
                                             const std::vector<std::string>& lookedUp);
};

}  // namespace ludo_assets
