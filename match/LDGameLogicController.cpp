/*
 * Runs one match from seating to result. StartGame seats the players, resumes a saved match or
 * takes the stakes, and then StartTurn and AdvanceTurn pass control between LDTurnManager and the
 * seats. WinGame ranks a finished seat, pays its prize and decides whether the match goes on;
 * StopGame and ExitGame end it. ListPlayer must be sorted by colour before a turn starts, because
 * the current turn is used as an index into it. RankSlots holds the finishing order, and its first
 * empty slot is the next rank.
 */
#include "match/LDGameLogicController.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "board/LDChessHouseIndex.h"
#include "board/LDChessboardController.h"
#include "board/LDDiceController.h"
#include "board/LDIndexSliderController.h"
#include "board/LDUIBoardPictures.h"
#include "core/EnumNames.h"
#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "data/LDGameHistoryData.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/Wait.h"
#include "match/LDChatBubble.h"
#include "match/LDChatManager.h"
#include "match/LDListChooseColorManager.h"
#include "match/LDMatchSnapshot.h"
#include "match/LDOnlineMatch.h"
#include "match/LDPlayerController.h"
#include "match/LDPopupChatEmoji.h"
#include "match/LDPopupChatText.h"
#include "match/LDPopupGameController.h"
#include "match/LDPopupResultManager.h"
#include "match/LDProbabilityPlayer.h"
#include "match/LDSoundManager.h"
#include "match/LDTableController.h"
#include "match/LDTimePlayManager.h"
#include "match/LDTurnManager.h"
#include "match/LDUIPlayerController.h"
#include "platform/ads/AdsService.h"
#include "services/LDAdsManager.h"
#include "services/LDAnalytics.h"

