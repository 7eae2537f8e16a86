#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace app {

// Renders text in white (the draw tints it) with DejaVu Sans, and emoji with the colour
// emoji font, at the exact pixel size it is shown at, so text stays sharp at any window
// size. Textures are kept while they are used and dropped a few seconds after.
class TextPainter {
public:
    enum class Align { Left, Center, Right };
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    // The folders searched for the fonts: $LUDO_FONT_DIR, then the system font folders.
    TextPainter(SDL_Renderer* renderer);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    bool ready() const { return regular_ != nullptr; }
    // The text wrapped to `wrapPixels` (0: one line); null for empty text or no font.
    const Rendered* render(const std::string& text, int pixelSize, int wrapPixels, Align align);
    // Drops textures unused for a while; called once per frame.
    void endFrame();

private:
    using Key = std::tuple<std::string, int, int, int>;
    struct Entry {
        Rendered rendered;
        std::uint64_t lastUsed = 0;
    };

    TTF_Font* font(bool bold, int pixelSize);
    SDL_Surface* renderMixed(const std::string& text, int pixelSize);

    SDL_Renderer* renderer_;
    std::filesystem::path regularPath_;
    std::filesystem::path boldPath_;
    TTF_Font* regular_ = nullptr;
    TTF_Font* emoji_ = nullptr;
    std::map<std::pair<bool, int>, TTF_Font*> sized_;
    std::map<Key, Entry> cache_;
    std::uint64_t frame_ = 0;
};

}  // namespace app
