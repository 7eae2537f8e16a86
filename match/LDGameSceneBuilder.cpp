/*
 * Assembles the match scene: a board with dice, seats, tables and popups for each seat count that
 * the rule offers. Build loads the screen if the assets hold it, finds or creates the root and
 * calls buildBoard, which adds the controllers and links them to each other. Objects are found by
 * name, so the names used here, the screen's and the paths from LookedUpObjects must agree. Boards
 * are kept by seat count minus two throughout, in their names as in the Boards list.
 */
#include "match/LDGameSceneBuilder.h"

#include <cmath>
#include <numbers>
#include <string>

#include "board/LDBackgrounds.h"
#include "board/LDBoardLayout.h"
#include "board/LDChessboardController.h"
#include "board/LDDiceController.h"
#include "board/LDDiceManager.h"
#include "board/LDUIBoardPictures.h"
#include "data/LDBetteryManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Runtime.h"
#include "engine/ScreenLoader.h"
#include "engine/Transform.h"
#include "match/LDGameController.h"
#include "match/LDGameLogicController.h"
#include "match/LDPlayerController.h"
#include "match/LDPopupGameController.h"
#include "match/LDPopupResultManager.h"
#include "match/LDSpeedManager.h"
#include "match/LDTableController.h"
#include "match/LDTimePlayGuess.h"
#include "match/LDUIPlayerController.h"

