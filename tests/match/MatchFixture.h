#pragma once

#include <memory>
#include <set>
#include <string>

#include "../data/ProfileFixture.h"
#include "board/LDChessController.h"
#include "board/LDChessboardController.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Runtime.h"
#include "match/LDGameController.h"
#include "match/LDGameLogicController.h"
#include "match/LDGameSceneBuilder.h"
#include "match/LDPlayerController.h"
#include "match/LDSoundManager.h"
#include "match/LDTurnManager.h"
#include "match/LDVibrationManager.h"

namespace TARN::LUDO::testing {

// A match controller that writes down the table-talk and kick-out calls the match makes.
class RecordingMatch : public LDGameLogicController {
public:
    std::vector<std::pair<LDEnumActionEmojiChat::ACTION, LDTurnEnum>> reactions;
    // When each turn started and whose it was.
    std::vector<std::pair<double, LDTurnEnum>> turnStarts;
    int kickOuts = 0;
    void StartTurn() override {
        turnStarts.emplace_back(runtime().time().time(),
                                LDTurnManager::getInstance()->getCurrentTurn());
        LDGameLogicController::StartTurn();
    }
    void ActionEmojiChat(LDEnumActionEmojiChat::ACTION action, LDTurnEnum seat) override {
        reactions.emplace_back(action, seat);
    }
    void ShowPopupKickUser() override { ++kickOuts; }
};

// An offline match screen in virtual time on a fresh profile: the chosen rule set, seats,
// token count and bet, every seat's sounds recorded.
class MatchFixture : public ProfileFixture {
protected:
    void TearDown() override {
        runner_.reset();
        ProfileFixture::TearDown();
    }

    // Builds the screen; the match starts with the first frame.
    void open(LDRuleEnum rule, int seats, int chessCountIndex = 2, std::int64_t bet = 50,
              bool autoPerson = false, double fps = 30) {
        runner_.reset();
        runner_ = std::make_unique<eng::HeadlessRunner>(fps);
        LDBetteryManager::getInstance();
        LDBetteryManager::setModeOnline(false);
        LDBetteryManager::setCurrentRule(rule);
        LDBetteryManager::setCurrentChessCount(chessCountIndex);
        LDBetteryManager::setCurrentBettery(bet);
        LDBetteryManager::setCurrentTableIndex(seats - 2);
        LDTurnManager::getInstance()->setIsAuto(autoPerson);
        LDSoundManager::getInstance()->Output = [this](LDSoundEnum cue) {
            sounds.push_back(cue);
            soundTimes.emplace_back(runner_->runtime().time().time(), cue);
        };
        runner_->runtime().registerScene("game", [this](eng::Runtime& rt) {
            screen = LDGameSceneBuilder::Build(
                rt, [](eng::GameObject* object) { return object->add<RecordingMatch>(); });
        });
        runner_->runtime().loadScene("game");
        game = static_cast<RecordingMatch*>(screen->GetGameLogicController());
    }

    eng::HeadlessRunner& runner() { return *runner_; }
    double now() { return runner_->runtime().time().time(); }
    LDTurnEnum turn() const { return LDTurnManager::getInstance()->getCurrentTurn(); }
    LDPlayerController* seat(int colour) { return game->ListPlayer.at(colour).get(); }
    LDChessboardController& board() { return *game->ChessboardController; }
    // Plays until the match stops; false when it does not within the limit (game seconds).
    bool playToEnd(double limitSeconds = 4 * 3600) {
        return runner_->runUntil([this] { return game->isStopped; }, limitSeconds);
    }
    // Runs until that seat's computer clock runs, stops it and throws `face` for the seat.
    bool throwAs(int colour, int face) {
        LDPlayerController* s = seat(colour);
        if (!runner_->runUntil(
                [&] {
                    return turn() == s->PlayerManager.PlayerColorEnum &&
                           static_cast<bool>(s->CountDownAIOffline);
                },
                60))
            return false;
        s->StopCountDownFull();
        s->PlayClick(face);
        return true;
    }

    std::unique_ptr<eng::HeadlessRunner> runner_;
    LDGameController* screen = nullptr;
    RecordingMatch* game = nullptr;
    std::vector<LDSoundEnum> sounds;
    std::vector<std::pair<double, LDSoundEnum>> soundTimes;
};

}  // namespace TARN::LUDO::testing
