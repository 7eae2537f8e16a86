/*
 * Turns PNG bytes from a source callback into SDL textures and keeps them by name. get() reads
 * just the header for the size; pixels are decoded when textureOf, maskOf or sized first needs
 * them, or ahead of time by preload on several threads. Large pictures shown small are held at
 * half resolution and reloaded in full once they are shown larger. The sized textures live in a
 * separate store with a pixel budget, which is emptied completely when it would overflow. The
 * cache owns every texture it returns, so callers must not destroy them or hold them across calls
 * that may replace them.
 */
#include "app/PictureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace app {

namespace {

// Threads decoding the pictures a screen's first frame needs.
constexpr std::size_t kDecodeThreads = 8;
// Pictures of at least this many pixels are kept at half resolution when shown small.
constexpr long long kHalvableArea = 256LL * 256;
// Opaque cores narrower or lower than this are not copied apart.
constexpr int kCoreSide = 32;

// The caller owns the result. The 1 passed to the loader makes it close the stream whether or not
// loading succeeds. Converting to ARGB8888 is what lets the pixel loops below treat each pixel as
// one 32-bit number with alpha in the top byte.
SDL_Surface* decode(const std::string& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) return nullptr;
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (loaded == nullptr) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

// The PNG decoded and halved that many times (0 or 1); null when it cannot be.
SDL_Surface* decodeHalved(const std::string& bytes, int halvings) {
    SDL_Surface* surface = decode(bytes);
    if (surface == nullptr || halvings == 0) return surface;
    // Odd sides round up, so 301 becomes 151 and a side of 1 stays 1 and never becomes 0.
    SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(
        0, (surface->w + 1) / 2, (surface->h + 1) / 2, 32, SDL_PIXELFORMAT_ARGB8888);
    if (half != nullptr && SDL_SoftStretchLinear(surface, nullptr, half, nullptr) != 0) {
        SDL_FreeSurface(half);
        half = nullptr;
    }
    SDL_FreeSurface(surface);
    return half;
}

// The size a PNG's header gives, without decoding it; false when it is no PNG.
bool pngSize(const std::string& bytes, int& width, int& height) {
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size ends at byte 24: 8 bytes of signature, 4 of chunk length, 4 of the name IHDR, then
    // 4 each for width and height.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    // PNG stores numbers with the high byte first, so the bytes 0, 0, 2, 208 give 2 * 256 + 208 =
    // 720. A value too large for an int turns negative and is refused by the check at the end.
    auto number = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return static_cast<int>(v);
    };
    width = number(16);
    height = number(20);
    return width > 0 && height > 0;
}

// Copies the pixels into the texture, so the caller still owns the surface and has to free it.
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
        // Setting the low 24 bits leaves the alpha byte alone: 0x80123456 becomes 0x80FFFFFF.
        for (int x = 0; x < surface->w; ++x) row[x] |= 0x00FFFFFFu;
    }
    SDL_UnlockSurface(surface);
}

// A white disc with a soft rim, which takes any colour when it is tinted in drawing.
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
            // The distance r is 0 at the centre and 1 at the edge. Alpha is full up to r = 5/6,
            // about 27 of the 32 pixels of radius, and then falls evenly to 0: at r = 0.9 it is
            // 0.6.
            const double a = std::clamp((1 - r) * 6, 0.0, 1.0);
            row[x] = (static_cast<Uint32>(a * 255) << 24) | 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(surface);
    SDL_Texture* texture = upload(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

// The surface turned clockwise by a quarter turn.
SDL_Surface* quarterTurn(SDL_Surface* from) {
    SDL_Surface* to =
        SDL_CreateRGBSurfaceWithFormat(0, from->h, from->w, 32, SDL_PIXELFORMAT_ARGB8888);
    if (to == nullptr) return nullptr;
    // The sides swap, and the pixel at (x, y) goes to row x, column h - 1 - y. In a picture 3 rows
    // high the top left pixel lands in column 2 of row 0, the top right corner.
    for (int y = 0; y < from->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) +
                                                          y * from->pitch);
        for (int x = 0; x < from->w; ++x)
            *reinterpret_cast<Uint32*>(static_cast<Uint8*>(to->pixels) + x * to->pitch +
                                       (from->h - 1 - y) * 4) = row[x];
    }
    return to;
}

