#include "match/LDGameLogicController.h"

#include <algorithm>

#include "board/LDChessboardController.h"
#include "board/LDDiceController.h"
#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Wait.h"
#include "match/LDPlayerController.h"
#include "match/LDSoundManager.h"
#include "match/LDTurnManager.h"
#include "shell/LDListChooseColorManager.h"

namespace TARN::LUDO {

using ACTION = LDEnumActionEmojiChat::ACTION;

namespace {

LDTurnManager& turns() {
    return *LDTurnManager::getInstance();
}

std::int64_t bet() {
    return LDBetteryManager::getCurrentBettery();
}

}  // namespace

void LDGameLogicController::awake() {
    isExit = false;
    isFirstHorse = false;
}

void LDGameLogicController::start() {
    isEnd = false;
    if (!StartsMatch) return;
    // A saved match would be resumed here; until resuming exists every start is a new match.
    startRoutine(StartGame());
    ActionEmojiChat(ACTION::START_GAME, LDTurnEnum::UNKNOW);
}

void LDGameLogicController::update() {
    if (!StartsMatch || LDBetteryManager::getModeOnline()) return;
    if (runtime().input().keyDown(eng::Input::Key::Back)) ShowPopupExit();
}

// ---------------------------------------------------------------- look-ups

LDPlayerController* LDGameLogicController::ReturnPlayerByColor(LDTurnEnum turnEnum) const {
    for (LDPlayerController* player : ListPlayer)
        if (player->PlayerManager.PlayerColorEnum == turnEnum) return player;
    return ListPlayer.empty() ? nullptr : ListPlayer.front();
}

int LDGameLogicController::ReturnPlayerIndexByTurn(LDTurnEnum turnEnum) const {
    for (std::size_t i = 0; i < ListPlayer.size(); ++i)
        if (ListPlayer[i]->PlayerManager.PlayerColorEnum == turnEnum) return static_cast<int>(i);
    return -1;
}

LDColorTableEnum LDGameLogicController::ReturnPlayerByTurn(LDTurnEnum turnEnum) const {
    const int index = ReturnPlayerIndexByTurn(turnEnum);
    return index < 0 ? LDColorTableEnum::RED : ListPlayer[index]->PlayerManager.ColorTableEnum;
}

LDPlayerController* LDGameLogicController::getUser() const {
    for (LDPlayerController* player : ListPlayer)
        if (player->PlayerManager.isUser) return player;
    return nullptr;
}

bool LDGameLogicController::CheckTurnUser() const {
    const LDPlayerController* user = getUser();
    return user != nullptr && user->PlayerManager.PlayerColorEnum == turns().getCurrentTurn();
}

std::int64_t LDGameLogicController::getChipInGameUser() const {
    const LDPlayerController* user = getUser();
    return user == nullptr ? 0 : user->PlayerManager.ChipInGame;
}

void LDGameLogicController::Kick(LDTurnEnum turnEnumKick, LDTurnEnum turnEnum) {
    // Only the look-up; nothing in the match reacts to a kick beyond the table talk.
    (void)ReturnPlayerByColor(turnEnumKick);
    (void)ReturnPlayerByColor(turnEnum);
}

// ---------------------------------------------------------------- seating

eng::Routine LDGameLogicController::StartGame() {
    if (PannelChooseColor != nullptr) PannelChooseColor->setActive(false);
    matchStart_ = runtime().time().realtimeSinceStartup();
    clockRunning_ = true;
    LoadPlayer();
    StakesTaken = 0;
    PrizesPaid = 0;
    for (LDPlayerController* seat : ListPlayer) {
        if (seat->isUser && seat->PlayerManager.PlayerChip < bet()) {
            // A person short of chips can always stake.
            LDDataManager::setPlayerChip(bet());
            seat->PlayerManager.PlayerChip = LDDataManager::getPlayerChip();
        }
        seat->SubChip(bet());
        StakesTaken += bet();
    }
    sortSeats();
    co_await eng::EndOfFrame();
    StartTurn();
    SaveLastSetting();
}

eng::Routine LDGameLogicController::LoadNewGame() {
    matchStart_ = runtime().time().realtimeSinceStartup();
    clockRunning_ = true;
    stopRoutine(AnimationNewGame);
    LoadPlayer();
    co_await eng::EndOfFrame();
    sortSeats();
    FocusUser();
    if (PannelChooseColor != nullptr) PannelChooseColor->setActive(false);
    if (ChessboardController != nullptr) ChessboardController->ShowAllChess();
    co_await eng::Seconds(3);
    StartTurn();
}

eng::Routine LDGameLogicController::AnimationChooseColor() {
    while (!ListPlayer.empty()) {
        for (std::size_t i = 0; i < ListPlayer.size(); ++i) {
            FocusPlayer(static_cast<int>(i));
            co_await eng::Seconds(0.4);
        }
    }
}

void LDGameLogicController::sortSeats() {
    std::stable_sort(ListPlayer.begin(), ListPlayer.end(),
                     [](const LDPlayerController* a, const LDPlayerController* b) {
                         return CompareSort(a, b) < 0 && CompareSort(b, a) > 0;
                     });
    RankSlots.assign(ListPlayer.size(), nullptr);
}

void LDGameLogicController::SaveLastSetting() {
    if (LDBetteryManager::getModeOnline()) return;
    const int table = LDBetteryManager::getCurrentTableIndex();
    const int chessCount = LDBetteryManager::getCurrentChessCount();
    LDDataManager::setLastTable(table);
    LDDataManager::setLastChessCount(chessCount);
    LDListGame recent = LDDataManager::getChooseGame();
    recent.setGameRecently(table, chessCount);
    LDDataManager::setChooseGame(recent);
}

void LDGameLogicController::LoadPlayer() {
    if (ListPlayer.empty()) return;
    // A stored seat beyond this table's seats (kept from a larger table) seats the person
    // first rather than nowhere.
    auto personal = static_cast<std::size_t>(LDDataManager::getPlayerTurn());
    if (personal >= ListPlayer.size()) {
        personal = 0;
        LDDataManager::setPlayerTurn(LDTurnEnum::PLAYER_0);
    }
    for (std::size_t i = 0; i < ListPlayer.size(); ++i) ListPlayer[i]->isUser = i == personal;
    for (LDPlayerController* seat : ListPlayer) seat->LoadPlayer();
    LoadPlayerUI();
}

void LDGameLogicController::LoadPlayerUI() {
    if (ChessboardController == nullptr) return;
    ChessboardController->LoadChessBoard();
    for (LDPlayerController* seat : ListPlayer) seat->LoadUserUI();
    if (LDBetteryManager::getCurrentRule() != LDRuleEnum::CHINA) return;
    for (LDChessboradIndex* cell : ChessboardController->ListIndex) {
        const int seat = ReturnPlayerIndexByTurn(cell->ColorEnum);
        if (cell->ColorEnum == LDTurnEnum::UNKNOW || seat < 0) continue;
        const auto table = static_cast<std::size_t>(ListPlayer[seat]->PlayerManager.ColorTableEnum);
        if (table < LDConfig::GAMEPLAY::KEY_COLOR.size())
            cell->UIColor = LDConfig::GAMEPLAY::KEY_COLOR[table][0];
    }
}

// ---------------------------------------------------------------- turns

void LDGameLogicController::StartTurn() {
    StartTurnMP();
}

void LDGameLogicController::StartTurnMP() {
    const LDTurnEnum current = turns().getCurrentTurn();
    if (current == LDTurnEnum::UNKNOW) {
        LDDataManager::deleteFileSaveGame();
        return;
    }
    if (isExit) {
        LoadMenuScene();
        return;
    }
    const auto index = static_cast<std::size_t>(current);
    if (index >= ListPlayer.size()) return;
    PlayerPlay(ListPlayer[index]);
    FocusPlayer(static_cast<int>(index));
}

void LDGameLogicController::PlayerPlay(LDPlayerController* playerController) {
    playerController->BeginPlay();
    if (DiceController != nullptr && playerController->DicePosition != nullptr)
        DiceController->setTarget(playerController->DicePosition);
}

void LDGameLogicController::FocusPlayer(int index) {
    for (std::size_t i = 0; i < ListPlayer.size(); ++i) {
        LDPlayerController* seat = ListPlayer[i];
        seat->isPlay = false;
        if (ChessboardController != nullptr && !ChessboardController->ListChess.empty())
            ChessboardController->ListChessFocus(seat->PlayerManager.PlayerColorEnum,
                                                 static_cast<int>(i) == index);
    }
}

void LDGameLogicController::FocusUser() {
    for (std::size_t i = 0; i < ListPlayer.size(); ++i)
        if (ListPlayer[i]->isUser) FocusPlayer(static_cast<int>(i));
}

void LDGameLogicController::PlayClick() {
    LDPlayerController* user = getUser();
    if (user == nullptr) return;
    user->MissSelectChess = true;
    const int count = LDDataManager::getGameCount();
    if (LDBetteryManager::getCurrentRule() == LDRuleEnum::CHINA || (count > 9 && count % 3 != 0))
        user->PlayClick();
    else
        user->PlayClickLucky(LDBetteryManager::getPercentRandom());
}

void LDGameLogicController::PlayClickMP(int result) {
    const auto index = static_cast<std::size_t>(turns().getCurrentTurn());
    if (index < ListPlayer.size()) ListPlayer[index]->PlayClick(result);
}

// ---------------------------------------------------------------- finishing

void LDGameLogicController::WinGame(LDChessManager* chessManager) {
    const LDTurnEnum colour = chessManager->ColorEnum;
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::WIN);
    // Advance before removing: a removed current colour would leave the turn stuck on it.
    if (LDBetteryManager::getCurrentRule() == LDRuleEnum::INDIA ||
        turns().getCurrentTurn() == colour)
        turns().NextTurn();
    turns().RemovePlayer(colour);
    AddPopupResult(ReturnPlayerByColor(colour));

