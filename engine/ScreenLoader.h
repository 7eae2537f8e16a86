#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Vec2.h"

namespace eng {

class GameObject;
class Runtime;
struct ScreenData;
struct ScreenNode;

// Makes the object tree of a compiled screen: names, active flags, placement (anchors and
// pivots resolved into the centred local position and size), draw order and the UI
// components. Behaviours are the scene builder's to attach afterwards.
class ScreenLoader {
public:
    // The logical canvas the roots are laid out in (portrait, one unit a logical pixel).
    static constexpr Vec2 kCanvas{720, 1280};

    // The roots of the named screen from the runtime's asset store, in scene order. Nothing
    // is made, and the log says why, when the screen is missing or malformed.
    static std::vector<GameObject*> load(Runtime& runtime, std::string_view screen);
    // The same from parsed data, under `parent` (the canvas when null).
    static std::vector<GameObject*> instantiate(Runtime& runtime, const ScreenData& data,
                                                GameObject* parent = nullptr);
    // One object and its subtree.
    static GameObject* instantiate(Runtime& runtime, const ScreenNode& node, GameObject* parent);
};

}  // namespace eng
