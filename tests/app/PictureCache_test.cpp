/*
 * Checks at which size a PictureCache uploads its pictures and when it uploads one again. The
 * fixture makes plain PNG bytes and gives the cache a lookup that answers with a pointer into its
 * map, or null for an unknown name. Textures are made on a software renderer that draws into a
 * surface, so no window is needed. The test preloads a list, looks at the resulting textures, then
 * asks for one of them at two sizes.
 */
#include "app/PictureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace app {
namespace {

std::string png(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
    const auto file =
        std::filesystem::temp_directory_path() / ("cache_" + std::to_string(::getpid()) + ".png");
    // The bytes pass through a temporary file, which is read back and removed before returning, so
    // the next call can reuse its name.
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(file);
    return bytes.str();
}

class Pictures : public ::testing::Test {
protected:
    void SetUp() override {
        pictures_["large"] = png(512, 512);
        pictures_["other"] = png(600, 300);
        pictures_["small"] = png(64, 64);
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr);
        cache_ = std::make_unique<PictureCache>(renderer_, [this](std::string_view name) {
            auto it = pictures_.find(std::string(name));
            // The pointer leads into the map, whose entries stay where they are while the fixture
            // lives.
            return it == pictures_.end() ? nullptr : &it->second;
        });
    }
    void TearDown() override {
        // The order matters: the cache goes while the renderer its textures belong to still
        // exists, and the renderer goes before the surface it draws into.
        cache_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }

    std::map<std::string, std::string> pictures_;
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<PictureCache> cache_;
};

TEST_F(Pictures, PreloadUploadsEachPictureOnceAtTheLargestSizeAsked) {
    // The preload entries take the addresses of these strings, so they need names that outlive the
    // call.
    const std::string large = "large", other = "other", small = "small", missing = "missing";
    cache_->preload({{&large, 100, 100},
                     {&other, 200, 100},
                     {&small, 10, 10},
                     {&missing, 10, 10},
                     {&large, 300, 300}});
    const PictureCache::Picture* l = cache_->get(large);
    const PictureCache::Picture* o = cache_->get(other);
    const PictureCache::Picture* s = cache_->get(small);
    ASSERT_TRUE(l && o && s);
    EXPECT_EQ(cache_->get(missing), nullptr);
    ASSERT_NE(l->texture, nullptr);
    // Half of 512 is 256, too little for the second request of 300, though enough for the first of
    // 100.
    EXPECT_EQ(l->textureHalvings, 0);  // shown at 300 too: in full
    ASSERT_NE(o->texture, nullptr);
    // One halving gives 300 by 150, which still covers 200 by 100; a second would give 150 by 75
    // and fall short.
    EXPECT_EQ(o->textureHalvings, 1);  // shown at a third of its size
    int w = 0, h = 0;
    SDL_QueryTexture(o->texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 150);
    ASSERT_NE(s->texture, nullptr);
    EXPECT_EQ(s->textureHalvings, 0);  // too small to be worth halving
    // Asked as preloaded, the textures are those.
    SDL_Texture* uploaded = o->texture;
    // Comparing the pointers shows that the same texture is handed out again. It is not used after
    // the larger request below, which may replace it.
    EXPECT_EQ(cache_->textureOf(other, 200, 100), uploaded);
    // Shown larger, the halved one is replaced by the full picture.
    SDL_Texture* full = cache_->textureOf(other, 600, 300);
    SDL_QueryTexture(full, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 600);
}

}  // namespace
}  // namespace app
