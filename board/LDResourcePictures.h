#pragma once

#include <initializer_list>
#include <string>

namespace eng {
class GameObject;
}

namespace TARN::LUDO {

// Pictures of the screen's "Resources" object: group n is its child n, picture k of a group
// is the group's child k, and nested groups nest the same way.
class LDResourcePictures {
public:
    // The root object named "Resources" of the running scenes, or nullptr.
    static eng::GameObject* Find();
    // The picture name at that path; `fallback` when the resources lack it.
    static std::string Picture(const eng::GameObject* resource, std::initializer_list<int> path,
                               std::string fallback);
    // A token of the rule set (0..2; 3 is the finished token) and artwork colour: set 3.
    static std::string Token(const eng::GameObject* resource, int rule, int colour);
};

}  // namespace TARN::LUDO
