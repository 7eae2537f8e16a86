#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace ludo_assets {

// Turns the hand-edited sources of one screen (assets/screens/<Screen>/<Screen>.json and
// the files it includes) into compiled screen text: includes replaced by the files'
// objects, generated parts (board cells, seats) filled in from the game's own layout
// code, picture sets spelled out. Throws SourceError naming the file and the problem.
class ScreenSources {
public:
    explicit ScreenSources(std::filesystem::path screensRoot) : root_(std::move(screensRoot)) {}

    // The screens that have a root file, in name order.
    std::vector<std::string> screens() const;
    std::string compile(const std::string& screen) const;
    // Every file read by the last compile, for the build's dependency list.
    const std::set<std::filesystem::path>& filesRead() const { return read_; }

private:
    const std::filesystem::path root_;
    mutable std::set<std::filesystem::path> read_;
};

}  // namespace ludo_assets
