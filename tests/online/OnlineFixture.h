#pragma once

#include <memory>

#include "../data/ProfileFixture.h"
#include "../match/MatchFixture.h"
#include "FakeNetwork.h"
#include "core/EnumNames.h"
#include "data/LDBetteryManager.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "match/LDGameController.h"
#include "match/LDGameSceneBuilder.h"
#include "match/LDMatchSnapshot.h"
#include "match/LDTurnManager.h"
#include "online/LDGameOnlineController.h"
#include "online/LDMultiplayerManager.h"

namespace TARN::LUDO::testing {

// Hands the device's own calls to all back to it once a frame, as the server would.
class Loopback : public eng::Behaviour {
public:
    FakeNetwork* network = nullptr;
    void update() override { network->deliverLoopback(); }
};

// One device of an online match in virtual time, its room held by a FakeNetwork: the
// members, who is local and who is master are the test's; the board is the real one.
class OnlineFixture : public ProfileFixture {
protected:
    void TearDown() override {
        runner_.reset();
        LDMultiplayerManager::Network = nullptr;
        LDMultiplayerManager::Reset();
        LDBetteryManager::setModeOnline(false);
        LDTurnManager::isAuto = false;
        ProfileFixture::TearDown();
    }

    // Opens the online board for `members` members, member i playing seat i - 1; with
    // autoPerson the computer plays the local seat.
    void open(int members, int local, int master, bool autoPerson = false,
              LDRuleEnum rule = LDRuleEnum::INDIA) {
        runner_ = std::make_unique<eng::HeadlessRunner>(30);
        net.seat(members);
        net.local = local;
        net.master = master;
        net.maxPlayers = members;
        net.clock = [this] { return 100 + runner_->runtime().time().realtimeSinceStartup(); };
        LDMultiplayerManager::Reset();
        LDMultiplayerManager::Network = &net;
        LDBetteryManager::getInstance();
        LDBetteryManager::setCurrentRule(rule);
        LDBetteryManager::setCurrentChessCount(2);
        LDBetteryManager::setCurrentBettery(50);
        LDTurnManager::getInstance()->setIsAuto(autoPerson);
        LDMultiplayerManager::OnLoadScene();
        runner_->runtime().registerScene("online", [this](eng::Runtime& rt) {
            screen = LDGameSceneBuilder::Build(
                rt, [](eng::GameObject* object) { return object->add<RecordingMatch>(); });
            screen->LoadTable();
            game = static_cast<RecordingMatch*>(screen->GetGameLogicController());
            sync = screen->gameObject()->add<LDGameOnlineController>();
            sync->GameLogicController = game;
            screen->gameObject()->add<Loopback>()->network = &net;
        });
        runner_->runtime().loadScene("online");
        runner_->step();
    }

    eng::HeadlessRunner& runner() { return *runner_; }
    LDTurnEnum turn() const { return LDTurnManager::getInstance()->getCurrentTurn(); }
    bool runUntil(const std::function<bool()>& done, double seconds = 60) {
        return runner_->runUntil(done, seconds);
    }
    static int step() { return LDGameOnlineController::stepIndex; }
    // The room's snapshot as the master would publish it, naming `current` the seat to play.
    void publishSnapshot(LDTurnEnum current, int stepIndex) {
        LDGameLogicData data = LDMatchSnapshot::Of(*game);
        data.TurnIndex = std::string(EnumName(current));
        net.room[LDGameOnlineController::KEY_STATE_TABLE] = data.ToJson();
        net.room[LDGameOnlineController::KEY_STEP_INDEX] = std::int32_t{stepIndex};
        net.room[LDGameOnlineController::KEY_STATE_INDEX] = std::int32_t{0};
        net.room[LDGameOnlineController::KEY_PHOTON_TIME_START_TURN] = net.networkTime();
    }

    FakeNetwork net;
    std::unique_ptr<eng::HeadlessRunner> runner_;
    LDGameController* screen = nullptr;
    RecordingMatch* game = nullptr;
    LDGameOnlineController* sync = nullptr;
};

}  // namespace TARN::LUDO::testing
