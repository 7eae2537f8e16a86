// ludo-sim: headless runs of the game for tools, tests and tuning.
#include <CLI/CLI.hpp>

#include "tools/ludo-sim/SimCommand.h"

int main(int argc, char** argv) {
    CLI::App app{"ludo-sim: headless matches and analysis"};
    app.require_subcommand(1);
    int status = 0;
    ludo::sim::addMovesCommand(app, status);
    ludo::sim::addPlayCommand(app, status);
    ludo::sim::addOnlineCommand(app, status);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version end well; every refused command line ends with status 2, like
        // the arguments the subcommands refuse themselves.
        return app.exit(e) == 0 ? 0 : 2;
    }
    return status;
}
