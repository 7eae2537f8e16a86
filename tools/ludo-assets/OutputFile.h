#pragma once

#include <filesystem>
#include <string_view>

namespace ludo_assets {

// Writes a whole output file beside its place and renames it there, so an interrupted run
// never leaves half a file that a later build would take for done.
void writeOutput(const std::filesystem::path& file, std::string_view bytes);

}  // namespace ludo_assets
