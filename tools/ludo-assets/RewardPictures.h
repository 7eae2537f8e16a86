#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ludo_assets {

// The pictures of the reward popups: the five wheels (their sectors where the wheel pays
// them), its pointer and lamps, the die faces, the weekly tiles and the small icons.
// Writes each as <folder>/<name>.png and returns the names.
std::vector<std::string> drawRewardPictures(const std::filesystem::path& folder);

}  // namespace ludo_assets
