// ludo-assets: compiles the screen sources into the screens the game loads.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "engine/ScreenData.h"
#include "match/LDGameSceneBuilder.h"
#include "tools/ludo-assets/ScreenCheck.h"
#include "tools/ludo-assets/ScreenSources.h"
#include "tools/ludo-assets/SourceError.h"

namespace fs = std::filesystem;
using TARN::LUDO::LDRuleEnum;

namespace {

// The board screens and the rule set whose builder fills them.
std::optional<LDRuleEnum> boardRuleOf(const std::string& screen) {
    if (screen == "GameIndia" || screen == "GameOnline") return LDRuleEnum::INDIA;
    if (screen == "GameChina") return LDRuleEnum::CHINA;
    if (screen == "GameGermany") return LDRuleEnum::GERMANY;
    return std::nullopt;
}

void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    const fs::path temporary = file.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw ludo_assets::SourceError(temporary.string() + ": cannot be written");
    }
    fs::rename(temporary, file);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"ludo-assets: builds the game's screens"};
    fs::path sources = "assets";
    fs::path out = "build/assets";
    app.add_option("--sources", sources, "the assets folder of the checkout")
        ->check(CLI::ExistingDirectory);
    app.add_option("--out", out, "where the built assets go");
    CLI11_PARSE(app, argc, argv);

    try {
        const ludo_assets::ScreenSources screens(sources / "screens");
        const std::set<std::string> pictures;
        int problems = 0;
        for (const std::string& name : screens.screens()) {
            const std::string compiled = screens.compile(name);
            std::string error;
            const std::optional<eng::ScreenData> data = eng::ScreenData::parse(compiled, error);
            if (!data) throw ludo_assets::SourceError("screen " + name + ": " + error);
            const std::optional<LDRuleEnum> rule = boardRuleOf(name);
            const auto lookedUp = rule ? TARN::LUDO::LDGameSceneBuilder::LookedUpObjects(*rule)
                                       : std::vector<std::string>{};
            for (const std::string& problem :
                 ludo_assets::ScreenCheck::problems(*data, pictures, lookedUp)) {
                std::cerr << "ludo-assets: " << problem << "\n";
                ++problems;
            }
            writeFile(out / "screens" / (name + ".json"), compiled);
        }
        if (problems > 0) {
            std::cerr << "ludo-assets: " << problems
                      << " problems; nothing is valid until they are fixed\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "ludo-assets: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
