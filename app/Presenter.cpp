/*
 * Ties the picture cache, the text painter and the scene renderer to one SDL renderer, and reads
 * the drawn pixels back for a PNG. The letterbox is worked out anew from the output size on each
 * draw, so a resized window needs no notice here.
 */
#include "app/Presenter.h"

#include <SDL.h>
#include <SDL_image.h>

#include "app/Stage.h"
#include "engine/Log.h"

namespace app {

// The scene is given the other two members, so they must stay declared before it: built first,
// destroyed last.
Presenter::Presenter(SDL_Renderer* renderer, PictureCache::Source pictures)
    : renderer_(renderer),
      pictures_(renderer, std::move(pictures)),
      texts_(renderer),
      scene_(renderer, pictures_, texts_) {}

Letterbox Presenter::letterbox() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Letterbox::fit(w, h);
}

void Presenter::draw(const Stage& stage, const Highlights& highlights) {
    scene_.draw(stage.drawList(), stage.effects(), highlights, letterbox());
    texts_.endFrame();
}

bool Presenter::screenshot(const std::filesystem::path& file) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // 24-bit RGB: the screen has no transparency to keep.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    bool saved =
        surface != nullptr && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24,
                                                   surface->pixels, surface->pitch) == 0;
    if (saved) {
        // A directory that cannot be made is not reported here; the save below then fails and is
        // logged.
        std::error_code ignored;
        if (file.has_parent_path())
            std::filesystem::create_directories(file.parent_path(), ignored);
        saved = IMG_SavePNG(surface, file.c_str()) == 0;
    }
    if (!saved) eng::Log::error("screenshot " + file.string() + ": " + SDL_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace app
