// The desktop game: a portrait window with the menu (or straight into the offline match
// the options name), or the same game headless in virtual time for tools and tests,
// optionally driven by an input script.
#include <SDL.h>
#include <malloc.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <vector>

#include "app/AssetFolder.h"
#include "app/AudioOutput.h"
#include "app/DesktopServices.h"
#include "app/Frontend.h"
#include "app/GameSession.h"
#include "app/KeyboardPlay.h"
#include "app/ScriptRunner.h"
#include "engine/AssetStore.h"
#include "engine/Clock.h"
#include "engine/Runtime.h"

int main(int argc, char** argv) {
    // Decoded pictures are large and short-lived: allocated as mappings of their own, their
    // memory goes back to the system once they are uploaded, whichever thread decoded them.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    using TARN::LUDO::LDRuleEnum;
    CLI::App cli{"Ludo: three rule sets, two to six seats, against the computer"};
    bool headless = false;
    std::string script;
    std::string screenshotDir;
    std::filesystem::path assets = LUDO_ASSET_DIR;
    app::GameSession::Options session;
    session.profile = app::GameSession::defaultProfile();
    const std::map<std::string, LDRuleEnum> rules{{"ludo", LDRuleEnum::INDIA},
                                                  {"aeroplane", LDRuleEnum::CHINA},
                                                  {"dont-get-angry", LDRuleEnum::GERMANY}};
    cli.add_flag("--headless", headless, "no window: virtual time, nothing shown");
    cli.add_option("--script", script, "play this input script, then quit (see docs/testing.md)");
    cli.add_option("--screenshot-dir", screenshotDir,
                   "save a PNG at each scripted check and screenshot (headless draws offscreen)");
    // Any of these opens that match straight away instead of the menu.
    const std::vector<CLI::Option*> matchOptions{
        cli.add_option("--rule", session.rule, "ludo, aeroplane or dont-get-angry")
            ->transform(CLI::CheckedTransformer(rules, CLI::ignore_case)),
        cli.add_option("--seats", session.seats, "2 to 6 (Ludo only; the others seat four)"),
        cli.add_option("--tokens", session.tokens, "tokens per seat, 2 to 4"),
        cli.add_option("--bet", session.bet, "chips each seat stakes")};
    cli.add_flag("--auto", session.autoPlay, "the computer plays your seat too");
    cli.add_option("--assets", assets, "folder of the built assets");
    cli.add_option("--profile", session.profile, "folder of the player's profile");
    cli.add_option("--rooms", session.rooms,
                   "rooms server of online play, host[:port] or off (default: $LUDO_ROOMS, "
                   "else 127.0.0.1:5055)");
    CLI11_PARSE(cli, argc, argv);
    // A headless run without a script has no one to set a match up, so it plays one.
    session.menu = std::none_of(matchOptions.begin(), matchOptions.end(),
                                [](const CLI::Option* o) { return o->count() > 0; }) &&
                   !(headless && script.empty());
    if (!session.rooms.empty() && session.rooms != "off" &&
        !app::GameSession::roomsSettings(session.rooms)) {
        std::cerr << "ludo: --rooms " << session.rooms << " is not host[:port]\n";
        return 2;
    }
    if (const std::string refused = app::GameSession::refusal(session); !refused.empty()) {
        std::cerr << "ludo: " << refused << "\n";
        return 2;
    }

    const double launched = eng::Clock::current().monotonicSeconds();
    app::Frontend::Options options;
    options.mode = !headless               ? app::Frontend::Mode::Window
                   : screenshotDir.empty() ? app::Frontend::Mode::Headless
                                           : app::Frontend::Mode::Offscreen;
    // The store lives in the runtime, which the front end makes; pictures are read lazily.
    eng::AssetStore* store = nullptr;
    options.pictures = [&store](std::string_view name) { return store->picture(name); };
    app::Frontend frontend(options);
    store = &frontend.runtime().assets();
    if (!app::loadAssetFolder(assets, *store)) {
        std::cerr << "ludo: the game's files in " << assets.string()
                  << " are missing or damaged; build the target ludo_assets\n";
        return 3;
    }
    if (!frontend.ok()) {
        std::cerr << "ludo: cannot open the window; try --headless\n";
        return 3;
    }
    std::unique_ptr<app::AudioOutput> audio;
    if (!headless)
        audio = std::make_unique<app::AudioOutput>(
            [store](std::string_view name) { return store->sound(name); });
    app::GameSession game(frontend.runtime(), session, audio.get());
    app::KeyboardPlay keyboard(frontend.runtime());
    frontend.input().setGameKeys(
        [&](const app::KeyPress& press) { return keyboard.handle(press); });
    frontend.setSelection([&] { return keyboard.selected(); });
    app::DesktopServices desktop(frontend, !headless);
    frontend.setOnFrame([&] {
        game.frame();
        desktop.frame();
    });
    frontend.setOnClose([&] { game.close(); });
    frontend.frame();
    if (!headless)
        std::cerr << "ludo: first frame after "
                  << static_cast<int>((eng::Clock::current().monotonicSeconds() - launched) * 1000)
                  << " ms (" << frontend.rendererName() << " renderer)\n";

    if (!script.empty()) {
        std::ifstream in(script);
        if (!in) {
            std::cerr << "ludo: cannot read script " << script << "\n";
            return 2;
        }
        app::ScriptRunner runner(frontend, screenshotDir);
        if (!runner.run(in, script)) {
            std::cerr << runner.failure() << "\n";
            return 1;
        }
        return 0;
    }
    if (headless) {
        // Without a script the headless game plays its match to the end.
        while (frontend.running() && !game.matchOver()) frontend.frame();
        return 0;
    }
    frontend.run();
    return 0;
}
