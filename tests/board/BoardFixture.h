#pragma once

#include <string>
#include <utility>
#include <vector>

#include "board/LDBoardLayout.h"
#include "board/LDChessController.h"
#include "board/LDChessboardController.h"
#include "board/LDDiceController.h"
#include "data/LDBetteryManager.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "match/LDGameLogicController.h"
#include "match/LDPlayerController.h"
#include "match/LDSoundManager.h"
#include "match/LDTurnManager.h"

namespace TARN::LUDO::testing {

// A match controller that writes down what the board tells it.
class RecordingGame : public LDGameLogicController {
public:
    std::vector<std::pair<LDEnumActionEmojiChat::ACTION, LDTurnEnum>> reactions;
    std::vector<std::pair<LDTurnEnum, LDTurnEnum>> kicks;
    std::vector<LDTurnEnum> winners;
    std::vector<int> emojis;

    void Kick(LDTurnEnum kicker, LDTurnEnum victim) override { kicks.emplace_back(kicker, victim); }
    void WinGame(LDChessManager* chess) override { winners.push_back(chess->ColorEnum); }
    void ActionEmoji(int index) override { emojis.push_back(index); }
    void ActionEmojiChat(LDEnumActionEmojiChat::ACTION action, LDTurnEnum seat) override {
        reactions.emplace_back(action, seat);
    }
};

// A board of one rule set and seat count with its seats (seat 0 is the person), its dice and
// a recorder of sound cues. The tokens start in their houses.
class Table {
public:
    Table(LDRuleEnum rule, int seats, int chessCountIndex = 2)
        : boardObject(runner.runtime().createObject("Board")),
          game(*boardObject->add<RecordingGame>()),
          dice(*boardObject->add<LDDiceController>()),
          board(*boardObject->add<LDChessboardController>()) {
        LDBetteryManager::setCurrentRule(rule);
        LDBetteryManager::setCurrentTableIndex(seats - 2);
        LDBetteryManager::setCurrentChessCount(chessCountIndex);
        LDBetteryManager::setModeOnline(false);
        LDTurnManager::getInstance()->setCurrentTurn(LDTurnEnum::PLAYER_0);
        for (int i = 0; i < seats; ++i) {
            eng::GameObject* seat = runner.runtime().createObject("Player" + std::to_string(i));
            players.push_back(seat->add<LDPlayerController>());
            players.back()->PlayerManager.PlayerColorEnum = static_cast<LDTurnEnum>(i);
            players.back()->PlayerManager.ColorTableEnum = static_cast<LDColorTableEnum>(i);
            game.ListPlayer.push_back(players.back());
        }
        players[0]->isUser = players[0]->PlayerManager.isUser = true;
        board.Dice = &dice;
        board.GameLogicController = &game;
        game.ChessboardController = &board;
        game.DiceController = &dice;
        board.LoadLayout(LDBoardLayout::Build(rule, seats));
        board.LoadChessBoard();
        LDSoundManager::getInstance()->Output = [this](LDSoundEnum cue) { sounds.push_back(cue); };
    }
    ~Table() { LDSoundManager::getInstance()->Output = nullptr; }

    LDChessManager* chess(int seat, int slot) {
        return board.ReturnCurrentListChess(static_cast<LDTurnEnum>(seat))[slot];
    }
    LDChessController* move(int seat, int slot) { return chess(seat, slot)->Controller(); }
    // Puts a token on the board by its walked count (RUN, lane or finished as it falls).
    LDChessManager* put(int seat, int slot, LDChessStateEnum state, int index, int countWalk) {
        LDChessManager* token = chess(seat, slot);
        board.PlaceChess(token, state, index, countWalk);
        return token;
    }
    void roll(int seat, int face) {
        dice.Result = face;
        board.SuggestAWay(static_cast<LDTurnEnum>(seat));
    }
    // Records the prepared move of one token and resets its seat, as the walk's end does.
    void play(int seat, int slot) {
        board.ChessRun(chess(seat, slot));
        board.ClearSuggestChess(static_cast<LDTurnEnum>(seat));
    }
    LDTurnEnum turn() const { return LDTurnManager::getInstance()->getCurrentTurn(); }

    eng::HeadlessRunner runner;
    eng::GameObject* boardObject;
    RecordingGame& game;
    LDDiceController& dice;
    LDChessboardController& board;
    std::vector<LDPlayerController*> players;
    std::vector<LDSoundEnum> sounds;
};

}  // namespace TARN::LUDO::testing