namespace TARN::LUDO {

using ACTION = LDEnumActionEmojiChat::ACTION;

namespace {

// Null offline even if a match object is still set, so a single null test covers both "not online"
// and "no match".
LDOnlineMatch* onlineMatch() {
    return LDBetteryManager::getModeOnline() ? *LDOnlineMatch::Current : nullptr;
}

LDTurnManager& turns() {
    return *LDTurnManager::getInstance();
}

std::int64_t bet() {
    return LDBetteryManager::getCurrentBettery();
}

}  // namespace

void LDGameLogicController::awake() {
    LDAdsManager::ShowBannerIfAllowed(ludo::ads::BannerPosition::Top);
    isExit = false;
    isFirstHorse = false;
}

void LDGameLogicController::start() {
    isEnd = false;
    if (PopupGameController != nullptr) PopupGameController->isEnd = false;
    // Without StartsMatch the match is not begun here, and update ignores the Back key as well.
    if (!StartsMatch) return;
    if (LDBetteryManager::getModeOnline()) runtime().time().setTimeScale(1);
    // Read before StartGame is started. Only a match without a save is greeted here; StartGame
    // itself greets when a save turns out to be unusable, so a new match gets one greeting.
    const bool saved = !LDBetteryManager::getModeOnline() && LDDataManager::isHasFileSaveGame();
    startRoutine(StartGame());
    if (!saved) ActionEmojiChat(ACTION::START_GAME, LDTurnEnum::UNKNOW);
}

void LDGameLogicController::update() {
    if (!StartsMatch || LDBetteryManager::getModeOnline()) return;
    if (runtime().input().keyDown(eng::Input::Key::Back)) ShowPopupExit();
}

// ---------------------------------------------------------------- look-ups

LDPlayerController* LDGameLogicController::ReturnPlayerByColor(LDTurnEnum turnEnum) const {
    // Falls back to the first seat when no seat has the colour. Callers that must tell "not found"
    // apart use ReturnPlayerIndexByTurn, which gives -1.
    for (const auto& player : ListPlayer)
        if (player != nullptr && player->PlayerManager.PlayerColorEnum == turnEnum)
            return player.get();
    return ListPlayer.empty() ? nullptr : ListPlayer.front().get();
}

int LDGameLogicController::ReturnPlayerIndexByTurn(LDTurnEnum turnEnum) const {
    for (std::size_t i = 0; i < ListPlayer.size(); ++i)
        if (ListPlayer[i]->PlayerManager.PlayerColorEnum == turnEnum) return static_cast<int>(i);
    return -1;
}

bool LDGameLogicController::SeatColours(std::size_t seat, LDTurnEnum& colour,
                                        LDColorTableEnum& colourTable) const {
    if (seat >= ListPlayer.size()) return false;
    colour = ListPlayer[seat]->PlayerManager.PlayerColorEnum;
    colourTable = ListPlayer[seat]->PlayerManager.ColorTableEnum;
    return true;
}

bool LDGameLogicController::IsUserColour(LDTurnEnum turnEnum) const {
    // Tests the seat's own isUser flag, whereas getUser tests the one in PlayerManager; code that
    // changes the person's seat has to keep the two equal.
    const int seat = ReturnPlayerIndexByTurn(turnEnum);
    return seat >= 0 && ListPlayer[seat]->isUser;
}

void LDGameLogicController::TokenMoveStarted(LDTurnEnum turnEnum) {
    if (LDPlayerController* seat = ReturnPlayerByColor(turnEnum)) {
        seat->StopCountDown();
        seat->HideTimer();
        seat->StopCountDownFull();
    }
}

void LDGameLogicController::ResetTurnCount(LDTurnEnum turnEnum) {
    if (LDPlayerController* seat = ReturnPlayerByColor(turnEnum)) seat->CountTurn = 0;
}

// True for the first call after awake and false from then on, so the first finish of the match is
// claimed once.
bool LDGameLogicController::TakeFirstFinish() {
    if (isFirstHorse) return false;
    isFirstHorse = true;
    return true;
}

LDColorTableEnum LDGameLogicController::ReturnPlayerByTurn(LDTurnEnum turnEnum) const {
    // A colour without a seat reads as RED here; LoadPlayerUI's own look-up uses WHITE instead.
    const int index = ReturnPlayerIndexByTurn(turnEnum);
    return index < 0 ? LDColorTableEnum::RED : ListPlayer[index]->PlayerManager.ColorTableEnum;
}

LDPlayerController* LDGameLogicController::getUser() const {
    for (const auto& player : ListPlayer)
        if (player != nullptr && player->PlayerManager.isUser) return player.get();
    return nullptr;
}

bool LDGameLogicController::CheckTurnUser() const {
    const LDPlayerController* user = getUser();
    // False as well when no seat belongs to the person.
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
    // Real time, so neither a pause nor the tenfold speed-up distorts the match length.
    matchStart_ = runtime().time().realtimeSinceStartup();
    clockRunning_ = true;
    LDTimePlayManager::getInstance()->StartPlay();
    startRoutine(StartTime());
    isResumed = false;
    // Seats and board are loaded even when a save exists, because LoadGame checks the save against
    // them and then overwrites their records.
    LoadPlayer();
    StakesTaken = 0;
    PrizesPaid = 0;
    if (!LDBetteryManager::getModeOnline() && LDDataManager::isHasFileSaveGame()) {
        co_await eng::EndOfFrame();
        isResumed = LoadGame();
        co_await eng::EndOfFrame();
        // A stored match that could not be resumed was deleted: this is a new match.
        if (!isResumed) ActionEmojiChat(ACTION::START_GAME, LDTurnEnum::UNKNOW);
    }
    for (LDPlayerController* seat : eng::live(ListPlayer)) {
        // A resumed match stakes nothing again; both totals stay at zero.
        if (isResumed) break;
        // With a bet of 500 and 200 chips, the balance is first raised to 500 and the stake then
        // taken from it.
        if (seat->isUser && seat->PlayerManager.PlayerChip < bet()) {
            // A person short of chips can always stake.
            LDDataManager::setPlayerChip(bet());
            // Read back from the profile so that SubChip works on the raised balance.
            seat->PlayerManager.PlayerChip = LDDataManager::getPlayerChip();
        }
        seat->SubChip(bet());
        StakesTaken += bet();
    }
    LDAnalytics::Instance().OnMatchStarted(static_cast<std::int32_t>(ListPlayer.size()), isResumed);
    // Before StartTurn, which finds the seat by using the turn's colour as its index.
    sortSeats();
    co_await eng::EndOfFrame();
    StartTurn();
    SaveLastSetting();
}

eng::Routine LDGameLogicController::StartTime() {
    // Has no end of its own: it runs until StopAll stops this object's routines.
    while (true) {
        co_await eng::RealSeconds(1);
        // The isEnd test keeps a finished match from being written back after WinGame has deleted
        // its file. The wait is in real seconds, so saves keep their pace at a time scale of 10.
        if (PeriodicSave && !LDBetteryManager::getModeOnline() && !isEnd)
            LDDataManager::SaveGame(LDMatchSnapshot::Of(*this));
    }
}

eng::Routine LDGameLogicController::LoadNewGame() {
    matchStart_ = runtime().time().realtimeSinceStartup();
    clockRunning_ = true;
    LDTimePlayManager::getInstance()->StartPlay();
    startRoutine(StartTime());
    stopRoutine(AnimationNewGame);
    LoadPlayer();
    co_await eng::EndOfFrame();
    // Sorting comes before FocusUser, because the focus goes by position in ListPlayer.
    sortSeats();
    FocusUser();
    if (PannelChooseColor != nullptr) PannelChooseColor->setActive(false);
    if (ChessboardController != nullptr) ChessboardController->ShowAllChess();
    // Three scaled seconds in which the tokens are shown and the person's seat is focused before
    // play begins.
    co_await eng::Seconds(3);
    StartTurn();
}

eng::Routine LDGameLogicController::AnimationChooseColor() {
    // The loop suspends only inside the inner one, so with no seats it would spin without
    // yielding; an empty list therefore ends it.
    while (!ListPlayer.empty()) {
        for (std::size_t i = 0; i < ListPlayer.size(); ++i) {
            FocusPlayer(static_cast<int>(i));
            co_await eng::Seconds(0.4);
        }
    }
}

void LDGameLogicController::sortSeats() {
    std::stable_sort(
        ListPlayer.begin(), ListPlayer.end(),
        [](const eng::Handle<LDPlayerController>& a, const eng::Handle<LDPlayerController>& b) {
            // CompareSort gives -1 for equal colours in both directions, so the first test alone
            // would call equal seats "less" both ways. Asking for the opposite sign in reverse
            // restores the strict order std::stable_sort requires.
            return CompareSort(a.get(), b.get()) < 0 && CompareSort(b.get(), a.get()) > 0;
        });
    // A resumed match has its finished seats back in their rank slots already.
    if (!isResumed) RankSlots.assign(ListPlayer.size(), nullptr);
}

void LDGameLogicController::SaveLastSetting() {
    if (LDBetteryManager::getModeOnline()) return;
    const int table = LDBetteryManager::getCurrentTableIndex();
    const int chessCount = LDBetteryManager::getCurrentChessCount();
    LDDataManager::setLastTable(table);
    LDDataManager::setLastChessCount(chessCount);
    // Held in a local, so the changed list has to be set back for the new entry to be stored.
    LDListGame recent = LDDataManager::getChooseGame();
    recent.setGameRecently(table, chessCount);
    LDDataManager::setChooseGame(recent);
}

void LDGameLogicController::LoadPlayer() {
    if (ListPlayer.empty()) return;
    if (LDOnlineMatch* online = onlineMatch()) {
        turns().setCurrentTurn(LDTurnEnum::PLAYER_0);
        const LDTurnEnum local = online->LocalSeat();
        // The flags of the whole table are set before any seat loads, so LoadPlayerMP never sees
        // two persons or a leftover one.
        for (std::size_t i = 0; i < ListPlayer.size(); ++i)
            ListPlayer[i]->isUser = static_cast<LDTurnEnum>(i) == local;
        for (std::size_t i = 0; i < ListPlayer.size(); ++i)
            ListPlayer[i]->LoadPlayerMP(static_cast<LDTurnEnum>(i));
        LoadPlayerUI();
        return;
    }
    // A stored seat beyond this table's seats (kept from a larger table) seats the person
    // first rather than nowhere.
    auto personal = static_cast<std::size_t>(LDDataManager::getPlayerTurn());
    // For example, stored seat 3 at a two-seat table becomes seat 0, and the stored choice is
    // corrected with it.
    if (personal >= ListPlayer.size()) {
        personal = 0;
        LDDataManager::setPlayerTurn(LDTurnEnum::PLAYER_0);
    }
    for (std::size_t i = 0; i < ListPlayer.size(); ++i) ListPlayer[i]->isUser = i == personal;
    for (LDPlayerController* seat : eng::live(ListPlayer)) seat->LoadPlayer();
    LoadPlayerUI();
}

void LDGameLogicController::LoadPlayerUI() {
    if (ChessboardController == nullptr) return;
    ChessboardController->LoadChessBoard();
    for (std::size_t i = 0; i < ListPlayer.size(); ++i) {
        ListPlayer[i]->LoadUserUI();
        if (auto* panel = ListPlayer[i]->gameObject()->getInChildren<LDUIPlayerController>(true))
            panel->LoadUI();
        // Table controllers pair with seats by position; a table with fewer controllers, or a null
        // one, leaves those seats without a plate.
        if (i < TableControllers.size() && TableControllers[i] != nullptr) {
            TableControllers[i]->ColorTable = ListPlayer[i]->PlayerManager.ColorTableEnum;
            TableControllers[i]->LoadUI();
        }
    }
    if (PopupGameController != nullptr && PopupGameController->PopupResultManager != nullptr)
        PopupGameController->PopupResultManager->LoadChip(bet());
    // The board's pictures ask for an owner's colour through this look-up, so they follow the seat
    // records instead of keeping their own list.
    if (auto* pictures = ChessboardController->gameObject()->get<LDUIChessboardController>())
        pictures->LoadColors(*ChessboardController, [this](LDTurnEnum owner) {
            const int seat = ReturnPlayerIndexByTurn(owner);
            return seat < 0 ? LDColorTableEnum::WHITE
                            : ListPlayer[seat]->PlayerManager.ColorTableEnum;
        });
    // A seat's rank shows over its house.
    for (std::size_t i = 0; i < ListPlayer.size() && i < TableControllers.size(); ++i) {
        const LDTurnEnum seat = ListPlayer[i]->PlayerManager.PlayerColorEnum;
        if (TableControllers[i] == nullptr ||
            static_cast<std::size_t>(seat) >= ChessboardController->ListHouse.size())
            continue;
        // The house object is found as the parent of the seat's first house cell; a seat without
        // house cells keeps its plate where it was.
        const auto& slots = ChessboardController->ReturnCurrentListHouse(seat);
        if (slots.empty()) continue;
        eng::GameObject* house = slots.front()->gameObject()->parent();
        eng::GameObject* base = house->findChild("Base");
        TableControllers[i]->transform().setPosition(
            (base != nullptr ? base : house)->transform().position());
    }
}

// ---------------------------------------------------------------- turns

// The road of a turn: StartTurn asks the seat of the current colour to play (BeginPlay
// starts its clock). The person presses the dice button, a computer seat waits its think
// time; the dice throw, and the board prepares every token's move for the face. The person
// presses the button of an offered token, or the computer opponent picks one; the token
// walks, and its arrival settles the turn: a six (and in Ludo a kick or a finish) keeps it,
// anything else comes here, as does a seat with no move, a seat out of time and a seat
// that brings its last token home. AdvanceTurn moves the turn order on, and the next
// StartTurn begins the next turn.
void LDGameLogicController::AdvanceTurn() {
    turns().NextTurn();
}

void LDGameLogicController::StartTurn() {
    if (LDOnlineMatch* online = onlineMatch()) online->TurnStarting(*this);
    StartTurnMP();
}

void LDGameLogicController::StartTurnMP() {
    // UNKNOW is what StopAll sets: the match is over, so a late call here starts nothing and
    // removes the stored match.
    const LDTurnEnum current = turns().getCurrentTurn();
    if (current == LDTurnEnum::UNKNOW) {
        LDDataManager::deleteFileSaveGame();
        return;
    }
    // A requested exit takes effect at this point, between two turns, so the offline snapshot is
    // written with no move half done.
    if (isExit) {
        if (!LDBetteryManager::getModeOnline()) LDDataManager::SaveGame(LDMatchSnapshot::Of(*this));
        LoadMenuScene();
        return;
    }
    LDAnalytics::Instance().OnTurnStarted();
    const auto index = static_cast<std::size_t>(current);
    // Colour and list position coincide only because sortSeats ordered the seats; an index beyond
    // the table is ignored.
    if (index >= ListPlayer.size()) return;
    // A seat still polling for a throw of the turn that ended would take the new one's.
    for (LDPlayerController* seat : eng::live(ListPlayer)) seat->StopWaitAction();
    PlayerPlay(ListPlayer[index].get());
    FocusPlayer(static_cast<int>(index));
}

void LDGameLogicController::PlayerPlay(LDPlayerController* playerController) {
    playerController->BeginPlay();
    // The dice moves to the seat's own spot; a seat without one leaves it at its last target.
    if (DiceController != nullptr && playerController->DicePosition != nullptr)
        DiceController->setTarget(playerController->DicePosition.get());
}

void LDGameLogicController::FocusPlayer(int index) {
    for (std::size_t i = 0; i < ListPlayer.size(); ++i) {
        LDPlayerController* seat = ListPlayer[i].get();
        // Cleared on every seat, the focused one included.
        seat->isPlay = false;
        if (ChessboardController != nullptr && !ChessboardController->ListChess.empty())
            ChessboardController->ListChessFocus(seat->PlayerManager.PlayerColorEnum,
                                                 static_cast<int>(i) == index);
        // The panel is searched for on each call, and a seat without one still has its tokens
        // focused.
        if (auto* panel = seat->gameObject()->getInChildren<LDUIPlayerController>(true)) {
            if (static_cast<int>(i) == index)
                panel->Focus();
            else
                panel->NoFocus();
        }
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
    // CHINA uses the plain throw. Elsewhere the first games, up to a count of 9, and later those
    // divisible by 3 use the lucky throw: 10 and 11 are plain, 12 is lucky.
    if (LDBetteryManager::getCurrentRule() == LDRuleEnum::CHINA || (count > 9 && count % 3 != 0))
        user->PlayClick();
    else
        user->PlayClickLucky(LDBetteryManager::getPercentRandom());
}

void LDGameLogicController::PlayClickMP(int result) {
    // Throws a given result for the seat whose turn it is, not for the person; a turn outside the
    // list is ignored.
    const auto index = static_cast<std::size_t>(turns().getCurrentTurn());
    if (index < ListPlayer.size()) ListPlayer[index]->PlayClick(result);
}

// ---------------------------------------------------------------- finishing

void LDGameLogicController::WinGame(LDChessManager* chessManager) {
    const LDTurnEnum colour = chessManager->ColorEnum;
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::WIN);
    LDOnlineMatch* online = onlineMatch();
    if (online != nullptr) online->SeatDone(colour);
    // Advance before removing: a removed current colour would leave the turn stuck on it.
    if (LDBetteryManager::getCurrentRule() == LDRuleEnum::INDIA ||
        turns().getCurrentTurn() == colour)
        AdvanceTurn();
    turns().RemovePlayer(colour);
    // Ranked before the end is tested, so the finisher gets its place ahead of the seats still
    // playing.
    AddPopupResult(ReturnPlayerByColor(colour));

    const std::size_t left = turns().getListPlayer().size();
    // Online the last member gets its rank inside StopGame, from PlayingSeats.
    if (online != nullptr && left <= 1) {
        StopGame();
        return;
    }
    const int table = LDBetteryManager::getCurrentTableIndex();
    // How many seats may be left depends on the table. Table 2 has 4 seats and ends after two
    // finishes, with 2 left; tables 3 and 4 end with 3 left, tables 0 and 1 with 1.
    const bool ends = (left <= 1 && (table == 0 || table == 1)) || (left <= 2 && table == 2) ||
                      (left <= 3 && (table == 3 || table == 4));
    if (ends) {
        // The seats left take the next ranks in turn order.
        for (LDTurnEnum remaining : turns().getListPlayer())
            AddPopupResult(ReturnPlayerByColor(remaining));
        StopGame();
        return;
    }
    const LDPlayerController* user = getUser();
    // The match goes on, but not for the person: the save goes, the clock stops at this moment and
    // the person's own result is shown.
    if (user != nullptr && user->PlayerManager.PlayerColorEnum == colour) {
        LDDataManager::deleteFileSaveGame();
        isEnd = true;
        if (PopupGameController != nullptr) PopupGameController->isEnd = true;
        LDTimePlayManager::getInstance()->StopGame();
        clockRunning_ = false;
        matchEnd_ = runtime().time().realtimeSinceStartup();
        // The popup waits 3 s and the speed-up 3.5 s, so the result is open before the computers
        // start to race.
        startRoutine(ShowPopupResultAfter(true));
        if (!LDBetteryManager::getModeOnline()) startRoutine(FinishedEarly());
    }
}

eng::Routine LDGameLogicController::FinishedEarly() {
    co_await eng::Seconds(3.5);
    // The person is done: the computers finish the match ten times faster.
    runtime().time().setTimeScale(10);
}

void LDGameLogicController::StopGame() {
    // Online, the members still playing take the ranks left, in member order.
    if (LDOnlineMatch* online = onlineMatch())
        for (LDTurnEnum colour : online->PlayingSeats()) {
            // Stops once the ranks are used up; AddPopupResult also skips a seat that already has
            // one.
            if (GetWinIndex() < 0) break;
            AddPopupResult(ReturnPlayerByColor(colour));
        }
    // Undoes the speed-up of FinishedEarly; at a scale of 10 the 3 s wait for the result would
    // last 0.3 real seconds.
    runtime().time().setTimeScale(1);
    if (ChessboardController != nullptr) ChessboardController->AnimationEndIndex();
    // Stops the periodic save before the file is deleted, so that the save cannot bring it back.
    StopAll();
    if (!LDBetteryManager::getModeOnline()) LDDataManager::deleteFileSaveGame();
    isEnd = true;
    if (PopupGameController != nullptr) PopupGameController->isEnd = true;
    LDTimePlayManager::getInstance()->StopGame();
    // If the person finished earlier, matchEnd_ already holds that moment and is left as it is.
    if (clockRunning_) matchEnd_ = runtime().time().realtimeSinceStartup();
    clockRunning_ = false;
    isStopped = true;
    if (LDOnlineMatch* online = onlineMatch()) online->MatchOver();
    // Started after StopAll, which would otherwise stop this routine with the others.
    startRoutine(ShowPopupResultAfter(false));
}

void LDGameLogicController::StopAll() {
    if (DiceController != nullptr) {
        DiceController->stopAllRoutines();
        DiceController->gameObject()->setActive(false);
    }
    // Marks the match as over for StartTurnMP, should a turn still be asked for.
    turns().setCurrentTurn(LDTurnEnum::UNKNOW);
    for (LDPlayerController* seat : eng::live(ListPlayer)) seat->stopAllRoutines();
    stopAllRoutines();
}

int LDGameLogicController::GetWinIndex() const {
    // The first empty slot is the next rank, counted from 0: with one seat placed the answer is 1,
    // and with all slots taken it is -1.
    for (std::size_t i = 0; i < RankSlots.size(); ++i)
        if (RankSlots[i] == nullptr) return static_cast<int>(i);
    return -1;
}

void LDGameLogicController::AddPopupResult(LDPlayerController* playerController) {
    if (playerController == nullptr) return;
    // A seat keeps its first rank; a second call neither pays nor ranks it again.
    if (std::find(RankSlots.begin(), RankSlots.end(), playerController) != RankSlots.end()) return;
    const int rank = GetWinIndex();
    if (rank < 0) return;
    const int table = LDBetteryManager::getCurrentTableIndex();
    const std::vector<std::vector<int>> multipliers = LDConfig::GAMEPLAY::KEY_WIN_MULTI();
    std::int64_t prize = 0;
    // A table or rank without a multiplier pays 0. With a bet of 100 and a multiplier of 3 the
    // prize is 300.
    if (table >= 0 && table < static_cast<int>(multipliers.size()) &&
        rank < static_cast<int>(multipliers[table].size()))
        prize = bet() * multipliers[table][rank];
    playerController->AddChip(prize);
    PrizesPaid += prize;
    if (playerController->isUser) {
        LDAnalytics::Instance().OnResultSettled(prize, bet());
        // A prize equal to the bet counts as a win; only less than the stake is a loss.
        if (prize < bet())
            LDDataManager::setGameLose(MatchSeconds());
        else
            LDDataManager::setGameWin(MatchSeconds());
    }
    RankSlots[rank] = playerController;
    // Stored from 1 upward, which is how restoreRanks looks for it; the slot index starts at 0.
    playerController->PlayerManager.WinIndex = rank + 1;
    showRank(playerController, rank);
}

// Puts back a rank from a snapshot. No chips are paid and no win or loss is counted, unlike
// AddPopupResult, because that belongs to the moment of finishing.
void LDGameLogicController::AddPopupResultLoadGame(LDPlayerController* playerController) {
    const int rank = GetWinIndex();
    if (playerController == nullptr || rank < 0) return;
    RankSlots[rank] = playerController;
    playerController->PlayerManager.WinIndex = rank + 1;
    showRank(playerController, rank);
}

void LDGameLogicController::showRank(LDPlayerController* playerController, int rank) {
    // Rank plates are found by seat position, so the colour is turned into an index first.
    const int seat = ReturnPlayerIndexByTurn(playerController->PlayerManager.PlayerColorEnum);
    if (seat >= 0 && seat < static_cast<int>(TableControllers.size()) &&
        TableControllers[seat] != nullptr)
        TableControllers[seat]->setWinIndex(rank);
    if (PopupGameController != nullptr && PopupGameController->PopupResultManager != nullptr)
        PopupGameController->PopupResultManager->Add(playerController);
}

eng::Routine LDGameLogicController::ShowPopupResultAfter(bool finishedEarly) {
    co_await eng::Seconds(3);
    // Tested after the wait, since the popup is needed at the moment it is shown.
    if (PopupGameController == nullptr || PopupGameController->PopupResultManager == nullptr)
        co_return;
    if (finishedEarly)
        PopupGameController->PopupResultManager->ShowUser();
    else
        PopupGameController->PopupResultManager->Show();
}

void LDGameLogicController::ShowPopupKickUser() {
    if (PopupGameController != nullptr) PopupGameController->OpenPopupKickUser();
}

// ---------------------------------------------------------------- table talk

void LDGameLogicController::SendEmoji(int i) {
    const LDPlayerController* user = getUser();
    const LDTurnEnum owner =
        user != nullptr ? user->PlayerManager.PlayerColorEnum : LDTurnEnum::PLAYER_0;
    // Shown on this device first; online it is then handed to SendChat, if one is set, with the
    // same target and owner.
    SendEmojiMP(i, LDChatManager::CurrentTarget, owner);
    if (LDBetteryManager::getModeOnline() && SendChat)
        SendChat(LDChatEnum::EMOJI, i, LDChatManager::CurrentTarget, owner);
}

void LDGameLogicController::SendText(int i) {
    const LDPlayerController* user = getUser();
    const LDTurnEnum owner =
        user != nullptr ? user->PlayerManager.PlayerColorEnum : LDTurnEnum::PLAYER_0;
    SendTextMP(i, LDChatManager::CurrentTarget, owner);
    if (LDBetteryManager::getModeOnline() && SendChat)
        SendChat(LDChatEnum::TEXT, i, LDChatManager::CurrentTarget, owner);
}

void LDGameLogicController::SendEmojiMP(int i, LDTurnEnum target, LDTurnEnum owner) {
    if (PopupGameController == nullptr || PopupGameController->PopupChatEmoji == nullptr) return;
    const LDPopupChatEmoji& picker = *PopupGameController->PopupChatEmoji;
    // The index may come from another device or a configured list, so one outside the picker's
    // pictures is dropped.
    if (i < 0 || static_cast<std::size_t>(i) >= picker.ListEmoji.size()) return;
    LDChatBubble::Fly(picker.BubbleTemplate, picker.gameObject(), ReturnPlayerByColor(owner),
                      ReturnPlayerByColor(target), picker.ListEmoji[i], true);
}

void LDGameLogicController::SendTextMP(int i, LDTurnEnum target, LDTurnEnum owner) {
    if (PopupGameController == nullptr || PopupGameController->PopupChatText == nullptr) return;
    const LDPopupChatText& picker = *PopupGameController->PopupChatText;
    // The bubble reads as the button the person pressed, in the language the screen shows.
    const std::string phrase = picker.Phrase(i);
    if (phrase.empty()) return;
    LDChatBubble::Fly(picker.BubbleTemplate, picker.gameObject(), ReturnPlayerByColor(owner),
                      ReturnPlayerByColor(target), phrase, false);
}

void LDGameLogicController::ActionEmoji(int index) {
    const LDPlayerController* user = getUser();
    if (user == nullptr) return;
    const LDTurnEnum person = user->PlayerManager.PlayerColorEnum;
    // Owner and target are the same seat, so the bubble appears at the person's own place instead
    // of crossing the table.
    SendEmojiMP(index, person, person);
    const std::vector<int> lose = LDConfig::GAMEPLAY::KEY_EMOJI_LOSE();
    for (const LDPlayerController* seat : eng::live(ListPlayer)) {
        if (seat == user) continue;
        const LDTurnEnum colour = seat->PlayerManager.PlayerColorEnum;
        // Drawn per seat, so the computers need not answer with the same picture.
        const int pick = LDProbabilityPlayer::TalkRandom().range(0, static_cast<int>(lose.size()));
        SendEmojiMP(lose[pick], colour, colour);
    }
}

void LDGameLogicController::ActionEmojiChat(ACTION action, LDTurnEnum playerHorse) {
    // The automatic reactions belong to computer seats, so an online match has none.
    if (LDBetteryManager::getModeOnline()) return;
    const LDPlayerController* user = getUser();
    using CONFIG = LDConfig::GAMEPLAY;
    if (action == ACTION::START_GAME || action == ACTION::REMIND_GAME) {
        // Reminds at every second count: CountTurnOffline of 2 or 4 goes on, 1 or 3 returns.
        if (action == ACTION::REMIND_GAME && user != nullptr &&
            user->PlayerManager.CountTurnOffline % 2 != 0)
            return;
        const bool hello = action == ACTION::START_GAME;
        for (LDPlayerController* seat : eng::live(ListPlayer))
            if (seat != user)
                react(seat, hello ? CONFIG::KEY_EMOJI_HELLO() : CONFIG::KEY_EMOJI_ANGRY(),
                      hello ? CONFIG::KEY_CHAT_HELLO() : CONFIG::KEY_CHAT_ANGRY());
        return;
    }
    const int index = ReturnPlayerIndexByTurn(playerHorse);
    // From here one seat is concerned; an unknown colour is ignored, and the person's seat does
    // not talk by itself.
    if (index < 0 || ListPlayer[index] == user) return;
    LDPlayerController* seat = ListPlayer[index].get();
    switch (action) {
        case ACTION::HORSE_FIRST_FINISH:
            // The first finish gets its emoji without the draw that react makes, so it is not left
            // to chance.
            startReaction(seat, CONFIG::KEY_EMOJI_WIN(), true);
            break;
        case ACTION::DOUBLE_DICE_SIX:
            react(seat, CONFIG::KEY_EMOJI_WIN(), CONFIG::KEY_CHAT_KICKED_FUNNY());
            break;
        case ACTION::HORSE_KICKED_FUNNY:
            react(seat, CONFIG::KEY_EMOJI_KICKED_FUNNY(), CONFIG::KEY_CHAT_KICKED_FUNNY());
            break;
        case ACTION::HORSE_KICKED_ANGRY:
            react(seat, CONFIG::KEY_EMOJI_ANGRY(), CONFIG::KEY_CHAT_KICKED_ANGRY());
            break;
        default:
            break;
    }
}

void LDGameLogicController::react(LDPlayerController* seat, const std::vector<int>& emoji,
                                  const std::vector<int>& text) {
    // One draw decides between an emoji, a phrase and silence; the default case is silence.
    switch (LDProbabilityPlayer::GetProbabilityAction()) {
        case LDProbabilityPlayer::PROBABILITY_ACTION::EMOJI_ACTION:
            startReaction(seat, emoji, true);
            break;
        case LDProbabilityPlayer::PROBABILITY_ACTION::CHAT_ACTION:
            startReaction(seat, text, false);
            break;
        default:
            break;
    }
}

void LDGameLogicController::startReaction(LDPlayerController* seat, const std::vector<int>& list,
                                          bool emoji) {
    // The delay is drawn for each reaction, so several seats answering one event are spread out in
    // time.
    const int delay = LDProbabilityPlayer::TalkRandom().range(3, 6);
    startRoutine(Reaction(seat->PlayerManager.PlayerColorEnum, list, emoji, delay));
}

eng::Routine LDGameLogicController::Reaction(LDTurnEnum seat, std::vector<int> list, bool emoji,
                                             int delay) {
    co_await eng::Seconds(delay);
    // Without entries there is nothing to pick, and the index below would be outside the list.
    if (list.empty()) co_return;
    const int pick =
        list[LDProbabilityPlayer::TalkRandom().range(0, static_cast<int>(list.size()))];
    if (emoji)
        SendEmojiMP(pick, seat, seat);
    else
        SendTextMP(pick, seat, seat);
}

// ---------------------------------------------------------------- resuming

bool LDGameLogicController::LoadGame() {
    const std::optional<LDGameLogicData> data = LDDataManager::LoadGame();
    if (!data) {
        // Unreadable (reported by the store) or absent; a new match starts either way.
        LDDataManager::deleteFileSaveGame();
        return false;
    }
    // Checked before the first write, so a save that does not fit leaves the seats and tokens as
    // LoadPlayer set them and StartGame can go on with a new match.
    const std::string misfit =
        ChessboardController == nullptr
            ? "there is no board"
            : LDMatchSnapshot::CheckFits(*data, *ChessboardController, ListPlayer.size());
    if (!misfit.empty()) {
        eng::Log::warning("saved match: " + misfit + "; it is deleted and a new match starts");
        LDDataManager::deleteFileSaveGame();
        return false;
    }
    LDBetteryManager::setCurrentBettery(std::stoll(data->Bettery));
    LDBetteryManager::setCurrentChessCount(std::stoi(data->ChessCount));
    LDTimePlayManager::getInstance()->SetTimePlay(data->TimePlay);

    const std::vector<PlaySaveInfo> players = data->getPlayerInfo();
    for (std::size_t i = 0; i < ListPlayer.size(); ++i) {
        LDPlayerController* seat = ListPlayer[i].get();
        // The whole record is replaced, so the person's profile values have to be put in
        // afterwards.
        seat->PlayerManager = LDMatchSnapshot::ToLDPlayerManager(players[i]);
        // The seat's flag is set along with the record's, because look-ups read one or the other.
        seat->isUser = players[i].isUser;
        if (seat->isUser) {
            // The person's chips, avatar and name are the profile's, not the snapshot's.
            seat->PlayerManager.PlayerChip = LDDataManager::getPlayerChip();
            seat->PlayerManager.PlayerAvatarID = LDDataManager::getPlayerAvatarID();
            seat->PlayerManager.PlayerName = LDDataManager::getPlayerName();
            seat->PlayerManager.AIStyle = 0;
        }
    }
    // Runs after the records are in place, since the colours and plates are drawn from them.
    LoadPlayerUI();
    restoreRanks();

    const std::vector<ChessSaveInfo> chess = data->getChessInfo();
    const std::vector<LDChessManager*> tokens = ChessboardController->ReturnListChess();
    for (std::size_t j = 0; j < tokens.size(); ++j) {
        // The record is filled first, because MoveChess places the token by the state, index and
        // walk count it finds there.
        LDMatchSnapshot::CopyTo(chess[j], *tokens[j]);
        MoveChess(tokens[j]);
    }
    ChessboardController->ResetMiniChess();
    turns().setCurrentTurn(data->getTurn());
    return true;
}

void LDGameLogicController::restoreRanks() {
    RankSlots.assign(ListPlayer.size(), nullptr);
    // Cleared first, as the ranks below are added again one by one and would otherwise appear
    // twice.
    if (PopupGameController != nullptr && PopupGameController->PopupResultManager != nullptr)
        PopupGameController->PopupResultManager->Clear();
    const int seats = static_cast<int>(ListPlayer.size());
    // Goes by rank and not by seat, because a seat gets the first free slot. A gap closes up:
    // stored ranks 1 and 3 become 1 and 2.
    for (int k = 1; k <= seats; ++k)
        for (LDPlayerController* seat : eng::live(ListPlayer))
            if (seat->PlayerManager.WinIndex == k) {
                AddPopupResultLoadGame(seat);
                // A finished seat leaves the turn order, or the turn would come round to it again.
                turns().RemovePlayer(seat->PlayerManager.PlayerColorEnum);
                break;
            }
}

void LDGameLogicController::LoadGameOnline(const LDGameLogicData& data) {
    if (ChessboardController == nullptr) return;
    ChessboardController->setEnabled(false);
    ChessboardController->setEnabled(true);
    ChessboardController->SetBlankAllIndex();
    std::int64_t amount = 0;
    const auto [end, error] =
        std::from_chars(data.Bettery.data(), data.Bettery.data() + data.Bettery.size(), amount);
    // The whole text must be a number: "100x" stops at the x, so the current bet is kept and a
    // warning logged.
    if (error == std::errc{} && end == data.Bettery.data() + data.Bettery.size())
        LDBetteryManager::setCurrentBettery(amount);
    else
        eng::Log::warning("room snapshot: the bet \"" + data.Bettery + "\" is not a number");
    LDTimePlayManager::getInstance()->SetTimePlay(data.TimePlay);
    const std::vector<PlaySaveInfo> players = data.getPlayerInfo();
    for (std::size_t i = 0; i < ListPlayer.size(); ++i) {
        LDPlayerController* seat = ListPlayer[i].get();
        seat->setEnabled(false);
        seat->setEnabled(true);
        // A snapshot with fewer players leaves the remaining seats' records unchanged.
        if (i >= players.size()) continue;
        LDPlayerManager& record = seat->PlayerManager;
        record.PlayerName = players[i].PlayerName;
        record.PlayerAvatarID = players[i].PlayerAvatarID;
        record.PlayerChip = players[i].PlayerChip;
        record.ChipInGame = players[i].ChipInGame;
        record.MissCount = players[i].MissCount;
        // A seat removed from the room's match while this device was away leaves it here too.
        if (players[i].IsLose && !record.IsLose) {
            // The colour is taken from the seat's own record, which this loop does not replace;
            // only the listed fields are copied.
            turns().RemovePlayer(record.PlayerColorEnum);
            seat->Visible(false);
        }
    }
    for (LDPlayerController* seat : eng::live(ListPlayer)) seat->LoadUserUI();
    // Whose seat is whose differs between devices, so both isUser flags are worked out here and
    // not taken from the snapshot.
    if (IsLocalColour)
        for (LDPlayerController* seat : eng::live(ListPlayer))
            seat->isUser = seat->PlayerManager.isUser =
                IsLocalColour(seat->PlayerManager.PlayerColorEnum);
    restoreRanks();
    const std::vector<ChessSaveInfo> chess = data.getChessInfo();
    const std::vector<LDChessManager*> tokens = ChessboardController->ReturnListChess();
    // Limited by the shorter list, so a snapshot with fewer tokens leaves the others alone.
    for (std::size_t j = 0; j < tokens.size() && j < chess.size(); ++j) {
        tokens[j]->setEnabled(false);
        tokens[j]->setEnabled(true);
        LDMatchSnapshot::CopyTo(chess[j], *tokens[j]);
        MoveChess(tokens[j]);
    }
    ChessboardController->ResetMiniChess();
    turns().setCurrentTurn(data.getTurn());
    // A true answer means the hook has taken over the running turn; starting it here as well would
    // begin it twice.
    if (ActionDiceMaster && ActionDiceMaster()) return;
    StartTurn();
}

void LDGameLogicController::MoveChess(LDChessManager* chessManager) {
    if (ChessboardController == nullptr || chessManager == nullptr) return;
    // A waiting token has no place on the track to restore.
    if (chessManager->StateEnum == LDChessStateEnum::WAIT) return;
    // A record the board finds inconsistent is not placed, so the token stays where it stands.
    if (!ChessboardController->IsRecordConsistent(chessManager)) return;
    ChessboardController->PlaceChess(chessManager, chessManager->StateEnum, chessManager->Index,
                                     chessManager->CountWalk);
    // The slide look-up goes by ListIndex, so it applies to tokens in the RUN state only.
    if (chessManager->StateEnum != LDChessStateEnum::RUN) return;
    // A token saved on a slide's cell had taken the slide: it stands at the slide's end.
    const LDChessboradIndex* cell = ChessboardController->ListIndex.at(chessManager->Index);
    const auto* slider = cell->gameObject()->getInChildren<LDIndexSliderController>(true);
    if (slider != nullptr && !slider->ListSlider.empty())
        chessManager->transform().setPosition(slider->ListSlider.back());
}

std::int32_t LDGameLogicController::MatchSeconds() const {
    // Counts up to now while the clock runs and up to the stored end afterwards. Fractions are cut
    // off: from 12.4 to 75.9 is 63 seconds.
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
    // The balance does not go below zero: 50 stored chips, nothing won and a bet of 100 would give
    // -50, and 0 is stored.
    LDDataManager::setPlayerChip(std::max<std::int64_t>(0, after));
    // Changed before the history is taken, because ShortListPlayer sorts by this value.
    user->PlayerManager.ChipInGame = won - bet();
    LDTurnEnum first = LDTurnEnum::UNKNOW;
    // Takes the first seat that is not the person's to head the history list; UNKNOW stays when
    // there is no such seat.
    for (const LDPlayerController* seat : eng::live(ListPlayer))
        if (seat != user) {
            first = seat->PlayerManager.PlayerColorEnum;
            break;
        }
    LDDataManager::SaveHistory(
        LDMatchSnapshot::HistoryOf(*this, ShortListPlayer(ListPlayer, first)));
    // Stopping comes before the deletion, so the periodic save cannot write the file again.
    StopAll();
    LDDataManager::deleteFileSaveGame();
    isEnd = true;
    LDDataManager::setGameLose(MatchSeconds());
    LoadMenuScene();
}

// Puts the seat of colour `first` at the head and the others behind it by chips, highest first.
// With A 50, B 300, C 100 and A as first, the order is A, B, C.
std::vector<LDPlayerController*> LDGameLogicController::ShortListPlayer(
    const std::vector<eng::Handle<LDPlayerController>>& seats, LDTurnEnum first) {
    std::vector<LDPlayerController*> playerControllers;
    for (LDPlayerController* seat : eng::live(seats)) playerControllers.push_back(seat);
    std::vector<LDPlayerController*> ordered;
    auto found = std::find_if(playerControllers.begin(), playerControllers.end(),
                              [first](const LDPlayerController* seat) {
                                  return seat->PlayerManager.PlayerColorEnum == first;
                              });
    // A colour that no seat has is no error: the list is then sorted by chips throughout.
    if (found != playerControllers.end()) {
        ordered.push_back(*found);
        playerControllers.erase(found);
    }
    std::stable_sort(playerControllers.begin(), playerControllers.end(),
                     [](const LDPlayerController* a, const LDPlayerController* b) {
                         // Equal chips compare as -1 both ways, so both signs are tested; such
                         // seats then keep their table order.
                         return CompareSortResult(a, b) < 0 && CompareSortResult(b, a) > 0;
                     });
    ordered.insert(ordered.end(), playerControllers.begin(), playerControllers.end());
    return ordered;
}

void LDGameLogicController::LoadMenuScene() {
    LDAdsManager::ShowInterstitialIfAllowed();
    // The colour choices are reset so that the next match does not start with those of this one.
    LDListChooseColorManager::getInstance()->resetListChooseColor();
    eng::Runtime& rt = runtime();
    if (rt.hasScene("menuscene")) rt.loadScene("menuscene");
}

void LDGameLogicController::LoadNewGameAgain() {
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::BUTTON);
    // The table index is the seat count less two: 4 seats give table 2.
    LDBetteryManager::setCurrentTableIndex(static_cast<int>(ListPlayer.size()) - 2);
    LDListChooseColorManager::getInstance()->resetListChooseColor();
    LDAdsManager::ShowInterstitialIfAllowed();
    eng::Runtime& rt = runtime();
    const std::string scene = rt.sceneName();
    // Reloading the current scene starts afresh; a scene without a name or unknown to the runtime
    // is not loaded.
    if (!scene.empty() && rt.hasScene(scene)) rt.loadScene(scene);
}

void LDGameLogicController::ShowPopupExit() {
    // After the match the exit goes straight to the menu; during it the exit popup asks.
    if (PopupGameController != nullptr)
        PopupGameController->ShowPopupExit();
    else if (isEnd)
        LoadMenuScene();
}

int LDGameLogicController::CompareSort(const LDPlayerController* a, const LDPlayerController* b) {
    // 1 when a's colour comes after b's, otherwise -1; there is no 0 for equal colours, so sorting
    // needs the two-way test in sortSeats.
    return b->PlayerManager.PlayerColorEnum < a->PlayerManager.PlayerColorEnum ? 1 : -1;
}

int LDGameLogicController::CompareSortResult(const LDPlayerController* a,
                                             const LDPlayerController* b) {
    // 1 when a has fewer chips than b, which sorts the richer seat first; equal chips give -1.
    return a->PlayerManager.ChipInGame < b->PlayerManager.ChipInGame ? 1 : -1;
}

}  // namespace TARN::LUDO
