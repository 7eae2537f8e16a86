#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/Affine.h"
#include "app/Letterbox.h"
#include "app/PictureCache.h"
#include "app/SettledPrefix.h"
#include "engine/Color.h"

struct SDL_Rect;
struct SDL_Vertex;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {
class Button;
class GameObject;
}  // namespace eng

namespace app {

class DrawList;
struct DrawItem;
class Effects;
class PictureCache;
class TextPainter;

// What the input adds to the picture: the button held down looks pressed, the focused
// button and the token the arrows selected get a ring.
struct Highlights {
    const eng::Button* pressed = nullptr;
    const eng::Button* focused = nullptr;
    const eng::GameObject* selected = nullptr;
};

// Draws a frame's draw list into an SDL renderer: pictures tinted, cut by their fill
// (from the left, from the bottom or clockwise from the top) and kept in proportion when
// asked; texts fitted into their rectangles; outlines; rotation and scale through the
// whole tree; particles on top; bars around the canvas.
class SceneRenderer {
public:
    enum class Fill { Horizontal, Vertical, Radial };

    SceneRenderer(SDL_Renderer* renderer, PictureCache& pictures, TextPainter& texts);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void draw(const DrawList& list, const Effects& effects, const Highlights& highlights,
              const Letterbox& letterbox);

    // The filled part of the unit square (x right, y up, 0..1) as a convex fan around its
    // first point; exposed for tests.
    static std::vector<eng::Vec2> fillPolygon(Fill fill, double amount);

    // Whether the leading items that stay unchanged are drawn once into a layer and copied
    // from it; on by default. Off, every item is drawn every frame (the reference picture).
    void setLayered(bool layered) { layered_ = layered; }
    // The layer's pixels were lost (the renderer reset its targets): drawn again next frame.
    void layerLost() { settled_.forget(); }

private:
    static float shadeOf(const DrawItem& item, const Highlights& highlights);
    void clearToBars();
    // Makes the layer texture the size of the output; false when the renderer has none.
    bool ensureLayer(int width, int height);
    // Clears the output and copies the layer onto it, drawing the layer again first when
    // its items changed; returns how many leading items it holds (0: none, bars only).
    std::size_t drawSettled(const DrawList& list, const SDL_Rect& canvas);
    void drawItem(const DrawItem& item, const SDL_Rect& canvas, float shade);
    // The half width and height an image is drawn at in its own units, kept in the
    // picture's proportion when asked.
    static eng::Vec2 halfSizeOf(const DrawItem& item, const PictureCache::Picture& picture);
    // The pixels that local half size covers on screen, across and up.
    std::pair<int, int> shownPixels(const DrawItem& item, eng::Vec2 halfSize) const;
    // Uploads at once the pictures of items[from...] not uploaded yet.
    void preload(const std::vector<DrawItem>& items, std::size_t from);
    void drawImage(const DrawItem& item, float shade);
    void drawText(const DrawItem& item, float shade);
    void drawRing(const DrawItem& item, eng::Color color);
    void drawEffects(const Effects& effects);
    // The whole texture on the local rectangle [x0, x1] x [y0, y1] as one copy, which the
    // software renderer draws exactly at any texture size; false when the map shears.
    bool drawWhole(SDL_Texture* texture, const Affine& frame, double x0, double y0, double x1,
                   double y1, eng::Color color);
    // A whole picture on the local rectangle of those half sizes, centred, as a plain copy
    // of a resampled one; false when it is turned other than by quarter turns.
    bool drawSized(const std::string& picture, const Affine& frame, double halfWidth,
                   double halfHeight, eng::Color color);
    // The unit-square polygon mapped onto the local rectangle [x0, x1] x [y0, y1].
    void drawPolygon(SDL_Texture* texture, const Affine& frame, const std::vector<eng::Vec2>& unit,
                     double x0, double y0, double x1, double y1, eng::Color color);

    SDL_Renderer* renderer_;
    PictureCache& pictures_;
    TextPainter& texts_;
    Letterbox letterbox_;
    // The software renderer resamples pictures slowly every frame; it gets resampled copies.
    bool software_ = false;
    bool layered_ = true;
    // How dark each item of this frame's list is drawn (a held button is darker).
    std::vector<float> shades_;
    std::vector<PictureCache::Wanted> wanted_;
    // Scratch geometry, kept between draws.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SettledPrefix settled_;
    SDL_Texture* layer_ = nullptr;
    int layerWidth_ = 0;
    int layerHeight_ = 0;
};

}  // namespace app