    const std::size_t left = turns().getListPlayer().size();
    const int table = LDBetteryManager::getCurrentTableIndex();
    const bool ends = (left <= 1 && (table == 0 || table == 1)) || (left <= 2 && table == 2) ||
                      (left <= 3 && (table == 3 || table == 4));
    if (ends) {
        for (LDTurnEnum remaining : turns().getListPlayer())
            AddPopupResult(ReturnPlayerByColor(remaining));
        StopGame();
        return;
    }
    const LDPlayerController* user = getUser();
    if (user != nullptr && user->PlayerManager.PlayerColorEnum == colour) {
        LDDataManager::deleteFileSaveGame();
        isEnd = true;
        clockRunning_ = false;
        matchEnd_ = runtime().time().realtimeSinceStartup();
        if (!LDBetteryManager::getModeOnline()) startRoutine(FinishedEarly());
    }
}

eng::Routine LDGameLogicController::FinishedEarly() {
    co_await eng::Seconds(3.5);
    // The person is done: the computers finish the match ten times faster.
    runtime().time().setTimeScale(10);
}

void LDGameLogicController::StopGame() {
    runtime().time().setTimeScale(1);
    if (ChessboardController != nullptr) ChessboardController->AnimationEndIndex();
    StopAll();
    if (!LDBetteryManager::getModeOnline()) LDDataManager::deleteFileSaveGame();
    isEnd = true;
    if (clockRunning_) matchEnd_ = runtime().time().realtimeSinceStartup();
    clockRunning_ = false;
    isStopped = true;
}

