/*
 * Holds one pair of seat and token indexes, draws it, and on a click copies it into the shared
 * match settings. Setting a pair redraws at once; the drawing also reads the current rule and the
 * player's colour, so LoadUI has to run again when either changes.
 */
#include "shell/LDButtonChooseGameController.h"

#include <algorithm>

#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "shell/LDMenuPictures.h"

namespace TARN::LUDO {

void LDButtonChooseGameController::setChooseGame(int tableIndex, int chessCountIndex) {
    TableIndex = tableIndex;
    ChessCount = chessCountIndex;
    LoadUI();
}

void LDButtonChooseGameController::ClickChooseGame() {
    LDBetteryManager::setCurrentChessCount(ChessCount);
    LDBetteryManager::setCurrentTableIndex(TableIndex);
}

void LDButtonChooseGameController::Enable() {
    gameObject()->setActive(true);
}

void LDButtonChooseGameController::Disable() {
    gameObject()->setActive(false);
}

void LDButtonChooseGameController::LoadLastGameSetting() {
    if (LDDataManager::isHasFileSaveGame())
        setChooseGame(LDDataManager::getLastTable(), LDDataManager::getLastChessCount());
    else
        setChooseGame(2, 2);
}

void LDButtonChooseGameController::LoadUI() {
    const auto& pictures = LDConfig::GAMEPLAY::KEY_LIST_COLOR_CHOOSE_GAME;
    const auto& counts = LDConfig::GAMEPLAY::KEY_COUNT_CHESS;
    // The clamped copies serve only as picture and count indexes; the fields keep the values they
    // were given.
    const int table = std::clamp(TableIndex, 0, static_cast<int>(pictures.size()) - 1);
    const int chess = std::clamp(ChessCount, 0, static_cast<int>(counts.size()) - 1);
    const LDRuleEnum rule = LDBetteryManager::getCurrentRule();
    if (ButtonImg != nullptr)
        ButtonImg->setPicture(LDMenuPictures::SetupButton(pictures[table][chess]));
    if (PlayerCountImg != nullptr)
        PlayerCountImg->setPicture(LDMenuPictures::SeatCount(rule, table));
    const std::string token = LDMenuPictures::Token(rule, LDDataManager::getPlayerColor());
    for (std::size_t i = 0; i < ListChessCount.size(); ++i) {
        eng::GameObject* picture = ListChessCount[i];
        // The index is turned into a count first: with a count of 3, pictures 0 to 2 show and
        // later ones are hidden.
        picture->setActive(static_cast<int>(i) < counts[chess]);
        if (auto* image = picture->get<eng::Image>()) image->setPicture(token);
    }
    // The rest concerns only a button that carries the play or continue label.
    if (!isNeedLoadPlayMode) return;
    // With a saved match, IsLoadFileSave still forces false here, which gives "Play" and backdrop
    // 0 instead of "Continue" and backdrop 1.
    const bool resume = LDDataManager::isHasFileSaveGame() && !IsLoadFileSave;
    if (TxtPlayMode != nullptr) {
        TxtPlayMode->setText(resume ? kContinue : kPlay);
        TxtPlayMode->setColor(eng::Color::white());
    }
    if (PlayMode != nullptr) PlayMode->setPicture(LDMenuPictures::PlayModeBackdrop(resume ? 1 : 0));
}

}  // namespace TARN::LUDO
