/*
 * Draws small scenes offscreen and checks the colour of chosen points, covering draw order,
 * visibility, tint, partial fills, aspect, rotation and text. A test places objects in the front
 * end's runtime, then snap() steps a frame, saves a screenshot and loads it into shot_, from which
 * at() reads. A change to the scene therefore shows in at() only after another snap(). The last
 * test needs no front end and checks the fill outline by its points alone.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/Frontend.h"
#include "app/SceneRenderer.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "platform/ads/HouseAdCard.h"

namespace app {
namespace {

constexpr SDL_Color kRed{255, 0, 0, 255};

// PNG bytes of a plain picture of the given size and colour.
std::string png(int w, int h, SDL_Color c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    // The name depends on the process id alone, so each call writes the same file again; it is
    // read and removed before the next call.
    const auto file =
        std::filesystem::temp_directory_path() / ("pic_" + std::to_string(::getpid()) + ".png");
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(file);
    return bytes.str();
}

// An offscreen front end with a few pictures; reads back what it drew.
class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        pictures_["red"] = png(20, 20, kRed);
        pictures_["white"] = png(20, 20, {255, 255, 255, 255});
        pictures_["wide"] = png(40, 20, kRed);
        Frontend::Options options;
        options.mode = Frontend::Mode::Offscreen;
        // The lookup hands out pointers into pictures_, and null for a name that is not there.
        options.pictures = [this](std::string_view name) -> const std::string* {
            auto it = pictures_.find(std::string(name));
            return it == pictures_.end() ? nullptr : &it->second;
        };
        frontend_ = std::make_unique<Frontend>(options);
        ASSERT_TRUE(frontend_->ok());
    }
    void TearDown() override {
        if (shot_ != nullptr) SDL_FreeSurface(shot_);
        // A test that took no picture has no file here, and removing a missing file is not an
        // error.
        std::filesystem::remove(file_);
    }

    // The position is relative to the parent, or to the canvas when there is none. The picture
    // starts as plain white, so the given colour comes out unchanged; tests that need another
    // picture set it afterwards.
    eng::Image* image(const char* name, eng::Vec2 at, eng::Vec2 size, eng::Color color,
                      eng::GameObject* parent = nullptr) {
        eng::GameObject* o = frontend_->runtime().createObject(name, parent);
        o->transform().setLocalPosition({at.x, at.y, 0});
        o->transform().setSize(size);
        auto* made = o->add<eng::Image>();
        made->setPicture("white");
        made->setColor(color);
        return made;
    }
    // Steps one frame, draws it and keeps the picture.
    void snap() {
        frontend_->frame();
        ASSERT_TRUE(frontend_->screenshot(file_));
        if (shot_ != nullptr) SDL_FreeSurface(shot_);
        SDL_Surface* loaded = IMG_Load(file_.c_str());
        ASSERT_NE(loaded, nullptr);
        // Whatever format the PNG loads as, at() reads the pixels as 32-bit values, so they are
        // converted first.
        shot_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    // The colour at a canvas point (origin at the centre, y up).
    SDL_Color at(double x, double y) const {
        // One canvas unit is one pixel of a 720 by 1280 picture: (50, 0) reads pixel (410, 640)
        // and (0, 300) reads (360, 340). There is no bounds check, so x must stay from -360 to
        // below 360 and y above -640 up to 640.
        const int px = static_cast<int>(x + 360), py = static_cast<int>(640 - y);
        const Uint32 v = static_cast<const Uint32*>(shot_->pixels)[py * shot_->pitch / 4 + px];
        SDL_Color c;
        SDL_GetRGBA(v, shot_->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // Each channel may be off by up to 7, which leaves room for rounding and blending; alpha is
    // not compared.
    static bool near(SDL_Color c, int r, int g, int b) {
        return std::abs(c.r - r) < 8 && std::abs(c.g - g) < 8 && std::abs(c.b - b) < 8;
    }

    // Declared before the front end so that it is destroyed after it, since the front end's lookup
    // reads from here.
    std::map<std::string, std::string> pictures_;
    std::unique_ptr<Frontend> frontend_;
    std::filesystem::path file_ =
        std::filesystem::temp_directory_path() / ("shot_" + std::to_string(::getpid()) + ".png");
    SDL_Surface* shot_ = nullptr;
};

TEST_F(Drawing, ChildrenCoverParentsInactiveAndClosedObjectsAreHidden) {
    eng::Image* back = image("Back", {0, 0}, {200, 200}, eng::Color::bytes(0, 0, 255));
    image("Front", {50, 0}, {100, 100}, eng::Color::white(), back->gameObject())->setPicture("red");
    // A draw order lifts an earlier sibling over a later one.
    image("Raised", {0, 80}, {40, 40}, eng::Color::bytes(255, 255, 0), back->gameObject())
        ->gameObject()
        ->setDrawOrder(1);
    // Made after Raised at the same place and size, it would cover it if creation order alone
    // decided.
    image("Later", {0, 80}, {40, 40}, eng::Color::bytes(0, 255, 255), back->gameObject());
    // Made after Back and lying within its square, it would show green at (-60, 0) if it were
    // drawn.
    eng::Image* hidden = image("Hidden", {-60, 0}, {40, 40}, eng::Color::bytes(0, 255, 0));
    hidden->gameObject()->setActive(false);
    image("NoPicture", {0, -300}, {100, 100}, eng::Color::white())->setPicture("");
    eng::Image* popup = image("Popup", {0, 300}, {100, 100}, eng::Color::bytes(0, 255, 0));
    popup->gameObject()->add<eng::Animator>()->setBool(eng::Animator::kOpen, false);
    snap();
    EXPECT_TRUE(near(at(50, 0), 255, 0, 0));  // picture over its parent
    EXPECT_TRUE(near(at(0, 80), 255, 255, 0));
    EXPECT_TRUE(near(at(-60, 0), 0, 0, 255));    // the inactive child leaves the parent showing
    EXPECT_TRUE(near(at(0, 300), 16, 18, 23));   // closed popup: the background shows
    EXPECT_TRUE(near(at(0, -300), 16, 18, 23));  // an image without a picture draws nothing

    popup->gameObject()->get<eng::Animator>()->setBool(eng::Animator::kOpen, true);
    // Gives the popup time to finish opening before its colour is read.
    for (int i = 0; i < 30; ++i) frontend_->frame();
    snap();
    EXPECT_TRUE(near(at(0, 300), 0, 255, 0));
}

// An interstitial is shown just before the next screen loads: its card stays on top.
TEST_F(Drawing, AnAdvertisingCardStaysOverAScreenMadeAfterIt) {
    ludo::ads::HouseAdCard::Show(ludo::ads::HouseAdCard::Kind::Interstitial, "red", [](bool) {});
    // It covers the whole canvas and is created later than the card, so the centre stays red only
    // if the card is drawn above it.
    image("Screen", {0, 0}, {720, 1280}, eng::Color::bytes(0, 0, 255));
    snap();
    EXPECT_TRUE(near(at(0, 0), 255, 0, 0));
}

TEST_F(Drawing, TintScalesThePictureColour) {
    // Half of the picture's red, 255, is about 128. The full green and blue factors change
    // nothing, because the picture has neither.
    image("Tinted", {0, 0}, {100, 100}, eng::Color{0.5f, 1, 1, 1})->setPicture("red");
    snap();
    EXPECT_TRUE(near(at(0, 0), 128, 0, 0));
}

TEST_F(Drawing, FillCutsFromTheLeftFromTheBottomAndClockwiseFromTheTop) {
    // No fill method is set, so this checks the default. The bar spans x from -300 to -100 and
    // half of it ends at -200: -250 is lit and -150 is not.
    eng::Image* bar = image("Bar", {-200, 0}, {200, 40}, eng::Color::white());
    bar->setFillAmount(0.5f);
    eng::Image* column = image("Column", {200, 0}, {40, 200}, eng::Color::white());
    column->setFillMethod(eng::Image::FillMethod::Vertical);
    // The column spans y from -100 to 100, so a quarter from the bottom ends at -50: -80 is lit
    // and 0 is not.
    column->setFillAmount(0.25f);
    eng::Image* ring = image("Ring", {0, -300}, {200, 200}, eng::Color::white());
    ring->setFillMethod(eng::Image::FillMethod::Radial);
    // A quarter turn from the top fills the upper right part of the square, x from 0 to 100 and y
    // from -300 to -200. The three points checked lie in that quarter, in the one to its left and
    // in the one below.
    ring->setFillAmount(0.25f);
    snap();
    EXPECT_TRUE(near(at(-250, 0), 255, 255, 255));
    EXPECT_FALSE(near(at(-150, 0), 255, 255, 255));
    EXPECT_TRUE(near(at(200, -80), 255, 255, 255));
    EXPECT_FALSE(near(at(200, 0), 255, 255, 255));
    EXPECT_TRUE(near(at(50, -250), 255, 255, 255));    // the quarter after twelve o'clock
    EXPECT_FALSE(near(at(-50, -250), 255, 255, 255));  // nothing before it
    EXPECT_FALSE(near(at(50, -350), 255, 255, 255));
}

TEST_F(Drawing, PreservedAspectLeavesBandsAndRotationTurnsThePicture) {
    eng::Image* kept = image("Kept", {0, 0}, {200, 200}, eng::Color::white());
    kept->setPicture("wide");
    // The 40 by 20 picture fits the 200 square as 200 by 100, so it covers y from -50 to 50: 40 is
    // inside and 70 in the empty band.
    kept->setPreserveAspect(true);
    eng::Image* turned = image("Turned", {0, 400}, {200, 20}, eng::Color::white());
    turned->setPicture("red");
    // Turned about its centre at (0, 400), the 200 by 20 bar covers y from 300 to 500 but only 10
    // units either side of x = 0.
    turned->transform().setLocalEulerAngles({0, 0, 90});
    snap();
    EXPECT_TRUE(near(at(0, 40), 255, 0, 0));
    EXPECT_FALSE(near(at(0, 70), 255, 0, 0));  // the picture is half as tall as wide
    EXPECT_TRUE(near(at(0, 480), 255, 0, 0));  // a bar stood upright
    EXPECT_FALSE(near(at(80, 400), 255, 0, 0));
}

TEST_F(Drawing, TextIsDrawnInsideItsRectangleEvenWhenTooLong) {
    eng::GameObject* o = frontend_->runtime().createObject("Label");
    o->transform().setSize({200, 40});
    auto* text = o->add<eng::Text>();
    text->setText("A rather long label that cannot fit at this size");
    text->setFontSize(40);
    snap();
    int inside = 0, outside = 0;
    for (int x = -150; x <= 150; x += 2)
        for (int y = -40; y <= 40; y += 2) {
            // The background's red is about 16, so a value above 128 can only come from the
            // letters.
            const bool lit = at(x, y).r > 128;
            (std::abs(x) <= 102 && std::abs(y) <= 22 ? inside : outside) += lit;
        }
    // Without this lower bound a label that drew nothing would pass. The rectangle reaches 100 by
    // 20 from the centre, and the count allows 2 units more for soft edges.
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

TEST(FillPolygon, RadialFanFollowsTheSquaresEdge) {
    // The outline lies in a unit square with y up. Its first point is the centre, and the rest
    // follow the edge clockwise, so half a turn never goes left of x = 0.5.
    const auto half = SceneRenderer::fillPolygon(SceneRenderer::Fill::Radial, 0.5);
    EXPECT_EQ(half.front(), (eng::Vec2{0.5, 0.5}));
    EXPECT_NEAR(half[1].x, 0.5, 1e-9);  // starts at twelve o'clock
    EXPECT_NEAR(half[1].y, 1, 1e-9);
    EXPECT_NEAR(half.back().x, 0.5, 1e-9);  // half way round: six o'clock
    EXPECT_NEAR(half.back().y, 0, 1e-9);
    for (const eng::Vec2& p : half) EXPECT_GE(p.x, 0.5 - 1e-9);
    // With nothing to fill only the centre remains, which encloses no area.
    EXPECT_EQ(SceneRenderer::fillPolygon(SceneRenderer::Fill::Radial, 0).size(), 1u);
}

}  // namespace
}  // namespace app