void flipRows(SDL_Surface* surface) {
    std::vector<Uint8> line(static_cast<std::size_t>(surface->pitch));
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    // Rows are swapped in pairs from the outside in, and the middle row of an odd height stays
    // where it is.
    for (int top = 0, bottom = surface->h - 1; top < bottom; ++top, --bottom) {
        std::memcpy(line.data(), pixels + top * surface->pitch, line.size());
        std::memcpy(pixels + top * surface->pitch, pixels + bottom * surface->pitch, line.size());
        std::memcpy(pixels + bottom * surface->pitch, line.data(), line.size());
    }
}

// Both ends are included, and a single pixel with alpha below 255 is enough to fail.
bool coveredBetween(SDL_Surface* surface, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = x0; x <= x1; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// A rectangle of fully covered pixels around the centre, as large as found: the run of
// covered pixels across and down through the centre, drawn in until no pixel inside is
// transparent. Empty when it would not be worth a copy of its own.
SDL_Rect opaqueCoreOf(SDL_Surface* surface) {
    const int w = surface->w, h = surface->h;
    if (w < kCoreSide || h < kCoreSide) return {};
    // A picture without any transparency is its own core, which saves the search.
    if (coveredBetween(surface, 0, 0, w - 1, h - 1)) return {0, 0, w, h};
    auto covered = [surface](int x, int y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        return (row[x] >> 24) == 0xFF;
    };
    const int cx = w / 2, cy = h / 2;
    // The search grows outwards from the centre, so a picture with a hole there has no core, even
    // if it is solid elsewhere.
    if (!covered(cx, cy)) return {};
    int x0 = cx, x1 = cx, y0 = cy, y1 = cy;
    while (x0 > 0 && covered(x0 - 1, cy)) --x0;
    while (x1 < w - 1 && covered(x1 + 1, cy)) ++x1;
    while (y0 > 0 && covered(cx, y0 - 1)) --y0;
    while (y1 < h - 1 && covered(cx, y1 + 1)) ++y1;
    // Each round trims about a 32nd of the run from every side, at least one pixel: a run from 0
    // to 320 loses 10 per side. Larger steps find a slightly smaller core but need far fewer
    // scans.
    const int dx = std::max(1, (x1 - x0) / 32), dy = std::max(1, (y1 - y0) / 32);
    while (!coveredBetween(surface, x0, y0, x1, y1)) {
        x0 += dx;
        x1 -= dx;
        y0 += dy;
        y1 -= dy;
        if (x1 - x0 < kCoreSide || y1 - y0 < kCoreSide) return {};
    }
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Whether every pixel of the ARGB surface is the same, which is then `argb`.
bool uniform(SDL_Surface* surface, std::uint32_t& argb) {
    // The first pixel is what the others are compared with, so the surface must not be empty.
    // `argb` is written even when the answer is false and means something only when it is true.
    argb = *static_cast<const Uint32*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if (row[x] != argb) return false;
    }
    return true;
}

// Beyond this many resampled pixels the cache starts again (a window being resized).
constexpr long long kSizedPixelBudget = 8LL << 20;

}  // namespace

// Returns null for a picture of one single colour as well as on failure; plainColour then tells
// the two apart. Resampling once to the exact size lets the picture be drawn without scaling it
// again.
SDL_Texture* PictureCache::sized(const std::string& name, int width, int height, int quarterTurns,
                                 bool flipped) {
    if (width <= 0 || height <= 0) return nullptr;
    // Brings any count into 0 to 3: -1 becomes 3 and 5 becomes 1.
    quarterTurns = ((quarterTurns % 4) + 4) % 4;
    // A picture "a" at 40 by 60, turned once and flipped, is kept under "a|40x60|1f", so each
    // variant has its own texture.
    const std::string key = name + "|" + std::to_string(width) + "x" + std::to_string(height) +
                            "|" + std::to_string(quarterTurns) + (flipped ? "f" : "");
    if (auto it = sized_.find(key); it != sized_.end()) return it->second;
    if (get(name) == nullptr) return nullptr;
    Picture& picture = pictures_.find(name)->second;
    if (picture.plain) return nullptr;
    SDL_Surface* source = decode(*source_(name));
    if (source == nullptr) return nullptr;
    // Whether the picture is plain is worked out once, from its full-size pixels, and remembered
    // in its entry, so later calls for a plain picture return before decoding.
    if (!picture.plainKnown) {
        picture.plainKnown = true;
        picture.plain = uniform(source, picture.plainArgb);
        if (picture.plain) {
            SDL_FreeSurface(source);
            return nullptr;
        }
    }
    // Width and height are the size before turning: 40 by 60 with one quarter turn gives a texture
    // 60 wide and 40 high.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr && SDL_SoftStretchLinear(source, nullptr, surface, nullptr) != 0) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    SDL_FreeSurface(source);
    if (surface == nullptr) return nullptr;
    // The flip comes before the turns; the other way round, an odd number of turns would mirror
    // the picture along the other axis.
    if (flipped) flipRows(surface);
    for (int i = 0; i < quarterTurns && surface != nullptr; ++i) {
        SDL_Surface* turned = quarterTurn(surface);
        SDL_FreeSurface(surface);
        surface = turned;
    }
    if (surface == nullptr) return nullptr;
    // Emptying the store destroys textures returned by earlier calls, so those pointers must not
    // be used afterwards. The cores are keyed by texture and have to go with them. The budget is
    // 8,388,608 pixels, about nine pictures of 720 by 1280; one larger than the whole budget is
    // still kept.
    if (sizedPixels_ + static_cast<long long>(width) * height > kSizedPixelBudget) {
        for (auto& [k, texture] : sized_) SDL_DestroyTexture(texture);
        sized_.clear();
        opaqueCores_.clear();
        sizedPixels_ = 0;
    }
    SDL_Texture* texture = upload(renderer_, surface);
    // The core is measured while the surface still exists, because the pixels cannot be read back
    // from the texture this simply.
    const SDL_Rect core = texture != nullptr ? opaqueCoreOf(surface) : SDL_Rect{};
    SDL_FreeSurface(surface);
    if (texture == nullptr) return nullptr;
    if (!SDL_RectEmpty(&core)) opaqueCores_.emplace(texture, core);
    sizedPixels_ += static_cast<long long>(width) * height;
    return sized_.emplace(key, texture).first->second;
}

