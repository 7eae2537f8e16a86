#pragma once

#include <algorithm>

#include "engine/Vec2.h"

namespace app {

// The portrait canvas (720 x 1280 units, origin at its centre, y up) fitted into a pixel
// target of any size with bars on the long sides; pixels have y down.
struct Letterbox {
    static constexpr double kCanvasWidth = 720;
    static constexpr double kCanvasHeight = 1280;

    double pixelsPerUnit = 1;
    double offsetX = 0;
    double offsetY = 0;

    static Letterbox fit(int pixelWidth, int pixelHeight) {
        const double k = std::min(pixelWidth / kCanvasWidth, pixelHeight / kCanvasHeight);
        return {k, (pixelWidth - kCanvasWidth * k) / 2, (pixelHeight - kCanvasHeight * k) / 2};
    }
    eng::Vec2 toPixel(eng::Vec2 canvas) const {
        return {offsetX + (canvas.x + kCanvasWidth / 2) * pixelsPerUnit,
                offsetY + (kCanvasHeight / 2 - canvas.y) * pixelsPerUnit};
    }
    eng::Vec2 toCanvas(eng::Vec2 pixel) const {
        return {(pixel.x - offsetX) / pixelsPerUnit - kCanvasWidth / 2,
                kCanvasHeight / 2 - (pixel.y - offsetY) / pixelsPerUnit};
    }
};

}  // namespace app
