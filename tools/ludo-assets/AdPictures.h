#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ludo_assets {

// The pictures of our house advertisements, drawn here so that nobody has to paint them:
// a banner strip or a full-screen card with the feature's emblem, a headline, a line of
// text and a call to action.
struct AdPicture {
    enum class Emblem { Wheel, Dice, Calendar, Aeroplane, Globe };

    std::string name;  // the picture's name, as the creatives of the server give it
    int width = 0;
    int height = 0;
    Emblem emblem = Emblem::Wheel;
    std::string headline;
    std::string line;
    std::string action;
    std::uint32_t top = 0;  // background gradient, 0xRRGGBB
    std::uint32_t bottom = 0;
    // Pixels per unit: the full-screen cards are written at one, since the software
    // renderer draws a picture over about 1100 pixels tall with its two halves apart.
    int scale = 2;
};

const std::vector<AdPicture>& AdPictures();

// Writes every picture as <folder>/<name>.png; returns the files written.
std::vector<std::filesystem::path> drawAdPictures(const std::filesystem::path& folder);

}  // namespace ludo_assets
