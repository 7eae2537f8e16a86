/*
 * Turns strings into SDL textures and keeps them for reuse. render() looks in the cache first; on
 * a miss it draws a surface, through renderMixed() when the text holds emoji and from a single
 * font otherwise, and uploads it. endFrame() advances the frame counter that dates each use and
 * destroys textures left unused too long. The painter must be destroyed before its renderer, to
 * which the textures belong.
 */
#include "app/TextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/Log.h"

namespace app {

namespace {

// Noto Color Emoji holds bitmaps of this one size only; runs are scaled from it.
constexpr int kEmojiBitmapSize = 109;
constexpr std::uint64_t kKeepFrames = 180;
// Texts this size and larger use the bold face, as titles and buttons do.
constexpr int kBoldFromPixels = 26;

// The first folder that has the file wins, so LUDO_FONT_DIR overrides the system folders; the path
// is empty when none has it.
std::filesystem::path findFont(const char* file) {
    std::vector<std::filesystem::path> folders;
    if (const char* own = std::getenv("LUDO_FONT_DIR")) folders.emplace_back(own);
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/noto",
                            "/usr/share/fonts/TTF", "/usr/share/fonts/noto"})
        folders.emplace_back(dir);
    for (const auto& folder : folders) {
        // With an error code, a folder that cannot be read counts as lacking the file instead of
        // throwing.
        std::error_code ignored;
        if (std::filesystem::exists(folder / file, ignored)) return folder / file;
    }
    return {};
}

// Decodes one UTF-8 code point at `i` and moves past it; bad bytes read as themselves.
char32_t next(const std::string& s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow: F0 9F 98 80 has three, and the value builds up as
    // 0, 1F, 7D8, 1F600.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    ++i;
    while (extra-- > 0 && i < s.size())
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

// The variation selector FE0F and the joiner 200D count as emoji so that a sequence such as 2764
// FE0F stays in one run and reaches the font whole.
bool isEmoji(char32_t cp) {
    return cp >= 0x1F000 || (cp >= 0x2600 && cp <= 0x27BF) || (cp >= 0x2B00 && cp <= 0x2BFF) ||
           cp == 0xFE0F || cp == 0x200D;
}

bool hasEmoji(const std::string& s) {
    for (std::size_t i = 0; i < s.size();)
        if (isEmoji(next(s, i))) return true;
    return false;
}

constexpr SDL_Color kWhite{255, 255, 255, 255};

}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        eng::Log::error(std::string("text: ") + TTF_GetError());
        return;
    }
    regularPath_ = findFont("DejaVuSans.ttf");
    boldPath_ = findFont("DejaVuSans-Bold.ttf");
    if (boldPath_.empty()) boldPath_ = regularPath_;
    if (regularPath_.empty()) {
        eng::Log::error("text: DejaVuSans.ttf not found (install fonts-dejavu-core)");
        return;
    }
    // This also serves as the readiness flag: while regular_ is null, render() gives null. The
    // font belongs to sized_, so the destructor does not close regular_ separately.
    regular_ = font(false, 24);
    const std::filesystem::path emojiPath = findFont("NotoColorEmoji.ttf");
    if (!emojiPath.empty()) emoji_ = TTF_OpenFont(emojiPath.c_str(), kEmojiBitmapSize);
    if (emoji_ == nullptr) eng::Log::warning("text: no colour emoji font; emoji show as boxes");
}

TextPainter::~TextPainter() {
    for (auto& [key, entry] : cache_) SDL_DestroyTexture(entry.rendered.texture);
    for (auto& [key, f] : sized_) TTF_CloseFont(f);
    if (emoji_ != nullptr) TTF_CloseFont(emoji_);
}

// A failed open is stored as null too, so the file is not tried again at that size and weight.
TTF_Font* TextPainter::font(bool bold, int pixelSize) {
    const auto key = std::make_pair(bold, pixelSize);
    if (auto it = sized_.find(key); it != sized_.end()) return it->second;
    TTF_Font* made = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
    sized_[key] = made;
    return made;
}