PictureCache::PictureCache(SDL_Renderer* renderer, Source source)
    : renderer_(renderer), source_(std::move(source)) {
    // Loaded here, once, before pictures are decoded on several threads.
    IMG_Init(IMG_INIT_PNG);
    // One white pixel, which can be stretched and tinted into a rectangle of any colour. The 4 in
    // the update is the length of its only row in bytes.
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const Uint32 texel = 0xFFFFFFFFu;
    SDL_UpdateTexture(white_, nullptr, &texel, 4);
    SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    disc_ = makeDisc(renderer_);
}

// The renderer must still exist at this point, since SDL textures belong to the renderer that made
// them.
PictureCache::~PictureCache() {
    for (auto& [name, picture] : pictures_) {
        if (picture.texture != nullptr) SDL_DestroyTexture(picture.texture);
        if (picture.mask != nullptr) SDL_DestroyTexture(picture.mask);
    }
    for (auto& [key, texture] : sized_) SDL_DestroyTexture(texture);
    SDL_DestroyTexture(white_);
    if (disc_ != nullptr) SDL_DestroyTexture(disc_);
}

// Null also for a picture that sized() has not yet examined, as only that method finds out whether
// a picture is plain.
const std::uint32_t* PictureCache::plainColour(const std::string& name) const {
    auto it = pictures_.find(name);
    return it != pictures_.end() && it->second.plain ? &it->second.plainArgb : nullptr;
}

const PictureCache::Picture* PictureCache::get(const std::string& name) {
    if (auto it = pictures_.find(name); it != pictures_.end()) return &it->second;
    // Names that failed are remembered, so the warning is logged once and not on each frame that
    // asks for the picture.
    if (missing_.contains(name)) return nullptr;
    const std::string* bytes = source_ ? source_(name) : nullptr;
    int width = 0, height = 0;
    if (bytes == nullptr || !pngSize(*bytes, width, height)) {
        eng::Log::warning("picture \"" + name + "\" " +
                          (bytes == nullptr ? "is not in the assets" : "is not a readable PNG"));
        missing_.insert(name);
        return nullptr;
    }
    // The texture is made when it is first drawn from (textureOf).
    Picture picture;
    picture.width = width;
    picture.height = height;
    return &pictures_.emplace(name, picture).first->second;
}

// A picture of 512 by 512 shown at 200 by 200 is halved, since 256 pixels still cover 200; shown
// at 300 it stays whole. A shown size of 0 also keeps it whole, as do pictures below 256 * 256
// pixels in area.
int PictureCache::halvingsFor(const Picture& picture, int shownWidth, int shownHeight) {
    const bool large = static_cast<long long>(picture.width) * picture.height >= kHalvableArea;
    return large && shownWidth > 0 && shownHeight > 0 && 2 * shownWidth <= picture.width &&
                   2 * shownHeight <= picture.height
               ? 1
               : 0;
}