namespace TARN::LUDO {

namespace {

// Takes each part from the screen when it holds it (placed, with its pictures) and makes a
// bare one otherwise, which is all a headless match needs; `laidOut` says the screen did.
eng::GameObject* buildBoard(eng::GameObject* parent, LDRuleEnum rule, int seats, bool laidOut,
                            const LDGameSceneBuilder::MakeController& make) {
    // Two seats give Board0 and six give Board4, the same position the board takes in the Boards
    // list.
    eng::GameObject* object = parent->childOrNew("Board" + std::to_string(seats - 2));
    // Up to five boards hang under one root, so each is switched off before its controllers are
    // added. Nothing in this builder switches one on again.
    object->setActive(false);
    // A make hook has to put the controller on the object itself and return it; the result is used
    // at once, so it must not be null.
    LDGameLogicController* game = make ? make(object) : object->add<LDGameLogicController>();
    auto* board = object->add<LDChessboardController>();
    eng::GameObject* diceObject = object->childOrNew("Dice");
    auto* dice = diceObject->add<LDDiceController>();
    dice->This = diceObject->add<eng::Button>();
    dice->Dice01 = diceObject->add<LDDiceManager>();
    dice->Dice01->rend = diceObject->get<eng::Image>();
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
    // Dress is handed the board after its layout and links are in place; keep it behind
    // LoadLayout.
    object->add<LDUIChessboardController>()->Dress(*board);
    // Index i ties together Player i, Table i and, through the push order, the entries of
    // ListPlayer and TableControllers.
    for (int i = 0; i < seats; ++i) {
        eng::GameObject* seatObject = object->childOrNew("Player" + std::to_string(i));
        const double angle = LDGameSceneBuilder::SeatAngle(i, seats);
        if (!laidOut)
            seatObject->transform().setLocalPosition(
                eng::Vec3{9 * std::cos(angle), 9 * std::sin(angle), 0});
        auto* seat = seatObject->add<LDPlayerController>();
        // The dice spot sits four levels below the seat, where the dice looks for its seat.
        eng::GameObject* level = seatObject;
        for (const char* name : {"Panel", "DiceArea", "DiceFrame"}) level = level->childOrNew(name);
        seat->DicePosition = level->childOrNew("DicePosition");
        seat->ChatPosition = seatObject->childOrNew("ChatPosition");
        // Seats above the board talk below their panel, into the table, not off the screen.
        if (laidOut && seatObject->transform().localPosition().y > 0) {
            // A relative flip: running it again on the same object would put the chat position
            // back above the panel, so a loaded screen must be built once only.
            eng::Transform& spot = seat->ChatPosition->transform();
            eng::Vec3 at = spot.localPosition();
            at.y = -at.y;
            spot.setLocalPosition(at);
        }
        // True for seats on the right half, whose board lies to their left. With four seats, seat
        // 0 is at 225 degrees, cosine -0.71, so false; seat 1 is at 315 degrees, cosine 0.71, so
        // true.
        seat->isLeftHandDice = std::cos(angle) > 0;
        // The dice stands on the board's side of the panel.
        if (laidOut && seat->isLeftHandDice) {
            // After the loop level is DiceFrame, so its parent is DiceArea. Mirroring that one
            // moves the frame and the dice position inside it together.
            eng::Transform& area = level->parent()->transform();
            eng::Vec3 at = area.localPosition();
            at.x = -at.x;
            area.setLocalPosition(at);
        }
        seat->Dice = dice;
        seat->ChessboardController = board;
        seat->GameLogicController = game;
        game->ListPlayer.push_back(seat);
        seatObject->childOrNew("UIPlayer")->add<LDUIPlayerController>()->PlayerController = seat;
        game->TableControllers.push_back(
            object->childOrNew("Table" + std::to_string(i))->add<LDTableController>());
    }
    eng::GameObject* popupsObject = object->childOrNew("Popups");
    auto* popups = popupsObject->add<LDPopupGameController>();
    popups->GameLogicController = game;
    popups->PopupResultManager =
        popupsObject->childOrNew("PopupResult")->add<LDPopupResultManager>();
    // One result slot for each seat of this board, so the popup is sized per board and not for the
    // largest table.
    popups->PopupResultManager->MakeSlots(seats);
    game->PopupGameController = popups;
    return object;
}

}  // namespace

// Radians, with the half step putting each seat in the middle of its share of the circle. For two
// seats this gives 270 and 450 degrees, so seat 0 sits at the bottom and seat 1 at the top. With
// four, seat 0 is at 225 degrees, which at radius 9 is about (-6.36, -6.36). Results can exceed a
// full turn, which sine and cosine do not mind.
double LDGameSceneBuilder::SeatAngle(int seat, int seats) {
    return 2 * std::numbers::pi * (seat + 0.5) / seats + std::numbers::pi;
}

// Rules without a case of their own share the default screen. The names are string literals, so
// the view that Build keeps of them stays valid.
const char* LDGameSceneBuilder::ScreenOf(LDRuleEnum rule) {
    switch (rule) {
        case LDRuleEnum::CHINA:
            return "GameChina";
        case LDRuleEnum::GERMANY:
            return "GameGermany";
        default:
            return "GameIndia";
    }
}

// Lists full paths from the root, for offered seat counts only. A part renamed in buildBoard has
// to be renamed here as well.
std::vector<std::string> LDGameSceneBuilder::LookedUpObjects(LDRuleEnum rule) {
    std::vector<std::string> paths{"GameScene"};
    for (int seats = 2; seats <= 6; ++seats) {
        if (!LDBoardLayout::IsOffered(rule, seats)) continue;
        const std::string board = "GameScene/Board" + std::to_string(seats - 2);
        // Built just for its sizes: the number of track cells, lane cells and house slots depends
        // on the rule and the seat count. The first track cell of a four-seat board becomes
        // GameScene/Board2/ChessboardRoot/Track/Index0.
        const LDBoardLayout layout = LDBoardLayout::Build(rule, seats);
        // The empty entry stands for the board object itself; the seat list below uses the same
        // trick.
        for (const char* part :
             {"", "/Dice", "/Popups", "/Popups/PopupResult", "/ChessboardRoot/ChessContainer",
              "/Popups/PopupChatEmoji/Picker/Panel/Container", "/Popups/PopupChatEmoji/Emojis",
              "/Popups/PopupChatEmoji/ButtonEmoji", "/Popups/PopupChatEmoji/BubbleEmoji",
              "/Popups/PopupChatText/Picker/Panel/Container", "/Popups/PopupChatText/Phrases",
              "/Popups/PopupChatText/ButtonText", "/Popups/PopupChatText/BubbleText"})
            paths.push_back(board + part);
        for (std::size_t i = 0; i < layout.Track.size(); ++i)
            paths.push_back(board + "/ChessboardRoot/Track/Index" + std::to_string(i));
        for (std::size_t lane = 0; lane < layout.Lanes.size(); ++lane)
            for (std::size_t i = 0; i < layout.Lanes[lane].size(); ++i)
                paths.push_back(board + "/ChessboardRoot/Lanes/Lane" + std::to_string(lane) +
                                "/Index" + std::to_string(i));
        for (std::size_t house = 0; house < layout.Houses.size(); ++house)
            for (std::size_t i = 0; i < layout.Houses[house].size(); ++i)
                paths.push_back(board + "/ChessboardRoot/Houses/House" + std::to_string(house) +
                                "/Slot" + std::to_string(i));
        for (int i = 0; i < seats; ++i) {
            const std::string seat = board + "/Player" + std::to_string(i);
            for (const char* part : {"", "/Panel/DiceArea/DiceFrame/DicePosition", "/ChatPosition",
                                     "/UIPlayer", "/UIPlayer/ChatEmoji", "/UIPlayer/ChatText"})
                paths.push_back(seat + part);
            paths.push_back(board + "/Table" + std::to_string(i));
        }
    }
    return paths;
}

LDGameController* LDGameSceneBuilder::Build(eng::Runtime& runtime, const MakeController& make,
                                            std::string_view screen) {
    const LDRuleEnum rule = LDBetteryManager::getCurrentRule();
    if (screen.empty()) screen = ScreenOf(rule);
    // Decides between the two ways of building: with the screen, positions come from its objects;
    // without it, childOrNew makes bare ones and buildBoard places the seats on a circle.
    const bool laidOut = runtime.assets().screen(screen) != nullptr;
    if (laidOut) eng::ScreenLoader::load(runtime, screen);
    // Looked up after the load, because the screen may bring the root with it; a second GameScene
    // is thus avoided.
    eng::GameObject* root = runtime.find("GameScene");
    if (root == nullptr) root = runtime.createObject("GameScene");
    // Background, speed button and time guess are optional. Their controllers are added only where
    // the object exists, and none is created for a bare scene.
    if (eng::GameObject* background = root->findChild("Background"))
        root->add<LDChangeBGManager>()->BG = background->get<eng::Image>();
    if (eng::GameObject* speed = root->findChild("BtnSpeed")) speed->add<LDSpeedManager>();
    if (eng::GameObject* guess = root->findChild("TxtTimePlayGuess")) guess->add<LDTimePlayGuess>();
    auto* screenController = root->add<LDGameController>();
    // A seat count that is not offered still gets a null entry, so the list has five entries and a
    // board is found at seats - 2. Readers of Boards must expect null.
    for (int seats = 2; seats <= 6; ++seats)
        screenController->Boards.push_back(LDBoardLayout::IsOffered(rule, seats)
                                               ? buildBoard(root, rule, seats, laidOut, make)
                                               : nullptr);
    return screenController;
}

}  // namespace TARN::LUDO
