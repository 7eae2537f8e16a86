#pragma once

namespace app {

// The keys the front end acts on, apart from typed text.
enum class Key { Escape, Enter, Space, Tab, Backspace, Left, Right, Up, Down, Digit };

struct KeyPress {
    Key key = Key::Enter;
    // 0..9 for Key::Digit.
    int digit = 0;
    bool shift = false;
};

}  // namespace app
