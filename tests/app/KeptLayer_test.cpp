// A running match drawn with what stays still kept between frames gives the very pixels
// of the same frames drawn whole.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/AssetFolder.h"
#include "app/Frontend.h"
#include "app/GameSession.h"
#include "engine/AssetStore.h"
#include "engine/Runtime.h"
#include "match/LDPopupGameController.h"

namespace app {
namespace {

// One table to test; both values go straight into the options of the match in the test below.
struct Board {
    TARN::LUDO::LDRuleEnum rule;
    int seats;
};

class KeptLayer : public ::testing::TestWithParam<Board> {
protected:
    void SetUp() override {
        // The folder is named after the process id, so one left by an earlier process with the
        // same id would otherwise hand its profile to this match.
        std::filesystem::remove_all(dir_);
        ::setenv("LUDO_BACKEND", "off", 1);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The frame just drawn, read back as ARGB pixels.
    SDL_Surface* shot(Frontend& frontend, const char* name) {
        const auto file = dir_ / (std::string(name) + ".png");
        // The picture makes a round trip through a PNG file, overwritten when the same name comes
        // again. A failed step gives null, and the caller frees the surface it gets.
        if (!frontend.screenshot(file)) return nullptr;
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (loaded == nullptr) return nullptr;
        SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        return pixels;
    }
    // Both surfaces must hold 32-bit pixels, and b must be at least as large as a, because only
    // a's size bounds the loops.
    static int differing(SDL_Surface* a, SDL_Surface* b) {
        int count = 0;
        for (int y = 0; y < a->h; ++y) {
            // The pitch counts bytes and may include padding after the row, so the row start comes
            // from pitch / 4 pixels and not from the width.
            const auto* ra = static_cast<const Uint32*>(a->pixels) + y * a->pitch / 4;
            const auto* rb = static_cast<const Uint32*>(b->pixels) + y * b->pitch / 4;
            for (int x = 0; x < a->w; ++x) count += ra[x] != rb[x];
        }
        return count;
    }

    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("kept_layer_" + std::to_string(::getpid()));
};

TEST_P(KeptLayer, AMatchLooksTheSameAsDrawnWholeEveryFrame) {
    eng::AssetStore* store = nullptr;
    Frontend::Options options;
    options.mode = Frontend::Mode::Offscreen;
    // The asset store belongs to the runtime inside the front end, so it does not exist yet. The
    // lookup holds the variable by reference and works once store is set below; a picture asked
    // for before that would go through a null pointer.
    options.pictures = [&store](std::string_view name) { return store->picture(name); };
    Frontend frontend(options);
    ASSERT_TRUE(frontend.ok());
    store = &frontend.runtime().assets();
    ASSERT_TRUE(loadAssetFolder(LUDO_ASSET_DIR, *store));
    GameSession::Options match;
    match.rule = GetParam().rule;
    match.seats = GetParam().seats;
    match.autoPlay = true;
    match.profile = dir_ / "profile";
    // Declared after the front end whose runtime it uses, so it is destroyed first.
    GameSession game(frontend.runtime(), match, nullptr);
    int compared = 0;
    // The how-to-play sheet opens over the board, closes, and the match runs on: tokens
    // leave their houses, walk, the dice travels and the turn rings count down.
    for (int i = 1; i <= 600 && !game.matchOver(); ++i) {
        // Every frame is drawn, not only the compared ones, so the kept layer goes through the
        // same run of changes as in play.
        frontend.frame();
        frontend.draw();
        // The comparison at frame 41 comes before this close and the one at frame 82 after it.
        if (i == 60) {
            auto* popups = frontend.runtime().findObjectOfType<TARN::LUDO::LDPopupGameController>();
            ASSERT_NE(popups, nullptr);
            popups->ClosePopupHowToPlay();
        }
        if (i % 41 != 0) continue;
        SDL_Surface* kept = shot(frontend, "kept");
        // No frame is stepped between the two shots, so both show the same moment of the match.
        frontend.setLayered(false);
        SDL_Surface* whole = shot(frontend, "whole");
        frontend.setLayered(true);
        ASSERT_NE(kept, nullptr);
        ASSERT_NE(whole, nullptr);
        EXPECT_EQ(differing(kept, whole), 0) << "frame " << i;
        SDL_FreeSurface(kept);
        SDL_FreeSurface(whole);
        ++compared;
    }
    // 600 frames hold 14 multiples of 41. At least 12 must be reached, so a match that ends before
    // frame 492 fails here instead of passing on few comparisons.
    EXPECT_GE(compared, 12);
}

using TARN::LUDO::LDRuleEnum;
INSTANTIATE_TEST_SUITE_P(EveryBoard, KeptLayer,
                         ::testing::Values(Board{LDRuleEnum::INDIA, 2}, Board{LDRuleEnum::INDIA, 3},
                                           Board{LDRuleEnum::INDIA, 4}, Board{LDRuleEnum::INDIA, 5},
                                           Board{LDRuleEnum::INDIA, 6}, Board{LDRuleEnum::CHINA, 4},
                                           Board{LDRuleEnum::GERMANY, 4}),
                         [](const ::testing::TestParamInfo<Board>& info) {
                             // The test framework needs a distinct name for each board. Only the
                             // last branch carries the seat count, so a second CHINA or GERMANY
                             // entry would clash with the first.
                             const Board& b = info.param;
                             return b.rule == LDRuleEnum::CHINA ? std::string("aeroplane")
                                    : b.rule == LDRuleEnum::GERMANY
                                        ? std::string("dont_get_angry")
                                        : "ludo_" + std::to_string(b.seats);
                         });

}  // namespace
}  // namespace app
