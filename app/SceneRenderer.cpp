/*
 * Draws a list of items, then the highlight rings and the particles, mapping canvas units to
 * pixels through letterbox_. draw sets letterbox_ and shades_ before anything else, because the
 * drawing methods rely on them, and goes through the items in list order, so later ones cover
 * earlier ones. When layered, a leading run of items comes from a cached texture instead. Shapes
 * end in drawPolygon, which copies whole unsheared rectangles through drawWhole and sends the rest
 * as triangles; the software renderer first tries drawSized for fully filled pictures.
 */
#include "app/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/DrawList.h"
#include "app/Effects.h"
#include "app/PictureCache.h"
#include "app/TextPainter.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Outline.h"
#include "engine/Text.h"

namespace app {

namespace {

constexpr eng::Color kBars{0.06f, 0.07f, 0.09f, 1};
constexpr eng::Color kRing{1.0f, 0.84f, 0.2f, 1};
// How much darker a held button looks.
constexpr float kPressedShade = 0.75f;

SDL_Color bytes(eng::Color c) {
    // Clamped before scaling, since a float outside the range of Uint8 has no defined conversion.
    // The added half rounds to nearest: 0.5 becomes 128.
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

eng::Color shaded(eng::Color c, float shade, float alpha) {
    return {c.r * shade, c.g * shade, c.b * shade, c.a * alpha};
}

// The whole unit square, as drawn for pictures without a fill and for texts.
const std::vector<eng::Vec2>& square() {
    // Built once and shared. drawPolygon compares its points with these to recognise a whole
    // rectangle, so a caller wanting the quick copy must pass the same four corners in the same
    // order.
    static const std::vector<eng::Vec2> whole =
        SceneRenderer::fillPolygon(SceneRenderer::Fill::Horizontal, 1);
    return whole;
}

SceneRenderer::Fill fillOf(const eng::Image& image) {
    switch (image.fillMethod()) {
        case eng::Image::FillMethod::Vertical:
            return SceneRenderer::Fill::Vertical;
        case eng::Image::FillMethod::Radial:
            return SceneRenderer::Fill::Radial;
        default:
            return SceneRenderer::Fill::Horizontal;
    }
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, PictureCache& pictures, TextPainter& texts)
    : renderer_(renderer), pictures_(pictures), texts_(texts) {
    SDL_RendererInfo info{};
    software_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The points lie in a unit square with y up, so a horizontal fill grows from the left and a
// vertical one from the bottom. An amount of 0.25 gives a strip a quarter wide or a quarter high.
std::vector<eng::Vec2> SceneRenderer::fillPolygon(Fill fill, double amount) {
    amount = std::clamp(amount, 0.0, 1.0);
    switch (fill) {
        case Fill::Horizontal:
            return {{0, 0}, {amount, 0}, {amount, 1}, {0, 1}};
        case Fill::Vertical:
            return {{0, 0}, {1, 0}, {1, amount}, {0, amount}};
        case Fill::Radial:
            break;
    }
    // Clockwise from twelve o'clock: the centre, then the square's edge swept by the ray.
    std::vector<eng::Vec2> fan{{0.5, 0.5}};
    constexpr int kSteps = 64;  // every 5.625 degrees, so the corners are hit exactly
    const double sweep = amount * 2 * std::numbers::pi;
    // Stretches the direction until its longer component is 0.5, which puts the point on the
    // square's border rather than on a circle. At 45 degrees both components are 0.707, k is 0.707
    // and the point is the corner (1, 1).
    auto edge = [](double angle) {
        const double dx = std::sin(angle), dy = std::cos(angle);
        const double k = 0.5 / std::max(std::abs(dx), std::abs(dy));
        return eng::Vec2{0.5 + dx * k, 0.5 + dy * k};
    };
    for (int i = 0; i <= kSteps; ++i) {
        const double angle = 2 * std::numbers::pi * i / kSteps;
        // Steps stop short of the sweep and its exact end is added after the loop, so the fill
        // grows smoothly between steps. For 0.25 that is the centre, 16 steps and the end at (1,
        // 0.5). For 0 only the centre is left, which drawPolygon ignores.
        if (angle >= sweep) break;
        fan.push_back(edge(angle));
    }
    if (amount > 0) fan.push_back(edge(sweep));
    return fan;
}

SceneRenderer::~SceneRenderer() {
    if (layer_ != nullptr) SDL_DestroyTexture(layer_);
}

float SceneRenderer::shadeOf(const DrawItem& item, const Highlights& highlights) {
    // Without this check, items that have no button would match a null `pressed` and all be
    // darkened.
    if (highlights.pressed == nullptr) return 1;
    const auto* button = item.object->get<eng::Button>();
    return button == highlights.pressed ? kPressedShade : 1;
}

void SceneRenderer::clearToBars() {
    const SDL_Color bars = bytes(kBars);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, bars.r, bars.g, bars.b, 255);
    SDL_RenderClear(renderer_);
}

// Keeps a layer of the same size with its contents. A newly made one holds nothing usable until it
// has been drawn to, and on failure layer_ stays null, so the next call tries again.
bool SceneRenderer::ensureLayer(int width, int height) {
    if (layer_ != nullptr && layerWidth_ == width && layerHeight_ == height) return true;
    if (layer_ != nullptr) SDL_DestroyTexture(layer_);
    layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width,
                               height);
    layerWidth_ = width;
    layerHeight_ = height;
    if (layer_ == nullptr) return false;
    // The layer is opaque, bars included: copied over whatever was there.
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    return true;
}

// Puts the settled leading items on the screen and returns how many there were; the caller draws
// the rest from that index. A result of 0 means only the bars were painted and every item is still
// to be drawn.
std::size_t SceneRenderer::drawSettled(const DrawList& list, const SDL_Rect& canvas) {
    const std::vector<DrawItem>& items = list.items();
    std::vector<ItemLook>& looks = settled_.looks();
    looks.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) looks[i].assign(items[i], shades_[i]);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    if (width != layerWidth_ || height != layerHeight_) settled_.forget();
    const SettledPrefix::Plan plan = settled_.next();
    if (plan.cached == 0 || !ensureLayer(width, height)) {
        settled_.forget();
        clearToBars();
        return 0;
    }
    if (plan.redraw) {
        // Starts at 0 because the cached items are about to be drawn into the layer; the preload
        // in draw covers only those after them.
        if (!software_) preload(items, 0);
        SDL_SetRenderTarget(renderer_, layer_);
        clearToBars();
        for (std::size_t i = 0; i < plan.cached; ++i) drawItem(items[i], canvas, shades_[i]);
        // Back to the renderer's own target, or the copy below and all later items would go into
        // the layer.
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    // The clip is lifted because the copy must also cover the bars outside the canvas, which were
    // not cleared separately on this path.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
    return plan.cached;
}

void SceneRenderer::drawItem(const DrawItem& item, const SDL_Rect& canvas, float shade) {
    SDL_Rect clip = canvas;
    if (item.clip) {
        const eng::Vec2 a = letterbox_.toPixel({item.clip->left, item.clip->top});
        const eng::Vec2 b = letterbox_.toPixel({item.clip->right, item.clip->bottom});
        const SDL_Rect own{static_cast<int>(a.x), static_cast<int>(a.y),
                           static_cast<int>(std::ceil(b.x - a.x)),
                           static_cast<int>(std::ceil(b.y - a.y))};
        SDL_IntersectRect(&canvas, &own, &clip);
    }
    SDL_RenderSetClipRect(renderer_, &clip);
    // The image goes first, so an item with both shows its text on top.
    if (item.image != nullptr) drawImage(item, shade);
    if (item.text != nullptr) drawText(item, shade);
}

void SceneRenderer::draw(const DrawList& list, const Effects& effects, const Highlights& highlights,
                         const Letterbox& letterbox) {
    letterbox_ = letterbox;
    // The canvas has its origin in the middle and y up, so its top left corner has a negative x
    // and a positive y.
    const eng::Vec2 topLeft =
        letterbox.toPixel({-Letterbox::kCanvasWidth / 2, Letterbox::kCanvasHeight / 2});
    const SDL_Rect canvas{
        static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)),
        static_cast<int>(std::lround(Letterbox::kCanvasWidth * letterbox.pixelsPerUnit)),
        static_cast<int>(std::lround(Letterbox::kCanvasHeight * letterbox.pixelsPerUnit))};
    const std::vector<DrawItem>& items = list.items();
    shades_.resize(items.size());
    // Worked out before any drawing, since drawSettled compares looks by these shades: pressing a
    // button changes the look of its item.
    for (std::size_t i = 0; i < items.size(); ++i) shades_[i] = shadeOf(items[i], highlights);
    std::size_t first = 0;
    if (layered_) {
        first = drawSettled(list, canvas);
    } else {
        clearToBars();
    }
    // The software renderer draws from resampled copies, made as they are first drawn.
    if (!software_) preload(items, first);
    for (std::size_t i = first; i < items.size(); ++i) drawItem(items[i], canvas, shades_[i]);
    // Rings and particles are held to the whole canvas rather than to the last item's clip. They
    // are drawn straight to the screen over all items and never into the layer.
    SDL_RenderSetClipRect(renderer_, &canvas);
    if (highlights.focused != nullptr || highlights.selected != nullptr) {
        for (const DrawItem& item : items) {
            const auto* button = item.object->get<eng::Button>();
            // The null check keeps items without a button from matching when nothing is focused
            // but something is selected.
            if ((button != nullptr && button == highlights.focused) ||
                item.object == highlights.selected)
                drawRing(item, kRing);
        }
    }
    drawEffects(effects);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Maps each unit point into the rectangle from (x0, y0) to (x1, y1), then through the frame to
// pixels. The same unit point gives the texture position, so a partial fill shows just its part of
// the picture, not a squeezed whole. The texture's vertical coordinate is flipped because its rows
// run downwards while the canvas has y up.
void SceneRenderer::drawPolygon(SDL_Texture* texture, const Affine& frame,
                                const std::vector<eng::Vec2>& unit, double x0, double y0, double x1,
                                double y1, eng::Color color) {
    if (unit.size() < 3 || color.a <= 0) return;
    if (texture != nullptr && unit == square() && drawWhole(texture, frame, x0, y0, x1, y1, color))
        return;
    std::vector<SDL_Vertex>& vertices = vertices_;
    vertices.clear();
    const SDL_Color c = bytes(color);
    for (const eng::Vec2& u : unit) {
        const eng::Vec2 local{x0 + (x1 - x0) * u.x, y0 + (y1 - y0) * u.y};
        const eng::Vec2 pixel = letterbox_.toPixel(frame.apply(local));
        vertices.push_back({{static_cast<float>(pixel.x), static_cast<float>(pixel.y)},
                            c,
                            {static_cast<float>(u.x), static_cast<float>(1 - u.y)}});
    }
    std::vector<int>& indices = indices_;
    indices.clear();
    // A fan of triangles from point 0: five points give 0-1-2, 0-2-3 and 0-3-4. Each point must
    // therefore be visible in a straight line from the first, which is why radial fills and stars
    // start with their centre.
    for (std::size_t i = 1; i + 1 < unit.size(); ++i) {
        indices.push_back(0);
        indices.push_back(static_cast<int>(i));
        indices.push_back(static_cast<int>(i + 1));
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

bool SceneRenderer::drawWhole(SDL_Texture* texture, const Affine& frame, double x0, double y0,
                              double x1, double y1, eng::Color color) {
    // Only a map without shear is a turned rectangle.
    const eng::Vec2 axes = frame.axisScale();
    // The tolerance grows with both axis lengths, so small and large pictures are judged alike.
    // Returning false means nothing was drawn and drawPolygon goes on with triangles.
    if (axes.x <= 0 || axes.y <= 0 ||
        std::abs(frame.a * frame.c + frame.b * frame.d) > 1e-6 * axes.x * axes.y)
        return false;
    const bool mirrored = frame.a * frame.d - frame.b * frame.c < 0;
    const double ppu = letterbox_.pixelsPerUnit;
    const double w = (x1 - x0) * axes.x * ppu, h = (y1 - y0) * axes.y * ppu;
    // SDL turns a copy around the middle of its target when given no pivot, so the upright
    // rectangle is laid around the mapped centre.
    const eng::Vec2 centre = letterbox_.toPixel(frame.apply({(x0 + x1) / 2, (y0 + y1) / 2}));
    const SDL_FRect target{static_cast<float>(centre.x - w / 2),
                           static_cast<float>(centre.y - h / 2), static_cast<float>(w),
                           static_cast<float>(h)};
    const SDL_Color c = bytes(color);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    // The canvas turns anticlockwise with y up, the screen clockwise with y down; a
    // mirrored map is a turn of a picture flipped upside down.
    const double angle = -frame.angle();
    SDL_RenderCopyExF(renderer_, texture, nullptr, &target, angle, nullptr,
                      mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    // The texture is shared by other draws, so the tint is taken off again to keep it from leaking
    // into them.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

// With the aspect preserved, the picture is fitted inside the item and only one side shrinks. In a
// 200 x 100 item a square picture gets half sizes 50 x 50, and one four times as wide as high gets
// 100 x 25.
eng::Vec2 SceneRenderer::halfSizeOf(const DrawItem& item, const PictureCache::Picture& picture) {
    double w = item.size.x / 2, h = item.size.y / 2;
    if (item.image->preserveAspect() && picture.height > 0 && h > 0) {
        const double ratio = static_cast<double>(picture.width) / picture.height;
        if (w / h > ratio)
            w = h * ratio;
        else
            h = w / ratio;
    }
    return {w, h};
}

// Rounded up so that a fraction of a pixel is not lost. preload and drawImage both get their sizes
// here, so the resolution loaded ahead is the one later asked for.
std::pair<int, int> SceneRenderer::shownPixels(const DrawItem& item, eng::Vec2 halfSize) const {
    const eng::Vec2 axes = item.frame.axisScale();
    const double ppu = letterbox_.pixelsPerUnit;
    return {static_cast<int>(std::ceil(2 * halfSize.x * axes.x * ppu)),
            static_cast<int>(std::ceil(2 * halfSize.y * axes.y * ppu))};
}

void SceneRenderer::preload(const std::vector<DrawItem>& items, std::size_t from) {
    wanted_.clear();
    for (std::size_t i = from; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (item.image == nullptr || item.image->picture().empty()) continue;
        const PictureCache::Picture* picture = pictures_.get(item.image->picture());
        // A picture with a texture is left out even if it is now shown larger; textureOf deals
        // with that when it is drawn.
        if (picture == nullptr || picture->texture != nullptr) continue;
        const auto [width, height] = shownPixels(item, halfSizeOf(item, *picture));
        // Only the address of the name is kept, so the entries hold just for the call below; the
        // next preload clears them.
        wanted_.push_back({&item.image->picture(), width, height});
    }
    pictures_.preload(wanted_);
}

void SceneRenderer::drawImage(const DrawItem& item, float shade) {
    const eng::Image& image = *item.image;
    // An image without a picture draws nothing, as the screen format says.
    if (image.picture().empty()) return;
    const PictureCache::Picture* picture = pictures_.get(image.picture());
    if (picture == nullptr) return;
    const eng::Vec2 half = halfSizeOf(item, *picture);
    const double w = half.x, h = half.y;
    std::vector<eng::Vec2> partial;
    // `partial` is declared outside so that it outlives the reference taken to it below.
    if (image.fillAmount() < 1) partial = fillPolygon(fillOf(image), image.fillAmount());
    const std::vector<eng::Vec2>& unit = image.fillAmount() < 1 ? partial : square();
    const auto [shownWidth, shownHeight] = shownPixels(item, half);
    // The outline is the white silhouette drawn four times, shifted along the diagonals, before
    // the picture covers its middle. The shift is applied inside the frame, so it turns and scales
    // with the item. Its alpha follows the image and the item, so it fades along with them.
    if (const eng::Outline* outline = item.outline) {
        SDL_Texture* mask = pictures_.maskOf(image.picture(), shownWidth, shownHeight);
        const eng::Vec2 d = outline->effectDistance();
        const eng::Color oc = outline->effectColor();
        for (eng::Vec2 offset : {eng::Vec2{d.x, d.y}, eng::Vec2{-d.x, d.y}, eng::Vec2{d.x, -d.y},
                                 eng::Vec2{-d.x, -d.y}}) {
            drawPolygon(mask, item.frame * Affine::translate(offset.x, offset.y), unit, -w, -h, w,
                        h, oc.withAlpha(oc.a * image.color().a * item.alpha));
        }
    }
    const eng::Color color = shaded(image.color(), shade, item.alpha);
    // When drawSized declines, such as for a picture turned by 30 degrees, the general path below
    // still draws it.
    if (software_ && image.fillAmount() >= 1 && drawSized(image.picture(), item.frame, w, h, color))
        return;
    drawPolygon(pictures_.textureOf(image.picture(), shownWidth, shownHeight), item.frame, unit, -w,
                -h, w, h, color);
}

bool SceneRenderer::drawSized(const std::string& picture, const Affine& frame, double halfWidth,
                              double halfHeight, eng::Color color) {
    // Nothing visible counts as drawn, so the caller does not try the slower path.
    if (color.a <= 0) return true;
    const eng::Vec2 axes = frame.axisScale();
    if (axes.x <= 0 || axes.y <= 0 ||
        std::abs(frame.a * frame.c + frame.b * frame.d) > 1e-6 * axes.x * axes.y)
        return false;
    // Only a picture turned by whole quarter turns is a copy of a resampled one.
    const double angle = -frame.angle();
    const double quarters = angle / 90;
    const long turns = std::lround(quarters);
    // The allowance is a ten-thousandth of a quarter turn, about 0.009 degrees, enough for
    // rounding in the angle.
    if (std::abs(quarters - static_cast<double>(turns)) > 1e-4) return false;
    const double ppu = letterbox_.pixelsPerUnit;
    const int width = static_cast<int>(std::lround(2 * halfWidth * axes.x * ppu));
    const int height = static_cast<int>(std::lround(2 * halfHeight * axes.y * ppu));
    const bool mirrored = frame.a * frame.d - frame.b * frame.c < 0;
    // An odd quarter turn swaps the sides on screen: a 120 x 40 picture covers 40 x 120 pixels.
    const bool sideways = turns % 2 != 0;
    const double w = sideways ? height : width, h = sideways ? width : height;
    // The picture reaches equally far each way from its local origin, so the origin's place is its
    // centre.
    const eng::Vec2 centre = letterbox_.toPixel({frame.tx, frame.ty});
    // Whole pixel positions keep the copy one to one; a fractional corner would call for
    // resampling.
    const SDL_FRect target{static_cast<float>(std::round(centre.x - w / 2)),
                           static_cast<float>(std::round(centre.y - h / 2)), static_cast<float>(w),
                           static_cast<float>(h)};
    const SDL_Color c = bytes(color);
    // A picture of one colour is a filled rectangle, which blends many times faster.
    auto fillPlain = [&](std::uint32_t argb) {
        // Multiplies two channels on the 0 to 255 scale: 200 tinted by 128 gives 100, and a tint
        // of 255 changes nothing.
        auto channel = [](std::uint32_t v, int shift, Uint8 mod) {
            return static_cast<Uint8>(((v >> shift) & 0xFF) * mod / 255);
        };
        SDL_SetRenderDrawColor(renderer_, channel(argb, 16, c.r), channel(argb, 8, c.g),
                               channel(argb, 0, c.b), channel(argb, 24, c.a));
        SDL_RenderFillRectF(renderer_, &target);
        return true;
    };
    if (const std::uint32_t* plain = pictures_.plainColour(picture)) return fillPlain(*plain);
    SDL_Texture* texture =
        pictures_.sized(picture, width, height, static_cast<int>(turns % 4), mirrored);
    if (texture == nullptr) {
        // Asked a second time because the call to `sized` may be what found the picture to be of
        // one colour. If it is not, false sends the caller to the general path.
        const std::uint32_t* plain = pictures_.plainColour(picture);
        return plain != nullptr && fillPlain(*plain);
    }
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const SDL_Rect* core = pictures_.opaqueCore(texture);
    // Below full alpha even the opaque pixels must mix with what lies beneath, so the whole
    // texture is blended.
    if (core == nullptr || c.a != 255) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(renderer_, texture, nullptr, &target);
        return true;
    }
    // Drawn fully, the opaque core is copied without blending and only the rest blended.
    const int tw = static_cast<int>(w), th = static_cast<int>(h);
    const int coreRight = core->x + core->w, coreBottom = core->y + core->h;
    // Top and bottom strips take the full width, left and right ones only the core's rows, so no
    // pixel is drawn twice. With a 100 x 60 texture and a core of 80 x 40 at (10, 10), they are
    // 100 x 10 twice and 10 x 40 twice.
    const SDL_Rect blended[] = {{0, 0, tw, core->y},
                                {0, coreBottom, tw, th - coreBottom},
                                {0, core->y, core->x, core->h},
                                {coreRight, core->y, tw - coreRight, core->h}};
    auto copy = [&](const SDL_Rect& part) {
        // A core that touches an edge leaves no strip on that side.
        if (SDL_RectEmpty(&part)) return;
        const SDL_FRect to{target.x + static_cast<float>(part.x),
                           target.y + static_cast<float>(part.y), static_cast<float>(part.w),
                           static_cast<float>(part.h)};
        SDL_RenderCopyF(renderer_, texture, &part, &to);
    };
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    copy(*core);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    for (const SDL_Rect& part : blended) copy(part);
    return true;
}

void SceneRenderer::drawText(const DrawItem& item, float shade) {
    const eng::Text& text = *item.text;
    if (text.text().empty()) return;
    const eng::Vec2 axis = item.frame.axisScale();
    const double unitX = letterbox_.pixelsPerUnit * axis.x;
    const double unitY = letterbox_.pixelsPerUnit * axis.y;
    // Both are divided by below, so a text scaled to nothing has to stop here.
    if (unitX <= 0 || unitY <= 0) return;
    const auto align = text.align() == eng::Text::Align::Left    ? TextPainter::Align::Left
                       : text.align() == eng::Text::Align::Right ? TextPainter::Align::Right
                                                                 : TextPainter::Align::Center;
    // A width of 0 means no wrapping, and 1e9 below stands for no limit on the height.
    const int wrap = item.size.x > 0 ? static_cast<int>(item.size.x * unitX) : 0;
    const double maxHeight = item.size.y > 0 ? item.size.y * unitY : 1e9;
    // Best fit: a text too large for its rectangle is set smaller until it fits.
    double pixels = text.fontSize() * unitY;
    const TextPainter::Rendered* r = nullptr;
    // Each try is 0.85 of the last, so 40 pixels goes to 34, then 29. After eight tries, at about
    // a third of the first size, the text is drawn even if it is still too large.
    for (int attempt = 0; attempt < 8; ++attempt) {
        r = texts_.render(text.text(), static_cast<int>(std::lround(pixels)), wrap, align);
        if (r == nullptr) return;
        // Allows 5 percent in height and one pixel in width, so rounding does not shrink a text
        // that really fits.
        if (r->height <= maxHeight * 1.05 && (wrap == 0 || r->width <= wrap + 1)) break;
        pixels *= 0.85;
    }
    // Back to the item's own units, since the frame and the letterbox scale it again when it is
    // drawn.
    const double w = r->width / unitX, h = r->height / unitY;
    // In an item 200 wide, a text 60 wide starts at -100, 40 or -30 for left, right and centre.
    const double left = text.align() == eng::Text::Align::Left    ? -item.size.x / 2
                        : text.align() == eng::Text::Align::Right ? item.size.x / 2 - w
                                                                  : -w / 2;
    const std::vector<eng::Vec2>& unit = square();
    if (const eng::Outline* outline = item.outline) {
        const eng::Vec2 d = outline->effectDistance();
        const eng::Color oc = outline->effectColor();
        for (eng::Vec2 offset : {eng::Vec2{d.x, d.y}, eng::Vec2{-d.x, d.y}, eng::Vec2{d.x, -d.y},
                                 eng::Vec2{-d.x, -d.y}}) {
            drawPolygon(r->texture, item.frame * Affine::translate(offset.x, offset.y), unit, left,
                        -h / 2, left + w, h / 2, oc.withAlpha(oc.a * text.color().a * item.alpha));
        }
    }
    drawPolygon(r->texture, item.frame, unit, left, -h / 2, left + w, h / 2,
                shaded(text.color(), shade, item.alpha));
}

void SceneRenderer::drawRing(const DrawItem& item, eng::Color color) {
    // The outer edge lies 6 units outside the item and each bar is 4 thick, leaving a gap of 2.
    // The bars overlap at the corners, which does not show because the ring colour is opaque.
    const double w = item.size.x / 2 + 6, h = item.size.y / 2 + 6, t = 4;
    const std::vector<eng::Vec2>& unit = square();
    drawPolygon(pictures_.white(), item.frame, unit, -w, h - t, w, h, color);
    drawPolygon(pictures_.white(), item.frame, unit, -w, -h, w, -h + t, color);
    drawPolygon(pictures_.white(), item.frame, unit, -w, -h, -w + t, h, color);
    drawPolygon(pictures_.white(), item.frame, unit, w - t, -h, w, h, color);
}

void SceneRenderer::drawEffects(const Effects& effects) {
    for (const Effects::Particle& p : effects.particles()) {
        // Fades evenly over the particle's life: at a quarter of it, three quarters of the alpha
        // remain.
        const double fade = 1 - p.age / p.life;
        const eng::Color color = p.color.withAlpha(static_cast<float>(p.color.a * fade));
        const Affine at = Affine::translate(p.position.x, p.position.y);
        const double r = p.size / 2;
        if (p.shape == Effects::Shape::Dot) {
            drawPolygon(pictures_.disc(), at, square(), -r, -r, r, r, color);
            continue;
        }
        // A five-pointed star as a fan around its centre, turning as it flies.
        std::vector<eng::Vec2> star{{0.5, 0.5}};
        // Ten corners 36 degrees apart, alternating between tips at 0.5 and notches at 0.2; the
        // eleventh repeats the first to close the star.
        for (int i = 0; i <= 10; ++i) {
            const double angle = std::numbers::pi * i / 5 + p.age * 6;
            const double radius = i % 2 == 0 ? 0.5 : 0.2;
            star.push_back({0.5 + radius * std::sin(angle), 0.5 + radius * std::cos(angle)});
        }
        drawPolygon(pictures_.white(), at, star, -r, -r, r, r, color);
    }
}

}  // namespace app
