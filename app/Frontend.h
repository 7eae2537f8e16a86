#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/InputRouter.h"
#include "app/PictureCache.h"
#include "app/Stage.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace eng {
class GameObject;
class HeadlessRunner;
class Runtime;
}  // namespace eng

namespace app {

class Presenter;

// The running front end: the runtime, what is on screen and the input, either in a
// resizable portrait window on the real clock (60 frames a second, vsync where the driver
// has it) or headless in virtual time, optionally drawing into an offscreen 720 x 1280
// surface with the software renderer (screenshots, benchmarks).
class Frontend {
public:
    enum class Mode { Window, Headless, Offscreen };
    struct Options {
        Mode mode = Mode::Window;
        int windowWidth = 540;
        int windowHeight = 960;
        PictureCache::Source pictures;
    };
    static constexpr double kFramesPerSecond = 60;

    explicit Frontend(Options options);
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    // False when no window could be opened (no display); the log says why.
    bool ok() const { return ok_; }
    Mode mode() const { return mode_; }
    eng::Runtime& runtime();
    InputRouter& input() { return *input_; }
    const Stage& stage() const { return stage_; }
    // The object drawn with the selection ring (keyboard play), asked each frame.
    void setSelection(std::function<const eng::GameObject*()> selection) {
        selection_ = std::move(selection);
    }
    // Called at the end of every frame.
    void setOnFrame(std::function<void()> onFrame) { onFrame_ = std::move(onFrame); }
    // Told when the person closes the window, before the run ends.
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

    // A person's click at a canvas point, or a key pressed and let go, over two frames. In
    // the window they go through SDL's event queue as real mouse and key events.
    void click(eng::Vec2 canvasPoint);
    void key(const KeyPress& press);

    // One frame: events, the game's step, the stage, the picture.
    void frame();
    // Until the window is closed or the game quits.
    void run();
    bool running() const;
    // False without a picture (plain headless) or when the file cannot be written.
    bool screenshot(const std::filesystem::path& file);
    bool draws() const { return presenter_ != nullptr; }
    // The SDL renderer drawing the picture ("software", "opengl", ...); empty headless.
    std::string rendererName() const;
    // Draws the current stage into the window's back buffer or the offscreen surface.
    void draw();
    // Whether what stays unchanged is drawn once and kept (the default); off, every
    // frame is drawn whole, the picture the kept one must equal.
    void setLayered(bool layered);

private:
    void pumpEvents();
    eng::Vec2 canvasPoint(int windowX, int windowY) const;
    eng::Vec2 windowPoint(eng::Vec2 canvasPoint) const;

    Mode mode_;
    bool ok_ = false;
    bool closed_ = false;
    std::unique_ptr<eng::HeadlessRunner> headless_;
    std::unique_ptr<eng::Runtime> live_;
    Stage stage_;
    std::unique_ptr<InputRouter> input_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* offscreen_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Presenter> presenter_;
    std::function<const eng::GameObject*()> selection_;
    std::function<void()> onClose_;
    std::function<void()> onFrame_;
    double lastFrame_ = -1;
    bool vsync_ = false;
};

}  // namespace app
