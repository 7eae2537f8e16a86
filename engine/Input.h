#pragma once

#include <array>
#include <cstddef>

namespace eng {

// Keys as the game reads them; the front end feeds presses, the game asks per frame.
class Input {
public:
    // Back is the phone's back key, Escape on the desktop.
    enum class Key { Back, Enter, Space, Backspace, Count };

    // Front end: a key went down or up. A press shows as keyDown for the next frame
    // (or the current one, if made during it) and is cleared at that frame's end.
    void press(Key key) {
        state(key).held = true;
        state(key).down = true;
    }
    void release(Key key) { state(key).held = false; }

    bool keyDown(Key key) const { return state(key).down; }
    bool key(Key key) const { return state(key).held; }

private:
    friend class Runtime;
    struct KeyState {
        bool held = false;
        bool down = false;
    };
    KeyState& state(Key key) { return keys_[static_cast<std::size_t>(key)]; }
    const KeyState& state(Key key) const { return keys_[static_cast<std::size_t>(key)]; }
    void endFrame() {
        for (KeyState& k : keys_) k.down = false;
    }

    std::array<KeyState, static_cast<std::size_t>(Key::Count)> keys_{};
};

}  // namespace eng
