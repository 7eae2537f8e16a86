/*
 * Runs whole games against each other to show that their state stays apart: two matches on two
 * threads print what each prints alone, and a game built after another was changed starts from the
 * same values as the first. The first test compares the lines gathered by playPrinting, the second
 * compares GameState values read through static accessors while a Game object is alive. Runs and
 * Game objects get folders of their own, so what one stores on disk is not read by the next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/IOManager.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "engine/Context.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "match/LDOfflineMatchRun.h"
#include "match/LDProbabilityPlayer.h"
#include "match/LDSpeedSettingManager.h"
#include "match/LDTurnManager.h"
#include "services/WebConfig.h"

namespace {

using namespace TARN::LUDO;

std::filesystem::path folderFor(const std::string& name) {
    // The process id keeps two test processes apart and the name keeps folders within one process
    // apart, so callers must pass distinct names. In process 42, "first" gives
    // game_context_42_first.
    return std::filesystem::temp_directory_path() /
           ("game_context_" + std::to_string(::getpid()) + "_" + name);
}

// Everything a seeded match prints, turn by turn and move by move, and its outcome.
std::vector<std::string> playPrinting(LDRuleEnum rule, int seats, std::uint64_t seed,
                                      const std::string& folder) {
    // Made on the calling thread before the run, so two threads that call this function each play
    // in a context of their own.
    eng::Context game;
    LDOfflineMatchRun run(folderFor(folder));
    std::vector<std::string> printed;
    LDOfflineMatchRun::Options options;
    options.rule = rule;
    options.seats = seats;
    options.seed = seed;
    // Lines are kept in the order Play reports them, so comparing two vectors also compares the
    // order of the moves.
    options.verbose = [&printed](const std::string& line) { printed.push_back(line); };
    const LDOfflineMatchRun::Result result = run.Play(options);
    for (const auto& seat : result.seats)
        printed.push_back(seat.name + " rank " + std::to_string(seat.rank) + " chips " +
                          std::to_string(seat.chips));
    // Failures join the same text, so one that happens in only one of two runs makes the
    // comparison fail.
    for (const std::string& failure : result.failures) printed.push_back("FAILED " + failure);
    return printed;
}

TEST(GameContext, TwoGamesOnTwoThreadsPrintWhatEachPrintsAlone) {
    const auto aloneA = playPrinting(LDRuleEnum::INDIA, 3, 11, "alone_a");
    const auto aloneB = playPrinting(LDRuleEnum::GERMANY, 4, 12, "alone_b");
    // Without these two checks the test could pass on empty matches, or on two matches so alike
    // that mixed-up output would go unnoticed.
    ASSERT_GT(aloneA.size(), 50u);
    ASSERT_NE(aloneA, aloneB);

    std::vector<std::string> sideA, sideB;
    // Rule, seats and seed repeat the runs above; only the folder differs. Each vector is written
    // by one thread and read after both joins, so no lock is needed.
    std::thread a([&] { sideA = playPrinting(LDRuleEnum::INDIA, 3, 11, "side_a"); });
    std::thread b([&] { sideB = playPrinting(LDRuleEnum::GERMANY, 4, 12, "side_b"); });
    a.join();
    b.join();
    EXPECT_EQ(sideA, aloneA);
    EXPECT_EQ(sideB, aloneB);
}

// What a game holds in memory beside its stored profile.
struct GameState {
    LDRuleEnum rule;
    int tableIndex, chessCount;
    std::int64_t bet, chips;
    bool online, autoPerson;
    float speed;
    std::vector<LDTurnEnum> turnOrder;
    LDTurnEnum turn;
    std::string name;
    LDProbabilityPlayer::PROBABILITY_ACTION talk;
    // Compares all members, the float exactly, so a field added to the struct joins the comparison
    // by itself.
    bool operator==(const GameState&) const = default;
};

class Game {
public:
    // A new game on a profile in an empty folder.
    explicit Game(const std::string& name) : folder_(folderFor(name)) {
        // Clears what an earlier process with the same id may have left. The context and runtime
        // members already exist here, since members are built before the constructor body runs.
        std::filesystem::remove_all(folder_);
        store_ = std::make_unique<eng::SettingsStore>(folder_);
        eng::SettingsStore::install(store_.get());
        // A fixed seed, so that random draws in two games made one after the other can be
        // compared.
        eng::Random::shared().reseed(3);
        TARN::CORE::WebConfig::Instance().InitPhoneInfos();
    }
    ~Game() { std::filesystem::remove_all(folder_); }

    static GameState state() {
        // The returned instance is not used; the call is made for its effect, ahead of the static
        // getters.
        LDBetteryManager::getInstance();
        LDTurnManager* turns = LDTurnManager::getInstance();
        return {LDBetteryManager::getCurrentRule(),
                LDBetteryManager::getCurrentTableIndex(),
                LDBetteryManager::getCurrentChessCount(),
                LDBetteryManager::getCurrentBettery(),
                LDDataManager::getPlayerChip(),
                LDBetteryManager::getModeOnline(),
                turns->getIsAuto(),
                LDSpeedSettingManager::Current,
                turns->getListPlayer(),
                turns->getCurrentTurn(),
                LDDataManager::getPlayerName(),
                LDProbabilityPlayer::GetProbabilityAction()};
    }

private:
    // Declared first: the store outlives the game that reads it.
    std::filesystem::path folder_;
    std::unique_ptr<eng::SettingsStore> store_;
    // Built before the runtime and destroyed after it, so the runtime has its context for its
    // whole life.
    eng::Context context_;
    eng::Runtime runtime_;
};

TEST(GameContext, AGameCreatedAgainStartsFromAFreshState) {
    GameState fresh;
    {
        Game first("first");
        fresh = Game::state();
        LDBetteryManager::setCurrentRule(LDRuleEnum::CHINA);
        LDBetteryManager::setCurrentTableIndex(0);
        LDBetteryManager::setCurrentChessCount(0);
        LDBetteryManager::setCurrentBettery(5000);
        LDBetteryManager::setModeOnline(true);
        // Counted from the fresh value, so the chips differ whatever a new game starts with.
        LDDataManager::setPlayerChip(fresh.chips + 777);
        LDSpeedSettingManager::Current = 3;
        LDTurnManager::getInstance()->setIsAuto(true);
        LDTurnManager::getInstance()->NextTurn();
        // Reading a state calls GetProbabilityAction as well, so it is not free of effects. The
        // two readings compared at the end are each the first one on their game.
        for (int i = 0; i < 5; ++i) LDProbabilityPlayer::GetProbabilityAction();
        // Proves that the changes took hold; otherwise the last check would show nothing.
        ASSERT_FALSE(Game::state() == fresh);
    }
    // The first game is gone by now, as its block has ended, and the new folder keeps its stored
    // chips out of this one.
    Game again("again");
    EXPECT_TRUE(Game::state() == fresh);
}

}  // namespace