SDL_Surface* TextPainter::renderMixed(const std::string& text, int pixelSize) {
    // Runs of plain text and of emoji, laid side by side on one line.
    TTF_Font* plain = font(pixelSize >= kBoldFromPixels, pixelSize);
    std::vector<SDL_Surface*> parts;
    std::string run;
    bool runIsEmoji = false;
    auto flush = [&] {
        if (run.empty()) return;
        TTF_Font* f = runIsEmoji && emoji_ != nullptr ? emoji_ : plain;
        SDL_Surface* part = TTF_RenderUTF8_Blended(f, run.c_str(), kWhite);
        if (part != nullptr && f == emoji_) {
            const int h = TTF_FontHeight(plain);
            // Scales the emoji to the plain font's height with its proportions kept: a part of 136
            // by 128 at height 28 becomes 136 * 28 / 128 = 29 wide. The lower bounds of 1 avoid a
            // division by zero and an empty surface.
            const int w = std::max(1, part->w * h / std::max(1, part->h));
            SDL_Surface* scaled =
                SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            // Copies colour and alpha as they are; blending onto the transparent surface would
            // darken soft edges, which are blended again when drawn.
            SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
            SDL_BlitScaled(part, nullptr, scaled, nullptr);
            SDL_FreeSurface(part);
            part = scaled;
        }
        if (part != nullptr) parts.push_back(part);
        run.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const bool emoji = isEmoji(next(text, i));
        // A change of kind closes the run before the new character joins it, so the letters ab, an
        // emoji and c give three parts.
        if (emoji != runIsEmoji) flush();
        runIsEmoji = emoji;
        run.append(text, start, i - start);
    }
    flush();
    int width = 0, height = 0;
    for (SDL_Surface* p : parts) {
        width += p->w;
        height = std::max(height, p->h);
    }
    SDL_Surface* line =
        width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)
                  : nullptr;
    int x = 0;
    for (SDL_Surface* p : parts) {
        if (line != nullptr) {
            SDL_SetSurfaceBlendMode(p, SDL_BLENDMODE_NONE);
            SDL_Rect at{x, (height - p->h) / 2, p->w, p->h};
            SDL_BlitSurface(p, nullptr, line, &at);
        }
        x += p->w;
        SDL_FreeSurface(p);
    }
    return line;
}

const TextPainter::Rendered* TextPainter::render(const std::string& text, int pixelSize,
                                                 int wrapPixels, Align align) {
    if (text.empty() || regular_ == nullptr || pixelSize <= 0) return nullptr;
    // Clamped before the key is built, so sizes 1 and 4 share one texture.
    pixelSize = std::clamp(pixelSize, 4, 400);
    Key key{text, pixelSize, wrapPixels, static_cast<int>(align)};
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.rendered;
    }
    SDL_Surface* surface = nullptr;
    if (hasEmoji(text)) {
        surface = renderMixed(text, pixelSize);
    } else {
        TTF_Font* f = font(pixelSize >= kBoldFromPixels, pixelSize);
        if (f == nullptr) return nullptr;
        // Alignment is a setting of the font, which texts of the same size and weight share, so it
        // is set before each wrapped render.
        TTF_SetFontWrappedAlign(f, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
        surface = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), kWhite,
                                                 static_cast<Uint32>(std::max(0, wrapPixels)));
    }
    if (surface == nullptr) return nullptr;
    Rendered rendered{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (rendered.texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
    // A map keeps its entries in place as others are added, so the pointer holds until endFrame()
    // drops this entry or the painter goes.
    return &cache_.emplace(std::move(key), Entry{rendered, frame_}).first->second.rendered;
}

void TextPainter::endFrame() {
    ++frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A text last used at frame 10 is dropped when the counter reaches 191.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.rendered.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace app
