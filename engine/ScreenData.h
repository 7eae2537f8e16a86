#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Vec2.h"

namespace eng {

// One object of a compiled screen as its file states it (docs/assets.md). The rectangle
// is still in anchor and pivot form; ScreenLoader resolves it against the parent.
struct ScreenNode {
    struct Rect {
        Vec2 anchorMin{0.5, 0.5};
        Vec2 anchorMax{0.5, 0.5};
        Vec2 pivot{0.5, 0.5};
        Vec2 position;
        Vec2 size;
    };
    struct ImagePart {
        std::string picture;
        Color color = Color::white();
        float fill = 1;
        Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
        bool preserveAspect = false;
        bool raycastTarget = true;
    };
    struct TextPart {
        std::string text;
        std::string key;
        int fontSize = 24;
        Text::Align align = Text::Align::Center;
        Color color = Color::white();
    };
    struct OutlinePart {
        Color color = Color::black().withAlpha(0.5f);
        Vec2 distance{1, -1};
    };
    struct ButtonPart {
        bool interactable = true;
    };
    struct ScrollPart {
        std::string content;  // path below this object
        bool horizontal = false;
        bool vertical = true;
    };
    struct InputPart {
        std::string text;
        int characterLimit = 0;
        bool interactable = true;
    };
    struct AnimatorPart {
        std::map<std::string, bool> bools;
        std::map<std::string, int> integers;
    };

    std::string name;
    bool active = true;
    Rect rect;
    double rotation = 0;
    Vec2 scale{1, 1};
    std::optional<int> drawOrder;
    std::optional<ImagePart> image;
    std::optional<TextPart> text;
    std::optional<OutlinePart> outline;
    std::optional<ButtonPart> button;
    std::optional<ScrollPart> scroll;
    std::optional<InputPart> input;
    std::optional<AnimatorPart> animator;
    std::vector<ScreenNode> children;
};

// A whole compiled screen: its name and its roots in scene order.
struct ScreenData {
    static constexpr int kFormat = 1;

    std::string name;
    std::vector<ScreenNode> roots;

    // Null with `error` set (naming the object path and the member) when the text is not a
    // compiled screen.
    static std::optional<ScreenData> parse(std::string_view text, std::string& error);
};

}  // namespace eng
