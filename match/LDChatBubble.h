#pragma once

#include <string>

namespace eng {
class GameObject;
}

namespace TARN::LUDO {

class LDPlayerController;

// A chat bubble: made from a picker's template at the owner seat's chat position, it flies
// to the target seat's in 1.2 s and is gone 3.2 s after it appeared.
class LDChatBubble {
public:
    static constexpr double kFlySeconds = 1.2;
    static constexpr double kLifeSeconds = 3.2;

    // `content` is the emoji picture or the phrase; nothing without a template or a seat.
    static eng::GameObject* Fly(const eng::GameObject* bubbleTemplate, eng::GameObject* panel,
                                const LDPlayerController* owner, const LDPlayerController* target,
                                const std::string& content, bool emoji);
};

}  // namespace TARN::LUDO
