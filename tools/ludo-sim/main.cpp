// ludo-sim: headless runs of the game for tools, tests and tuning.
#include <CLI/CLI.hpp>

#include "tools/ludo-sim/SimCommand.h"

int main(int argc, char** argv) {
    CLI::App app{"ludo-sim: headless matches and analysis"};
    app.require_subcommand(1);
    int status = 0;
    ludo::sim::addDemoCommand(app, status);
    ludo::sim::addMovesCommand(app, status);
    ludo::sim::addPlayCommand(app, status);
    CLI11_PARSE(app, argc, argv);
    return status;
}
