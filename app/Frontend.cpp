/*
 * Runs the game loop in one of three ways: with a window, with an offscreen picture, or headless
 * without a renderer. The constructor builds the runtime and the input router first and then what
 * the mode needs for drawing; ok_ becomes true only if that succeeds. Each call of frame takes one
 * step: events and pacing in a window, then the runtime step, the stage update, drawing to the
 * window and the onFrame_ callback. click and key feed input and run the frames that process it,
 * so they advance the game.
 */
#include "app/Frontend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "app/Presenter.h"
#include "engine/Clock.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace app {

namespace {

// The reverse of keyOf, used to build synthetic key events. A digit is added to SDLK_0, so 4 gives
// the code of the main 4 key.
SDL_Keycode keycodeOf(const KeyPress& press) {
    switch (press.key) {
        case Key::Escape:
            return SDLK_ESCAPE;
        case Key::Enter:
            return SDLK_RETURN;
        case Key::Space:
            return SDLK_SPACE;
        case Key::Tab:
            return SDLK_TAB;
        case Key::Backspace:
            return SDLK_BACKSPACE;
        case Key::Left:
            return SDLK_LEFT;
        case Key::Right:
            return SDLK_RIGHT;
        case Key::Up:
            return SDLK_UP;
        case Key::Down:
            return SDLK_DOWN;
        case Key::Digit:
            return SDLK_0 + press.digit;
    }
    return SDLK_UNKNOWN;
}

// Several SDL keys may share one Key, such as both enter keys; a key without a counterpart gives
// nullopt and pumpEvents drops it.
std::optional<KeyPress> keyOf(const SDL_KeyboardEvent& e) {
    KeyPress press;
    press.shift = (e.keysym.mod & KMOD_SHIFT) != 0;
    const SDL_Keycode k = e.keysym.sym;
    if (k >= SDLK_0 && k <= SDLK_9) {
        press.key = Key::Digit;
        press.digit = k - SDLK_0;
        return press;
    }
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) {
        press.key = Key::Digit;
        // The keypad range starts at 1, hence the +1: SDLK_KP_3 lies 2 above SDLK_KP_1 and gives
        // 3.
        press.digit = k - SDLK_KP_1 + 1;
        return press;
    }
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            press.key = Key::Escape;
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            press.key = Key::Enter;
            break;
        case SDLK_SPACE:
            press.key = Key::Space;
            break;
        case SDLK_TAB:
            press.key = Key::Tab;
            break;
        case SDLK_BACKSPACE:
            press.key = Key::Backspace;
            break;
        case SDLK_LEFT:
            press.key = Key::Left;
            break;
        case SDLK_RIGHT:
            press.key = Key::Right;
            break;
        case SDLK_UP:
            press.key = Key::Up;
            break;
        case SDLK_DOWN:
            press.key = Key::Down;
            break;
        default:
            return std::nullopt;
    }
    return press;
}

}  // namespace

Frontend::Frontend(Options options) : mode_(options.mode) {
    // Exactly one of live_ and headless_ is created, and runtime() and running() rely on that to
    // choose.
    if (mode_ == Mode::Window) {
        live_ = std::make_unique<eng::Runtime>();
    } else {
        headless_ = std::make_unique<eng::HeadlessRunner>(kFramesPerSecond);
    }
    input_ = std::make_unique<InputRouter>(runtime(), stage_.drawList());
    if (mode_ == Mode::Headless) {
        ok_ = true;
        return;
    }
    // SDL reads this hint when a texture is created, so it has to be set before the presenter
    // exists.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (mode_ == Mode::Window) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            eng::Log::error(std::string("window: ") + SDL_GetError());
            return;
        }
        window_ = SDL_CreateWindow("Ludo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.windowWidth, options.windowHeight,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) {
            eng::Log::error(std::string("window: ") + SDL_GetError());
            return;
        }
        SDL_SetWindowMinimumSize(window_, 270, 480);
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Machines without an accelerated renderer fall back to software drawing, which is asked
        // for without vsync.
        if (renderer_ == nullptr)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        // Vsync is a request the driver may not grant, so the real flag is read back; frame does
        // its own waiting when it is missing.
        SDL_RendererInfo info{};
        if (renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0)
            vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        SDL_StartTextInput();
    } else {
        offscreen_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(Letterbox::kCanvasWidth),
                                                    static_cast<int>(Letterbox::kCanvasHeight), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
        if (offscreen_ != nullptr) renderer_ = SDL_CreateSoftwareRenderer(offscreen_);
    }
    if (renderer_ == nullptr) {
        eng::Log::error(std::string("renderer: ") + SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    presenter_ = std::make_unique<Presenter>(renderer_, std::move(options.pictures));
    ok_ = true;
}

Frontend::~Frontend() {
    // Torn down in reverse order of creation: the presenter works with the renderer, and the
    // renderer draws into the surface or window.
    presenter_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (offscreen_ != nullptr) SDL_FreeSurface(offscreen_);
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

eng::Runtime& Frontend::runtime() {
    return headless_ ? headless_->runtime() : *live_;
}

bool Frontend::running() const {
    const eng::Runtime& rt = headless_ ? headless_->runtime() : *live_;
    return !closed_ && !rt.quitRequested();
}

// Mouse positions are in window units, which can differ from pixels on high-density displays. With
// a window 540 wide and an output 1080 wide, x = 100 becomes pixel 200 before the letterbox maps
// it to the canvas.
eng::Vec2 Frontend::canvasPoint(int windowX, int windowY) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    const eng::Vec2 pixel{windowX * static_cast<double>(pw) / ww,
                          windowY * static_cast<double>(ph) / wh};
    return presenter_->letterbox().toCanvas(pixel);
}

// The inverse of canvasPoint, with the steps in reverse order; both need a window and a presenter.
eng::Vec2 Frontend::windowPoint(eng::Vec2 canvasPoint) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    const eng::Vec2 pixel = presenter_->letterbox().toPixel(canvasPoint);
    return {pixel.x * ww / pw, pixel.y * wh / ph};
}