void LDGameLogicController::StopAll() {
    if (DiceController != nullptr) {
        DiceController->stopAllRoutines();
        DiceController->gameObject()->setActive(false);
    }
    turns().setCurrentTurn(LDTurnEnum::UNKNOW);
    for (LDPlayerController* seat : ListPlayer) seat->stopAllRoutines();
    stopAllRoutines();
}

int LDGameLogicController::GetWinIndex() const {
    for (std::size_t i = 0; i < RankSlots.size(); ++i)
        if (RankSlots[i] == nullptr) return static_cast<int>(i);
    return -1;
}

void LDGameLogicController::AddPopupResult(LDPlayerController* playerController) {
    if (playerController == nullptr) return;
    if (std::find(RankSlots.begin(), RankSlots.end(), playerController) != RankSlots.end()) return;
    const int rank = GetWinIndex();
    if (rank < 0) return;
    const int table = LDBetteryManager::getCurrentTableIndex();
    const std::vector<std::vector<int>> multipliers = LDConfig::GAMEPLAY::KEY_WIN_MULTI();
    std::int64_t prize = 0;
    if (table >= 0 && table < static_cast<int>(multipliers.size()) &&
        rank < static_cast<int>(multipliers[table].size()))
        prize = bet() * multipliers[table][rank];
    playerController->AddChip(prize);
    PrizesPaid += prize;
    if (playerController->isUser) {
        if (prize < bet())
            LDDataManager::setGameLose(MatchSeconds());
        else
            LDDataManager::setGameWin(MatchSeconds());
    }
    RankSlots[rank] = playerController;
    playerController->PlayerManager.WinIndex = rank + 1;
}

