#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <SDL_rect.h>

struct SDL_Renderer;
struct SDL_Texture;

namespace app {

// Textures of the pictures by name, decoded from their PNG bytes on first use. A picture
// drawn from a 2x PNG keeps its full resolution, so a large window stays crisp.
class PictureCache {
public:
    // The PNG bytes of a picture, or null when there is no such picture.
    using Source = std::function<const std::string*(std::string_view)>;

    struct Picture {
        // Null until first drawn from; use textureOf.
        SDL_Texture* texture = nullptr;
        // The same shape in plain white, for outlines and silhouettes; made on demand.
        SDL_Texture* mask = nullptr;
        int width = 0;
        int height = 0;
        // How many times the texture and the mask were halved from the PNG's size.
        int textureHalvings = 0;
        int maskHalvings = 0;
        // Whether every pixel has one colour (a plain panel, a dimming veil), and which;
        // known once the picture was first resampled.
        bool plainKnown = false;
        bool plain = false;
        std::uint32_t plainArgb = 0;
    };

    // A picture about to be drawn that large (as textureOf takes it).
    struct Wanted {
        const std::string* name;
        int shownWidth;
        int shownHeight;
    };

    PictureCache(SDL_Renderer* renderer, Source source);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Null for an unknown or undecodable picture (said once in the log).
    const Picture* get(const std::string& name);
    // The picture's texture, uploaded on first use, for drawing it `shownWidth` x
    // `shownHeight` pixels large (0: size unknown). A large picture shown at half its size
    // or less is kept at half its resolution, which looks the same and takes a quarter of
    // the memory; shown larger later, it is uploaded again in full. Null for an unknown
    // picture.
    SDL_Texture* textureOf(const std::string& name, int shownWidth = 0, int shownHeight = 0);
    // Uploads the textures textureOf would load for these, decoding them on several
    // threads at once, so that the first frame of a screen does not decode its pictures
    // one after another.
    void preload(const std::vector<Wanted>& wanted);
    // The same for the picture's white silhouette.
    SDL_Texture* maskOf(const std::string& name, int shownWidth = 0, int shownHeight = 0);
    // The picture resampled once to exactly width x height pixels, then turned clockwise by
    // quarter turns and flipped upside down when asked, so drawing it is a plain copy (the
    // software renderer scales and turns slowly every frame). Null for an unknown or a
    // plain picture.
    SDL_Texture* sized(const std::string& name, int width, int height, int quarterTurns,
                       bool flipped);
    // The picture's one colour (ARGB) when all its pixels have it, once known; a plain
    // picture gets no resampled copies: it is drawn as a filled rectangle.
    const std::uint32_t* plainColour(const std::string& name) const;
    // The part of a resampled texture with no transparent pixel, when there is a sizeable
    // one (all of it for a picture without transparency, the inside of a rounded panel);
    // null otherwise. It may be copied without blending.
    const SDL_Rect* opaqueCore(SDL_Texture* texture) const {
        auto it = opaqueCores_.find(texture);
        return it == opaqueCores_.end() ? nullptr : &it->second;
    }
    // A white texel for plain coloured rectangles.
    SDL_Texture* white() const { return white_; }
    // A soft white disc for particles and rings.
    SDL_Texture* disc() const { return disc_; }

private:
    // The halvings a picture drawn that large can take (0 or 1).
    static int halvingsFor(const Picture& picture, int shownWidth, int shownHeight);
    // The picture decoded, halved that many times and uploaded (whitened for a mask).
    SDL_Texture* load(const std::string& name, int halvings, bool mask);
    // Makes `texture` the picture's, in place of an older one.
    static void keep(Picture& picture, SDL_Texture* texture, int halvings);

    SDL_Renderer* renderer_;
    Source source_;
    std::map<std::string, Picture, std::less<>> pictures_;
    std::set<std::string, std::less<>> missing_;
    std::map<std::string, SDL_Texture*, std::less<>> sized_;
    long long sizedPixels_ = 0;
    std::map<SDL_Texture*, SDL_Rect> opaqueCores_;
    SDL_Texture* white_ = nullptr;
    SDL_Texture* disc_ = nullptr;
};

}  // namespace app
