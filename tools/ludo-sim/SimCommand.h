#pragma once

#include <CLI/CLI.hpp>

namespace ludo::sim {

// Each subcommand lives in its own file and adds itself to the program here; its
// callback runs when it is chosen and writes the program's exit status.
void addMovesCommand(CLI::App& app, int& status);
void addPlayCommand(CLI::App& app, int& status);
void addOnlineCommand(CLI::App& app, int& status);

}  // namespace ludo::sim