std::int32_t LDGameLogicController::MatchSeconds() const {
    const double end = clockRunning_ ? runtime().time().realtimeSinceStartup() : matchEnd_;
    return static_cast<std::int32_t>(std::max(0.0, end - matchStart_));
}

// ---------------------------------------------------------------- leaving

void LDGameLogicController::ExitGame() {
    LDPlayerController* user = getUser();
    if (user == nullptr) return;
    const std::int64_t stored = LDDataManager::getPlayerChip();
    const std::int64_t won = user->PlayerManager.ChipInGame;
    const std::int64_t after = won <= 0 ? stored + won - bet() : stored - bet();
    LDDataManager::setPlayerChip(std::max<std::int64_t>(0, after));
    user->PlayerManager.ChipInGame = won - bet();
    LDTurnEnum first = LDTurnEnum::UNKNOW;
    for (const LDPlayerController* seat : ListPlayer)
        if (seat != user) {
            first = seat->PlayerManager.PlayerColorEnum;
            break;
        }
    // The order a history entry of this match would list; the entry itself is written by the
    // match history.
    (void)ShortListPlayer(ListPlayer, first);
    StopAll();
    LDDataManager::deleteFileSaveGame();
    isEnd = true;
    LDDataManager::setGameLose(MatchSeconds());
    LoadMenuScene();
}

std::vector<LDPlayerController*> LDGameLogicController::ShortListPlayer(
    std::vector<LDPlayerController*> playerControllers, LDTurnEnum first) {
    std::vector<LDPlayerController*> ordered;
    auto found = std::find_if(playerControllers.begin(), playerControllers.end(),
                              [first](const LDPlayerController* seat) {
                                  return seat->PlayerManager.PlayerColorEnum == first;
                              });
    if (found != playerControllers.end()) {
        ordered.push_back(*found);
        playerControllers.erase(found);
    }
    std::stable_sort(playerControllers.begin(), playerControllers.end(),
                     [](const LDPlayerController* a, const LDPlayerController* b) {
                         return CompareSortResult(a, b) < 0 && CompareSortResult(b, a) > 0;
                     });
    ordered.insert(ordered.end(), playerControllers.begin(), playerControllers.end());
    return ordered;
}

void LDGameLogicController::LoadMenuScene() {
    LDListChooseColorManager::getInstance()->resetListChooseColor();
    eng::Runtime& rt = runtime();
    if (rt.hasScene("menuscene")) rt.loadScene("menuscene");
}

void LDGameLogicController::LoadNewGameAgain() {
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::BUTTON);
    LDBetteryManager::setCurrentTableIndex(static_cast<int>(ListPlayer.size()) - 2);
    LDListChooseColorManager::getInstance()->resetListChooseColor();
    eng::Runtime& rt = runtime();
    const std::string scene = rt.sceneName();
    if (!scene.empty() && rt.hasScene(scene)) rt.loadScene(scene);
}

void LDGameLogicController::ShowPopupExit() {
    // After the match the exit goes straight to the menu; during it the exit popup asks.
    if (isEnd) LoadMenuScene();
}

int LDGameLogicController::CompareSort(const LDPlayerController* a, const LDPlayerController* b) {
    return b->PlayerManager.PlayerColorEnum < a->PlayerManager.PlayerColorEnum ? 1 : -1;
}

int LDGameLogicController::CompareSortResult(const LDPlayerController* a,
                                             const LDPlayerController* b) {
    return a->PlayerManager.ChipInGame < b->PlayerManager.ChipInGame ? 1 : -1;
}

}  // namespace TARN::LUDO
