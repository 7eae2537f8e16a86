#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Affine.h"
#include "app/DrawList.h"
#include "engine/Color.h"

namespace app {

// Everything about a draw item that reaches the pixels: two equal looks draw the same.
struct ItemLook {
    const eng::GameObject* object = nullptr;
    Affine frame;
    eng::Vec2 size;
    float alpha = 1;
    float shade = 1;
    std::optional<ClipRect> clip;
    bool image = false;
    std::string picture;
    eng::Color imageColor;
    float fillAmount = 1;
    int fillMethod = 0;
    bool preserveAspect = false;
    bool text = false;
    std::string words;
    eng::Color textColor;
    int fontSize = 0;
    int align = 0;
    bool outline = false;
    eng::Color outlineColor;
    eng::Vec2 outlineDistance;

    // Fills this look from the item in place, keeping the strings' storage.
    void assign(const DrawItem& item, float shade);
    bool operator==(const ItemLook& other) const;
};

// Follows the looks of the draw list from frame to frame and keeps the longest run of
// leading items that has not changed for a while: what a cached layer can hold. A layer
// holds the first `held` items of the frame it was drawn in; it stays right while those
// items look the same, and is worth redrawing when more items have settled behind it.
class SettledPrefix {
public:
    // Frames an item must stay unchanged, with all before it, to be worth caching.
    static constexpr std::uint64_t kSettleFrames = 30;

    struct Plan {
        // Leading items to take from the layer (0: none, draw everything).
        std::size_t cached = 0;
        // Whether the layer must be drawn again, with the first `cached` items, first.
        bool redraw = false;
    };

    // Notes this frame's looks (the caller fills `looks()` first, one per item).
    Plan next();
    // The looks of this frame, to be filled before next().
    std::vector<ItemLook>& looks() { return current_; }
    // The layer was lost or its target changed size: nothing is held any more.
    void forget() { held_.clear(); }

private:
    std::vector<ItemLook> current_;
    std::vector<ItemLook> previous_;
    // The frame since which items [0, i] have all looked as they do now.
    std::vector<std::uint64_t> since_;
    // The looks drawn into the layer.
    std::vector<ItemLook> held_;
    std::uint64_t frame_ = 0;
};

}  // namespace app
