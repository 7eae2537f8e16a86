#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ludo_assets {

// The pictures of our house advertisements, drawn here so that nobody has to paint them:
// a banner strip or a full-screen card with the feature's emblem, a headline, a line of
// text and a call to action (the family addAdPictures of the catalog).
struct AdPicture {
    enum class Emblem { Wheel, Dice, Calendar, Aeroplane, Globe };

    std::string name;  // the picture's name, as the creatives of the server give it
    // The size the game shows it at.
    int width = 0;
    int height = 0;
    Emblem emblem = Emblem::Wheel;
    std::string headline;
    std::string line;
    std::string action;
    std::uint32_t top = 0;  // background gradient, 0xRRGGBB
    std::uint32_t bottom = 0;
    // The full-screen cards are drawn at half their shown size (so one pixel a unit once
    // doubled), since the software renderer draws a picture over about 1100 pixels tall
    // with its two halves apart.
    double drawnScale = 1;
};

const std::vector<AdPicture>& AdPictures();

}  // namespace ludo_assets
