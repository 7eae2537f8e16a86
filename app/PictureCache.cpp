#include "app/PictureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace app {

namespace {

SDL_Surface* decode(const std::string& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) return nullptr;
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (loaded == nullptr) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

SDL_Texture* upload(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

// Keeps the alpha of every pixel and makes its colour white.
void whiten(SDL_Surface* surface) {
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) row[x] |= 0x00FFFFFFu;
    }
    SDL_UnlockSurface(surface);
}

SDL_Texture* makeDisc(SDL_Renderer* renderer) {
    constexpr int kSize = 64;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return nullptr;
    SDL_LockSurface(surface);
    for (int y = 0; y < kSize; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < kSize; ++x) {
            const double r =
                std::hypot(x + 0.5 - kSize / 2.0, y + 0.5 - kSize / 2.0) / (kSize / 2.0);
            const double a = std::clamp((1 - r) * 6, 0.0, 1.0);
            row[x] = (static_cast<Uint32>(a * 255) << 24) | 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(surface);
    SDL_Texture* texture = upload(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, Source source)
    : renderer_(renderer), source_(std::move(source)) {
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const Uint32 texel = 0xFFFFFFFFu;
    SDL_UpdateTexture(white_, nullptr, &texel, 4);
    SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    disc_ = makeDisc(renderer_);
}

PictureCache::~PictureCache() {
    for (auto& [name, picture] : pictures_) {
        SDL_DestroyTexture(picture.texture);
        if (picture.mask != nullptr) SDL_DestroyTexture(picture.mask);
    }
    SDL_DestroyTexture(white_);
    if (disc_ != nullptr) SDL_DestroyTexture(disc_);
}

const PictureCache::Picture* PictureCache::get(const std::string& name) {
    if (auto it = pictures_.find(name); it != pictures_.end()) return &it->second;
    if (missing_.contains(name)) return nullptr;
    const std::string* bytes = source_ ? source_(name) : nullptr;
    SDL_Surface* surface = bytes != nullptr ? decode(*bytes) : nullptr;
    if (surface == nullptr) {
        eng::Log::warning("picture \"" + name + "\" " +
                          (bytes == nullptr ? "is not in the assets" : "is not a readable PNG"));
        missing_.insert(name);
        return nullptr;
    }
    Picture picture{upload(renderer_, surface), nullptr, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (picture.texture == nullptr) {
        missing_.insert(name);
        return nullptr;
    }
    return &pictures_.emplace(name, picture).first->second;
}

SDL_Texture* PictureCache::maskOf(const std::string& name) {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) return nullptr;
    if (it->second.mask == nullptr) {
        if (SDL_Surface* surface = decode(*source_(name))) {
            whiten(surface);
            it->second.mask = upload(renderer_, surface);
            SDL_FreeSurface(surface);
        }
    }
    return it->second.mask;
}

}  // namespace app
