#include "match/LDGameSceneBuilder.h"

#include <cmath>
#include <numbers>
#include <string>

#include "board/LDBoardLayout.h"
#include "board/LDChessboardController.h"
#include "board/LDDiceController.h"
#include "data/LDBetteryManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "match/LDGameController.h"
#include "match/LDGameLogicController.h"
#include "match/LDPlayerController.h"
#include "match/LDPopupGameController.h"
#include "match/LDPopupResultManager.h"
#include "match/LDTableController.h"
#include "match/LDUIPlayerController.h"

namespace TARN::LUDO {

namespace {

eng::GameObject* buildBoard(eng::Runtime& rt, eng::GameObject* parent, LDRuleEnum rule, int seats,
                            const LDGameSceneBuilder::MakeController& make) {
    eng::GameObject* object = rt.createObject("Board" + std::to_string(seats - 2), parent);
    object->setActive(false);
    LDGameLogicController* game = make ? make(object) : object->add<LDGameLogicController>();
    auto* board = object->add<LDChessboardController>();
    eng::GameObject* diceObject = rt.createObject("Dice", object);
    auto* dice = diceObject->add<LDDiceController>();
    dice->This = diceObject->add<eng::Button>();
    // The person throws by pressing the dice; the dice takes presses only while the person
    // may throw (LDDiceController::AcceptClick). The dice lives and dies with its board.
    dice->This->setInteractable(false);
    dice->This->addListener([game] { game->PlayClick(); });
    game->StartsMatch = true;
    game->ChessboardController = board;
    game->DiceController = dice;
    board->Dice = dice;
    board->GameLogicController = game;
    board->LoadLayout(LDBoardLayout::Build(rule, seats));
    for (int i = 0; i < seats; ++i) {
        eng::GameObject* seatObject = rt.createObject("Player" + std::to_string(i), object);
        const double angle = 2 * std::numbers::pi * (i + 0.5) / seats + std::numbers::pi;
        seatObject->transform().setLocalPosition(
            eng::Vec3{9 * std::cos(angle), 9 * std::sin(angle), 0});
        auto* seat = seatObject->add<LDPlayerController>();
        // The dice spot sits four levels below the seat, where the dice looks for its seat.
        eng::GameObject* level = seatObject;
        for (const char* name : {"Panel", "DiceArea", "DiceFrame"})
            level = rt.createObject(name, level);
        seat->DicePosition = rt.createObject("DicePosition", level);
        seat->ChatPosition = rt.createObject("ChatPosition", seatObject);
        seat->isLeftHandDice = std::cos(angle) > 0;
        seat->Dice = dice;
        seat->ChessboardController = board;
        seat->GameLogicController = game;
        game->ListPlayer.push_back(seat);
        rt.createObject("UIPlayer", seatObject)->add<LDUIPlayerController>()->PlayerController =
            seat;
        game->TableControllers.push_back(
            rt.createObject("Table" + std::to_string(i), object)->add<LDTableController>());
    }
    eng::GameObject* popupsObject = rt.createObject("Popups", object);
    auto* popups = popupsObject->add<LDPopupGameController>();
    popups->GameLogicController = game;
    popups->PopupResultManager =
        rt.createObject("PopupResult", popupsObject)->add<LDPopupResultManager>();
    popups->PopupResultManager->MakeSlots(seats);
    game->PopupGameController = popups;
    return object;
}

}  // namespace

LDGameController* LDGameSceneBuilder::Build(eng::Runtime& runtime, const MakeController& make) {
    const LDRuleEnum rule = LDBetteryManager::getCurrentRule();
    eng::GameObject* root = runtime.createObject("GameScene");
    auto* screen = root->add<LDGameController>();
    for (int seats = 2; seats <= 6; ++seats)
        screen->Boards.push_back(LDBoardLayout::IsOffered(rule, seats)
                                     ? buildBoard(runtime, root, rule, seats, make)
                                     : nullptr);
    return screen;
}

}  // namespace TARN::LUDO
