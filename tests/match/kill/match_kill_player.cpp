// Opens the offline match screen of a rule set on a profile, every seat played by the
// computer. Usage: match_kill_player <data folder> <INDIA|CHINA|GERMANY> <play|resume>
//   play:   plays on, printing "p <match seconds>" whenever the match clock moves, and
//           "end" if the match is over; the test kills it somewhere in between.
//   resume: prints the stored match ("s <json>"), opens the screen, and after the start
//           prints "r <resumed 0/1> <json of the running match>", "c <stored chips>" and
//           every warning logged on the way ("w <text>").
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "core/EnumNames.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "match/LDGameLogicController.h"
#include "match/LDGameSceneBuilder.h"
#include "match/LDMatchSnapshot.h"
#include "match/LDTimePlayManager.h"
#include "match/LDTurnManager.h"
#include "services/WebConfig.h"

namespace {

using namespace TARN::LUDO;

void say(const std::string& line) {
    const std::string out = line + "\n";
    if (::write(1, out.data(), out.size()) < 0) ::_exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <data folder> <rule> <play|resume>\n", argv[0]);
        return 2;
    }
    const auto rule = ParseEnum<LDRuleEnum>(argv[2]);
    const std::string_view mode = argv[3];
    if (!rule || (mode != "play" && mode != "resume")) return 2;
    eng::Log::setSink([](eng::Log::Level level, std::string_view message) {
        if (level >= eng::Log::Level::Warning) say("w " + std::string(message));
    });

    eng::SettingsStore store(argv[1]);
    eng::SettingsStore::install(&store);
    TARN::CORE::WebConfig::Instance().InitPhoneInfos();
    eng::HeadlessRunner runner(30);
    LDBetteryManager::getInstance();
    LDBetteryManager::setModeOnline(false);
    LDBetteryManager::setCurrentRule(*rule);
    if (!LDDataManager::isHasFileSaveGame()) {
        LDDataManager::setPlayerChip(5000);
        LDBetteryManager::setCurrentBettery(100);
        LDBetteryManager::setCurrentChessCount(2);
    }
    LDBetteryManager::setCurrentTableIndex(2);
    LDTurnManager::getInstance()->setIsAuto(true);
    if (mode == "resume") say("s " + LDDataManager::LoadGameText().value_or(""));

    LDGameLogicController* game = nullptr;
    runner.runtime().registerScene("game", [&](eng::Runtime& rt) {
        LDGameSceneBuilder::Build(rt, [&](eng::GameObject* object) {
            auto* made = object->add<LDGameLogicController>();
            if (object->name() == "Board2") game = made;
            return made;
        });
    });
    runner.runtime().loadScene("game");
    // Faster than a person plays, yet a match lasts far longer than the test waits to kill.
    runner.runtime().time().setTimeScale(5);
    if (game == nullptr) return 3;

    if (mode == "resume") {
        runner.step(3);
        say("r " + std::to_string(game->isResumed ? 1 : 0) + " " +
            LDMatchSnapshot::Of(*game).ToJson());
        say("c " + std::to_string(LDDataManager::getPlayerChip()));
        return 0;
    }
    std::int32_t shown = -1;
    while (!game->isStopped) {
        runner.step();
        const std::int32_t played = LDTimePlayManager::getInstance()->GetTimePlay();
        if (played != shown) say("p " + std::to_string(shown = played));
    }
    say("end");
    return 0;
}
