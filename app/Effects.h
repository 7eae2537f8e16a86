#pragma once

#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/Vec2.h"

namespace app {

// Short-lived particles drawn over the screen: bursts on a kick or a finish, the trail of
// a walking token. Purely visual; positions are canvas units.
class Effects {
public:
    enum class Shape { Dot, Star };
    struct Particle {
        eng::Vec2 position;
        eng::Vec2 velocity;
        double life = 0;
        double age = 0;
        double size = 0;
        eng::Color color;
        Shape shape = Shape::Dot;
    };

    void burst(eng::Vec2 at, eng::Color color, int count, Shape shape);
    void trail(eng::Vec2 at, eng::Color color);
    void advance(double seconds);
    void clear() { particles_.clear(); }

    const std::vector<Particle>& particles() const { return particles_; }

private:
    double random();

    std::vector<Particle> particles_;
    std::uint32_t seed_ = 12345;
};

}  // namespace app