SDL_Texture* PictureCache::load(const std::string& name, int halvings, bool mask) {
    // The source's answer is used unchecked, so the name must have passed get() first, as it has
    // in textureOf and maskOf.
    SDL_Surface* surface = decodeHalved(*source_(name), halvings);
    if (surface == nullptr) return nullptr;
    if (mask) whiten(surface);
    SDL_Texture* texture = upload(renderer_, surface);
    SDL_FreeSurface(surface);
    return texture;
}

// Takes over `texture` and destroys the one it replaces, so a pointer obtained earlier for this
// picture is no longer valid.
void PictureCache::keep(Picture& picture, SDL_Texture* texture, int halvings) {
    if (picture.texture != nullptr) SDL_DestroyTexture(picture.texture);
    picture.texture = texture;
    picture.textureHalvings = halvings;
}

SDL_Texture* PictureCache::textureOf(const std::string& name, int shownWidth, int shownHeight) {
    if (get(name) == nullptr) return nullptr;
    Picture& picture = pictures_.find(name)->second;
    const int halvings = halvingsFor(picture, shownWidth, shownHeight);
    // Reloads only to gain detail: a halved texture is replaced when the full one is needed, but a
    // full one is never reduced. If loading fails, the coarser texture stays in use.
    if (picture.texture == nullptr || picture.textureHalvings > halvings) {
        if (SDL_Texture* loaded = load(name, halvings, false)) keep(picture, loaded, halvings);
    }
    return picture.texture;
}

// Splits the work so that only decoding runs on several threads. Looking up names, creating
// textures and changing the cache all stay on the calling thread, because an SDL renderer is not
// meant to be used from others.
void PictureCache::preload(const std::vector<Wanted>& wanted) {
    struct Job {
        // These pointers are held while get() may add further entries, so pictures_ has to be a
        // container that does not move its elements.
        Picture* picture;
        const std::string* bytes;
        int halvings;
        SDL_Surface* surface = nullptr;
    };
    std::vector<Job> jobs;
    for (const Wanted& w : wanted) {
        if (get(*w.name) == nullptr) continue;
        Picture& picture = pictures_.find(*w.name)->second;
        const int halvings = halvingsFor(picture, w.shownWidth, w.shownHeight);
        if (picture.texture != nullptr && picture.textureHalvings <= halvings) continue;
        auto same = std::find_if(jobs.begin(), jobs.end(),
                                 [&](const Job& job) { return job.picture == &picture; });
        if (same != jobs.end()) {
            // A picture wanted at two sizes is decoded once, at the finer resolution: halvings of
            // 1 and 0 give 0.
            same->halvings = std::min(same->halvings, halvings);
        } else {
            jobs.push_back({&picture, source_(*w.name), halvings});
        }
    }
    // A single picture is decoded where it is drawn.
    if (jobs.size() < 2) return;
    // Each worker draws the next job number from this counter, so no two write the same surface
    // and no lock is needed. The job list must not change while they run.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < jobs.size();)
            jobs[i].surface = decodeHalved(*jobs[i].bytes, jobs[i].halvings);
    };
    // The calling thread counts as one helper: 5 jobs on a 16-thread machine start 4 more. If the
    // hardware count is unknown and reads 0, no thread starts and the work is done here.
    const std::size_t helpers =
        std::min<std::size_t>({jobs.size(), kDecodeThreads, std::thread::hardware_concurrency()});
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < helpers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // this thread decodes what the others do not
        }
    }
    work();
    // The surfaces may be read only after all workers are joined.
    for (std::thread& t : threads) t.join();
    for (Job& job : jobs) {
        // A picture that failed to decode keeps the texture it had, if any, and textureOf will try
        // it again when it is drawn.
        if (job.surface == nullptr) continue;
        if (SDL_Texture* texture = upload(renderer_, job.surface))
            keep(*job.picture, texture, job.halvings);
        SDL_FreeSurface(job.surface);
    }
}

// The mask is a second texture with its own resolution, so a picture can be held whole for normal
// drawing and halved as a mask, or the other way round.
SDL_Texture* PictureCache::maskOf(const std::string& name, int shownWidth, int shownHeight) {
    if (get(name) == nullptr) return nullptr;
    Picture& picture = pictures_.find(name)->second;
    const int halvings = halvingsFor(picture, shownWidth, shownHeight);
    if (picture.mask == nullptr || picture.maskHalvings > halvings) {
        // The old mask is destroyed only once the new one has loaded, so a failure leaves the
        // coarser mask to draw with.
        if (SDL_Texture* loaded = load(name, halvings, true)) {
            if (picture.mask != nullptr) SDL_DestroyTexture(picture.mask);
            picture.mask = loaded;
            picture.maskHalvings = halvings;
        }
    }
    return picture.mask;
}

}  // namespace app
