#pragma once

#include <vector>

namespace eng {

class GameObject;
class Runtime;

// The active objects in the order the front end draws them (later ones on top):
// depth first, parents before children, roots in scene order, siblings in sibling order
// except where a draw order puts them elsewhere (see GameObject::drawOrder).
std::vector<const GameObject*> drawList(const Runtime& runtime);

}  // namespace eng
