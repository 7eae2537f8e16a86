#pragma once

#include <filesystem>

#include "app/PictureCache.h"
#include "app/SceneRenderer.h"
#include "app/TextPainter.h"

struct SDL_Renderer;

namespace app {

class Stage;

// Draws a stage into an SDL renderer (a window's or an offscreen surface's) and saves the
// result as PNG.
class Presenter {
public:
    Presenter(SDL_Renderer* renderer, PictureCache::Source pictures);

    void draw(const Stage& stage, const Highlights& highlights);
    Letterbox letterbox() const;
    void setLayered(bool layered) { scene_.setLayered(layered); }
    void targetsReset() { scene_.layerLost(); }
    // The pixels last drawn; false (and a log line) when they cannot be written.
    bool screenshot(const std::filesystem::path& file) const;

private:
    SDL_Renderer* renderer_;
    PictureCache pictures_;
    TextPainter texts_;
    SceneRenderer scene_;
};

}  // namespace app