// Press and release each get a frame of their own, so the game steps once with the button held. In
// a window the click goes through SDL's event queue and takes the same path as a real one, with
// the position rounded to whole window units.
void Frontend::click(eng::Vec2 canvasPoint) {
    if (window_ == nullptr) {
        input_->pointerDown(canvasPoint);
        frame();
        input_->pointerUp(canvasPoint);
        frame();
        return;
    }
    const eng::Vec2 at = windowPoint(canvasPoint);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.button.type = type;
        e.button.windowID = SDL_GetWindowID(window_);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(std::lround(at.x));
        e.button.y = static_cast<Sint32>(std::lround(at.y));
        SDL_PushEvent(&e);
        frame();
    }
}

void Frontend::key(const KeyPress& press) {
    if (window_ == nullptr) {
        input_->keyDown(press);
        frame();
        input_->keyUp(press);
        frame();
        return;
    }
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.key.type = type;
        e.key.windowID = SDL_GetWindowID(window_);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = keycodeOf(press);
        e.key.keysym.mod = press.shift ? KMOD_LSHIFT : KMOD_NONE;
        SDL_PushEvent(&e);
        frame();
    }
}

void Frontend::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                // The frame in progress is still finished after the callback; run sees closed_
                // only before the next one.
                if (onClose_) onClose_();
                closed_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input_->pointerDown(canvasPoint(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input_->pointerUp(canvasPoint(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                // Motion counts only while the left button is held, so hovering does not reach the
                // router.
                if ((e.motion.state & SDL_BUTTON_LMASK) != 0)
                    input_->pointerMove(canvasPoint(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                input_->wheel(canvasPoint(x, y), e.wheel.preciseY);
                break;
            }
            case SDL_KEYDOWN:
                if (auto press = keyOf(e.key)) input_->keyDown(*press);
                break;
            case SDL_KEYUP:
                if (auto press = keyOf(e.key)) input_->keyUp(*press);
                break;
            case SDL_TEXTINPUT:
                input_->text(e.text.text);
                break;
            case SDL_RENDER_TARGETS_RESET:
                // SDL sends this when the contents of render targets are lost, so whatever was
                // drawn into them has to be made again.
                if (presenter_ != nullptr) presenter_->targetsReset();
                break;
            default:
                break;
        }
    }
}

void Frontend::frame() {
    double realSeconds = 1 / kFramesPerSecond;
    if (window_ != nullptr) {
        pumpEvents();
        const double now = eng::Clock::current().monotonicSeconds();
        // A negative lastFrame_ means no frame has run yet. If 10 ms have passed since the last
        // one, about 6.7 ms remain, and the cast makes it a 6 ms delay.
        if (!vsync_ && lastFrame_ >= 0) {
            // Without vsync the frame waits out the rest of its sixtieth of a second.
            const double wait = 1 / kFramesPerSecond - (now - lastFrame_);
            if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
        // The clock is read again so that the wait counts as frame time. The cap keeps a long
        // stall from making a huge step: 2 s counts as 1/3 s.
        const double after = eng::Clock::current().monotonicSeconds();
        realSeconds = lastFrame_ < 0 ? realSeconds : std::min(after - lastFrame_, 1.0 / 3);
        lastFrame_ = after;
        live_->step();
    } else {
        headless_->step();
    }
    // Runs after the step, so the stage takes in what this frame's input and game logic changed.
    stage_.update(runtime(), realSeconds);
    // Offscreen frames are drawn only when a picture is asked for.
    if (window_ != nullptr) {
        draw();
        SDL_RenderPresent(renderer_);
    }
    if (onFrame_) onFrame_();
}

void Frontend::run() {
    while (running()) frame();
}

bool Frontend::screenshot(const std::filesystem::path& file) {
    // Headless mode has no presenter, so there is no picture to save.
    if (presenter_ == nullptr) return false;
    // A window's back buffer is undefined after it was shown, so the frame is drawn again.
    draw();
    return presenter_->screenshot(file);
}

std::string Frontend::rendererName() const {
    SDL_RendererInfo info{};
    if (renderer_ == nullptr || SDL_GetRendererInfo(renderer_, &info) != 0) return {};
    return info.name;
}

void Frontend::setLayered(bool layered) {
    if (presenter_ != nullptr) presenter_->setLayered(layered);
}

void Frontend::draw() {
    if (presenter_ == nullptr) return;
    // selection_ is optional; without it the presenter gets a null selection.
    presenter_->draw(stage_,
                     {input_->pressed(), input_->focused(), selection_ ? selection_() : nullptr});
}

}  // namespace app
