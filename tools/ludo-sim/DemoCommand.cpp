// `ludo-sim demo`: a board scene run in virtual time, where every seat takes its turn in
// the order the turn manager keeps, after the half-second pause a turn starts with.
#include <cstdio>
#include <string>

#include "core/EnumNames.h"
#include "data/LDBetteryManager.h"
#include "engine/Behaviour.h"
#include "engine/HeadlessRunner.h"
#include "engine/Random.h"
#include "engine/Wait.h"
#include "match/LDTurnManager.h"
#include "services/WebConfig.h"
#include "tools/ludo-sim/SimCommand.h"

namespace ludo::sim {

namespace {

using namespace TARN::LUDO;

// Plays turns until `turns` have passed, printing each one with its virtual time.
class DemoTable : public eng::Behaviour {
public:
    int turns = 0;
    bool finished = false;

    void start() override { startRoutine(PlayTurns()); }

private:
    eng::Routine PlayTurns() {
        LDTurnManager* order = LDTurnManager::getInstance();
        for (int turn = 1; turn <= turns; ++turn) {
            co_await eng::Seconds(0.5);
            const int face = eng::Random::shared().range(1, 7);
            std::printf("%7.2fs  turn %3d  %-8s throws %d\n", runtime().time().time(), turn,
                        std::string(EnumName(order->getCurrentTurn())).c_str(), face);
            // A six keeps the turn, any other face passes it on.
            if (face != 6) order->NextTurn();
        }
        finished = true;
    }
};

}  // namespace

void addDemoCommand(CLI::App& app, int& status) {
    auto* demo = app.add_subcommand("demo", "run a headless board scene with its turn order");
    auto seats = std::make_shared<int>(4);
    auto turns = std::make_shared<int>(24);
    auto seed = std::make_shared<std::uint64_t>(1);
    demo->add_option("--seats", *seats, "seats at the table")->check(CLI::Range(2, 6));
    demo->add_option("--turns", *turns, "turns to play")->check(CLI::Range(1, 100000));
    demo->add_option("--seed", *seed, "random seed");
    demo->callback([seats, turns, seed, &status] {
        eng::HeadlessRunner runner(30);
        eng::Random::shared().reseed(*seed);
        DemoTable* table = nullptr;
        runner.runtime().registerScene("Board", [&](eng::Runtime& rt) {
            table = rt.createObject("Board")->add<DemoTable>();
            table->turns = *turns;
        });
        runner.runtime().loadScene("Board");
        // The profile's key names need the identity before the bets read the match count.
        TARN::CORE::WebConfig::Instance().InitPhoneInfos();
        LDBetteryManager::getInstance();
        LDBetteryManager::setCurrentTableIndex(*seats - 2);
        std::printf("board scene with %d seats, turn order:", *seats);
        for (LDTurnEnum colour : LDTurnManager::getInstance()->getListPlayer())
            std::printf(" %s", std::string(EnumName(colour)).c_str());
        std::printf("\n");
        const bool done = runner.runUntil([&] { return table->finished; }, *turns * 1.0 + 10);
        status = done ? 0 : 1;
    });
}

}  // namespace ludo::sim
