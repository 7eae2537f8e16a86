// ludo-assets: builds the game's screens, texts and protected bundles from assets/.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>

#include "engine/AssetBundle.h"
#include "engine/ScreenData.h"
#include "match/LDGameSceneBuilder.h"
#include "tools/ludo-assets/BundlePacker.h"
#include "tools/ludo-assets/OutputFile.h"
#include "tools/ludo-assets/ScreenCheck.h"
#include "tools/ludo-assets/ScreenSources.h"
#include "tools/ludo-assets/SourceError.h"
#include "tools/ludo-assets/TextSources.h"
#include "tools/ludo-assets/pictures/PictureRenderer.h"
#include "tools/ludo-assets/sounds/SoundSynth.h"

namespace fs = std::filesystem;
using eng::AssetBundle;
using eng::AssetStore;
using TARN::LUDO::LDRuleEnum;

namespace {

// Each screen's bundle and, for board screens, the rule set whose builder fills it.
struct ScreenBundle {
    const char* screen;
    const char* bundle;
    // Empty for a screen without a board, which then has no looked-up objects to check.
    std::optional<LDRuleEnum> boardRule;
};
constexpr ScreenBundle kScreens[] = {
    {"GameIndia", "gamescene6", LDRuleEnum::INDIA},
    {"GameChina", "gamechinasceneonline", LDRuleEnum::CHINA},
    {"GameGermany", "gamegermanysceneonline", LDRuleEnum::GERMANY},
    {"Menu", "menuscene", std::nullopt},
    {"GameOnline", "gamesceneonline", LDRuleEnum::INDIA},
};

// The screen compiled and checked; the problems go to the error stream.
std::string compileScreen(const ludo_assets::ScreenSources& sources, const ScreenBundle& entry,
                          const std::set<std::string>& pictures, int& problems) {
    // Sources that cannot be compiled or parsed throw and end the run, while findings of the check
    // are only counted, so later screens still get examined.
    const std::string compiled = sources.compile(entry.screen);
    std::string error;
    // Parsing the fresh text back shows that it can be loaded as a screen and gives the check its
    // object tree.
    const std::optional<eng::ScreenData> data = eng::ScreenData::parse(compiled, error);
    if (!data) throw ludo_assets::SourceError(std::string("screen ") + entry.screen + ": " + error);
    const auto lookedUp = entry.boardRule
                              ? TARN::LUDO::LDGameSceneBuilder::LookedUpObjects(*entry.boardRule)
                              : std::vector<std::string>{};
    for (const std::string& problem :
         ludo_assets::ScreenCheck::problems(*data, pictures, lookedUp)) {
        std::cerr << "ludo-assets: " << problem << "\n";
        ++problems;
    }
    return compiled;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"ludo-assets: builds the game's assets and protected bundles"};
    // The default paths are relative to the working directory. The existence checks apply to
    // values given on the command line.
    fs::path sources = "assets";
    fs::path keysFile = "settings/bundle-keys.txt";
    fs::path out = "build/assets";
    fs::path contactSheet;
    app.add_option("--sources", sources, "the assets folder of the checkout")
        ->check(CLI::ExistingDirectory);
    app.add_option("--keys", keysFile, "the bundle keys settings file")->check(CLI::ExistingFile);
    app.add_option("--out", out, "where the built assets go");
    app.add_option("--contact-sheet", contactSheet, "also write every picture into one PNG");
    // This macro returns from main itself on a bad command line or a help request.
    CLI11_PARSE(app, argc, argv);

    try {
        const ludo_assets::BundleKeys keys = ludo_assets::BundleKeys::read(keysFile);
        const ludo_assets::ScreenSources screens(sources / "screens");
        // A std::map never moves its entries, so the reference to "duplicate" taken below stays
        // valid while the screen loop adds more bundles.
        std::map<std::string, AssetBundle> bundles;
        // Pictures and sounds are shared by every screen, so they travel in "duplicate".
        AssetBundle& shared = bundles["duplicate"];
        std::set<std::string> pictures;
        auto rendered =
            ludo_assets::PictureRenderer::render(ludo_assets::PictureCatalog::standard());
        // The sheet has to be made before the loop below moves the PNG bytes out of the rendered
        // pictures.
        if (!contactSheet.empty())
            ludo_assets::writeOutput(contactSheet,
                                     ludo_assets::PictureRenderer::contactSheet(rendered));
        ludo_assets::PictureRenderer::releaseCaches();
        for (auto& picture : rendered) {
            // The set of names must be complete before the first screen is compiled, because the
            // check treats a name outside it as a picture that was not drawn.
            pictures.insert(picture.name);
            shared.assets.push_back(
                {AssetStore::Kind::Picture, picture.name, std::move(picture.png)});
        }
        for (auto& [name, wav] : ludo_assets::synthesiseSounds())
            shared.assets.push_back({AssetStore::Kind::Sound, name, std::move(wav)});

        int problems = 0;
        for (const ScreenBundle& entry : kScreens) {
            std::string compiled = compileScreen(screens, entry, pictures, problems);
            // Readable copies for tools and tests; the game reads only the bundles.
            ludo_assets::writeOutput(out / "screens" / (std::string(entry.screen) + ".json"),
                                     compiled);
            // The first use of a bundle name creates the bundle. Menu, for example, goes into
            // "menuscene" with the scene path screens/Menu.screen.
            AssetBundle& bundle = bundles[entry.bundle];
            bundle.scenePaths.push_back(std::string("screens/") + entry.screen + ".screen");
            bundle.assets.push_back({AssetStore::Kind::Screen, entry.screen, std::move(compiled)});
        }
        // Stopping only after the loop lets one run report the problems of all screens. Texts are
        // not read and nothing is packed in that case.
        if (problems > 0) {
            std::cerr << "ludo-assets: " << problems << " problems; no bundle was written\n";
            return 1;
        }
        AssetBundle& data = bundles["datajson"];
        for (auto& [name, text] : ludo_assets::TextSources::read(sources / "texts"))
            data.assets.push_back({AssetStore::Kind::Text, name, std::move(text)});
        ludo_assets::BundlePacker(keys).pack(bundles, out / "StreamingAssets");
    } catch (const std::exception& e) {
        std::cerr << "ludo-assets: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
