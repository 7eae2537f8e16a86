/*
 * Simulates short-lived particles: burst and trail add them, and advance ages, moves and slows
 * them by the frame's time, then removes those whose age has reached their life.
 */
#include "app/Effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {

double Effects::random() {
    // A small private generator: effects must not draw from the game's seeded random.
    seed_ = seed_ * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^24 give a value from 0 up to but not including 1.
    return (seed_ >> 8) / static_cast<double>(1u << 24);
}

void Effects::burst(eng::Vec2 at, eng::Color color, int count, Shape shape) {
    for (int i = 0; i < count; ++i) {
        // Each particle gets its own sector: with count 4, particle 1 flies somewhere between 90
        // and 180 degrees.
        const double angle = 2 * std::numbers::pi * (i + random()) / count;
        const double speed = 120 + 160 * random();
        particles_.push_back({at,
                              {std::cos(angle) * speed, std::sin(angle) * speed},
                              0.45 + 0.3 * random(),
                              0,
                              shape == Shape::Star ? 14 + 8 * random() : 6 + 4 * random(),
                              color,
                              shape});
    }
}

void Effects::trail(eng::Vec2 at, eng::Color color) {
    particles_.push_back({at, {0, 0}, 0.3, 0, 10, color.withAlpha(0.5f), Shape::Dot});
}

void Effects::advance(double seconds) {
    for (Particle& p : particles_) {
        p.age += seconds;
        p.position = p.position + p.velocity * seconds;
        // At 1/60 s this keeps 95% of the speed; the clamp stops steps over 1/3 s from reversing
        // it.
        p.velocity = p.velocity * std::max(0.0, 1 - 3 * seconds);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace app
