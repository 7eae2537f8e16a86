/*
 * Drives one seat through its turn: BeginPlay resets the ring and, after a pause, Play opens the
 * dice or starts a clock. A throw goes through one of the PlayClick variants to CallSuggestAway,
 * which reads the dice result, applies the rule set and then moves a token, grants another throw
 * or passes the turn through the match controller. The routines share CountTurn, WaitShakeDice and
 * MissSelectChess, and each kind is kept in its own handle, so starting it again replaces the one
 * still pending. The same class also keeps the seat's chips in step with the display and, for the
 * person, with the saved profile.
 */
#include "match/LDPlayerController.h"

#include <algorithm>

#include "board/LDChessboardController.h"
#include "board/LDDiceController.h"
#include "core/LDTypeConvert.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "data/LDMoneyFormats.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Outline.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Wait.h"
#include "match/LDGameLogicController.h"
#include "match/LDSoundManager.h"
#include "match/LDTurnManager.h"
#include "match/LDVibrationManager.h"

namespace TARN::LUDO {

namespace {

using ACTION = LDEnumActionEmojiChat::ACTION;

// RingRed compares the ring's colour with kRingRed for equality, so setRing has to paint with
// these same constants; a slightly different red would read as not red.
const eng::Color kRingGreen{0, 1, 0, 1};
const eng::Color kRingRed{1, 0, 0, 1};

std::vector<LDType> toTypes(const std::vector<int>& values) {
    std::vector<LDType> types;
    types.reserve(values.size());
    for (int value : values) types.push_back(LDTypeConvert::ConvertToType(value));
    return types;
}

// The screen's part of that name when it lays one out, else a bare one.
template <class T>
T* part(eng::GameObject* parent, const char* name) {
    return parent->childOrNew(name)->getOrAdd<T>();
}

}  // namespace

// Fills in only the parts that are still null, so anything already assigned keeps its place. The
// shake button comes before TimeShakeDice because that image is looked up as a child of the
// button.
void LDPlayerController::awake() {
    eng::GameObject* seat = gameObject();
    if (TxtPlayerName == nullptr) TxtPlayerName = part<eng::Text>(seat, "TxtPlayerName");
    if (TxtPlayerChip == nullptr) TxtPlayerChip = part<eng::Text>(seat, "TxtPlayerChip");
    if (ImgPlayer == nullptr) ImgPlayer = part<eng::Image>(seat, "ImgPlayer");
    if (TxtResult == nullptr) {
        TxtResult = part<eng::Text>(seat, "TxtResult");
        OutlineResult = TxtResult->gameObject()->getOrAdd<eng::Outline>();
    }
    if (Anim == nullptr) Anim = seat->add<eng::Animator>();
    if (TimeBoardAvatar == nullptr) TimeBoardAvatar = part<eng::Image>(seat, "TimeBoardAvatar");
    if (_btnBuyAShakeDice == nullptr) {
        _btnBuyAShakeDice = part<eng::Button>(seat, "BtnBuyAShakeDice");
        // The listener is attached only to a button made here; a button that was already assigned
        // gets its listener through BuyShakeDice.
        _btnBuyAShakeDice->addListener([this] { WiggleDice(); });
    }
    if (TimeShakeDice == nullptr)
        TimeShakeDice = part<eng::Image>(_btnBuyAShakeDice->gameObject(), "TimeShakeDice");
    if (_txtGemSub == nullptr) _txtGemSub = part<eng::Text>(seat, "TxtGemSub");
    _txtGemSub->gameObject()->setActive(false);
}

// Reads the automatic-play switch on every call, so turning it on in the middle of a turn changes
// the next decision that asks, such as whether a re-throw window opens.
bool LDPlayerController::playsByHand() const {
    return isUser && !LDTurnManager::getInstance()->getIsAuto();
}

// ---------------------------------------------------------------- loading

void LDPlayerController::LoadPlayer() {
    // The person's seat is built from the saved profile, the others from LDPlayerManager's own
    // defaults. This must come before LoadUserUI, which copies name, chips, avatar and style out
    // of PlayerManager.
    if (isUser)
        PlayerManager =
            LDPlayerManager(false, LDDataManager::getPlayerName(), LDDataManager::getPlayerChip(),
                            LDDataManager::getPlayerAvatarID(), LDDataManager::getPlayerTurn(),
                            LDDataManager::getPlayerColor());
    else
        PlayerManager = LDPlayerManager(false);
    if (!isUser) {
        if (ScalePosition != nullptr)
            transform().setPosition(ScalePosition->transform().position());
        transform().setLocalScale(eng::Vec3{0.75, 0.75, 0.75});
    }
    // The paid re-throw exists only for the person and only offline. The button starts disabled,
    // and SuggestWindow enables it for a short while after a throw.
    const bool offersShake = isUser && !LDBetteryManager::getModeOnline();
    _btnBuyAShakeDice->gameObject()->setActive(offersShake);
    _btnBuyAShakeDice->setInteractable(false);
    TimeShakeDice->setFillAmount(0);
    LoadUserUI();
}

void LDPlayerController::LoadUserUI() {
    TxtPlayerChip->setText(LDMoneyFormats::MoneyFormat(PlayerManager.PlayerChip));
    TxtPlayerName->setText(PlayerManager.PlayerName);
    if (PlayerManager.ID_FB.empty())
        ImgPlayer->setPicture("avatar/" + std::to_string(PlayerManager.PlayerAvatarID));
    // AIStyle is a copy, and it is the copy that AIProcess receives. A later change to
    // PlayerManager.AIStyle has no effect on the moves until this runs again.
    AIStyle = PlayerManager.AIStyle;
    setMissCount(MissCount());
}

// ---------------------------------------------------------------- a turn

void LDPlayerController::BeginPlay() {
    // Clears the clocks of the previous throw first. CountTurn is left alone on purpose:
    // CallSuggestAway also comes here to grant another throw in the same turn, and resetting it
    // would lose the count of sixes.
    StopCountDownFull();
    if (!LDBetteryManager::getModeOnline()) {
        MissSelectChess = false;
        WaitShakeDice = false;
        _btnBuyAShakeDice->setInteractable(false);
        TimeBoardAvatar->gameObject()->setActive(true);
        setRing(1, false);
    }
    // Dropping a pending start means that two quick calls still lead to a single Play.
    stopRoutine(beginPlay_);
    beginPlay_ = startRoutine(BeginPlayAfterPause());
}

eng::Routine LDPlayerController::BeginPlayAfterPause() {
    co_await eng::Seconds(0.5);
    Play();
}

// Chooses who acts. The person under automatic play gets the computer's clock, online too; the
// person by hand gets an open dice and, offline, the ten-second clock. A computer seat gets a
// clock only offline, so for another seat online nothing starts here.
void LDPlayerController::Play() {
    if (isUser && LDTurnManager::getInstance()->getIsAuto()) {
        StopCountDownAIOffline();
        CountDownAIOffline =
            startRoutine(CountDownAIOfflineRoutine(LDProbabilityPlayer::GetProbabilitySeconds()));
        return;
    }
    if (isUser) {
        if (Dice != nullptr) Dice->AcceptClick(true);
        if (LDBetteryManager::getModeOnline()) return;
        PlayerManager.CountTurnOffline += 1;
        StopCountDownOffline();
        CountDownOffline = startRoutine(CountDownOfflineRoutine());
        return;
    }
    if (!LDBetteryManager::getModeOnline()) {
        StopCountDownAIOffline();
        CountDownAIOffline =
            startRoutine(CountDownAIOfflineRoutine(LDProbabilityPlayer::GetProbabilitySeconds()));
    }
}

void LDPlayerController::setRing(float fill, bool red) {
    TimeBoardAvatar->setFillAmount(fill);
    TimeBoardAvatar->setColor(red ? kRingRed : kRingGreen);
}

bool LDPlayerController::RingVisible() const {
    return TimeBoardAvatar->gameObject()->activeSelf();
}

bool LDPlayerController::RingRed() const {
    return TimeBoardAvatar->color() == kRingRed;
}

float LDPlayerController::RingFill() const {
    return TimeBoardAvatar->fillAmount();
}

// Shuts both inputs, the dice and the seat's tokens, so a late tap cannot compete with the
// automatic throw or move that is about to follow. A link that is not set is skipped.
void LDPlayerController::lockSeat() {
    if (Dice != nullptr) Dice->AcceptClick(false);
    if (ChessboardController != nullptr)
        ChessboardController->DenyRunChess(PlayerManager.PlayerColorEnum);
}

void LDPlayerController::react(int action) {
    if (GameLogicController != nullptr)
        GameLogicController->ActionEmojiChat(static_cast<ACTION>(action),
                                             PlayerManager.PlayerColorEnum);
}

// Time is counted in tenths of a second, so the marks fall on exact steps.
eng::Routine LDPlayerController::CountDownOfflineRoutine() {
    // With TimeDown at 10 the total is 100 steps. Since left drops before the checks, the marks
    // fall at 6.0 s (left 39, re-throw closed), 6.9 s (left 30, reminder), 7.4 s (left 25, red),
    // 9.0 s (left 9, locked) and 10.0 s (left -1, time out).
    const int total = static_cast<int>(TimeDown * 10);
    int left = total;
    bool red = false, closed = false, reminded = false;
    while (true) {
        TimeBoardAvatar->setFillAmount(static_cast<float>(left) / static_cast<float>(total));
        left -= 1;
        if (!red && left * 4 <= total) {
            red = true;
            setRing(TimeBoardAvatar->fillAmount(), true);
            stopRoutine(VibrationWaitRedCountDown);
            VibrationWaitRedCountDown = startRoutine(VibrationAfterRed());
        }
        if (!closed && left < 40 && !WaitShakeDice) {
            closed = true;
            // Stays set until the next offline BeginPlay, so a throw made after this mark goes on
            // to the board without a re-throw window.
            WaitShakeDice = true;
            TimeShakeDice->setFillAmount(0);
            _btnBuyAShakeDice->setInteractable(false);
        }
        if (!reminded && left <= 30) {
            reminded = true;
            if (GameLogicController != nullptr)
                GameLogicController->ActionEmojiChat(ACTION::REMIND_GAME, LDTurnEnum::UNKNOW);
        }
        // Every step: tokens marked after a late throw are locked too.
        if (left < 10) lockSeat();
        if (left < 0) {
            setMissCount(MissCount() + 1);
            // Three missed turns are tolerated. The fourth raises the count to 4, deletes the
            // saved match and shows the kick popup instead of playing on.
            if (MissCount() > 3) {
                StopCountDownFull();
                LDDataManager::deleteFileSaveGame();
                if (GameLogicController != nullptr) GameLogicController->ShowPopupKickUser();
                co_return;
            }
            // With MissSelectChess set, the turn is finished with the result already on the dice.
            // Otherwise a throw is made for the person first. Both ways start CallSuggestAway with
            // timeout true.
            if (MissSelectChess) {
                PlayMissTurn();
            } else {
                isPlay = false;
                PlayClickWait();
            }
            // Also ends a re-throw window that is still open, which would otherwise start a second
            // after-throw sequence over the one just begun. That sequence survives because
            // suggestion_ is not among the handles stopped here.
            StopCountDownFull();
            co_return;
        }
        co_await eng::Seconds(0.1);
    }
}

// Runs under its own handle, so StopCountDownFull cancels the buzz when the turn ends within this
// half second.
eng::Routine LDPlayerController::VibrationAfterRed() {
    co_await eng::RealSeconds(0.5);
    LDVibrationManager::Vibrate(200);
}

// Throws after `seconds` and not at the end of the ring. For 2 seconds think is 20: the seat locks
// at left 89, after 1.0 s, and throws at left 79, after 2.0 s. The ring turns red only for a
// thinking time of 8 seconds or more, since red comes at 7.4 s.
eng::Routine LDPlayerController::CountDownAIOfflineRoutine(int seconds) {
    const int total = static_cast<int>(TimeDown * 10);
    const int think = seconds * 10;
    int left = total;
    bool red = false, locked = false;
    while (true) {
        TimeBoardAvatar->setFillAmount(static_cast<float>(left) / static_cast<float>(total));
        left -= 1;
        if (!red && left * 4 <= total) {
            red = true;
            setRing(TimeBoardAvatar->fillAmount(), true);
        }
        // The computer throws only when its clock ends, so nothing is offered to unlock.
        if (left < total - think + 10 && !locked) {
            locked = true;
            lockSeat();
        }
        if (left < total - think) {
            PlayClick();
            StopCountDownFull();
            co_return;
        }
        co_await eng::Seconds(0.1);
    }
}

// ---------------------------------------------------------------- throwing

void LDPlayerController::PlayClick() {
    PlayClickWithInclude(ChessboardController->GetDesireIncludeDice(PlayerManager.PlayerColorEnum));
}

// The list called `exclude` is passed to RandomWithInclude, and PlayClick fills it from
// GetDesireIncludeDice, so treat it as an include list. The person's clock keeps running after the
// throw, because the same ten seconds also cover choosing a token.
void LDPlayerController::PlayClickWithInclude(const std::vector<int>& exclude) {
    isPlay = true;
    Dice->AcceptClick(false);
    Dice->RandomWithInclude(toTypes(exclude));
    startSuggestWindow();
}

void LDPlayerController::PlayClickLucky(float percent) {
    const LDTurnEnum own = PlayerManager.PlayerColorEnum;
    const std::vector<int> include = ChessboardController->GetDesireIncludeDice(own);
    std::vector<int> lucky = ChessboardController->GetDesireLuckyDice(own);
    // With no lucky value from the board, a six serves as one, provided the include list has it.
    if (lucky.empty() && CheckIsHas(include, 6)) lucky = {6};
    // CountTurn is raised only after a throw, so 2 here means two are already counted and a third
    // six could cost the turn. Six is therefore not favoured; if it was the only lucky value,
    // merged ends up empty and the plain include throw is used.
    if (CountTurn == 2) lucky = Remove6FromList(lucky);
    const std::vector<int> merged = Merge2List(include, lucky);
    if (merged.empty())
        PlayClickWithInclude(include);
    else
        PlayClickWithLucky(include, merged, percent);
}

void LDPlayerController::PlayClickWithLucky(const std::vector<int>& include,
                                            const std::vector<int>& lucky, float percent) {
    isPlay = true;
    Dice->AcceptClick(false);
    Dice->RandomWithLucky(toTypes(include), toTypes(lucky), percent);
    startSuggestWindow();
}

// The caller supplies the result, so the board's include and lucky lists play no part; the rest of
// the sequence is the same as for any other throw.
void LDPlayerController::PlayClick(int result) {
    isPlay = true;
    Dice->AcceptClick(false);
    Dice->RandomDice(result);
    startSuggestWindow();
}

void LDPlayerController::PlayClickWithIncludeAI(const std::vector<int>& exclude) {
    isPlay = true;
    Dice->AcceptClick(false);
    Dice->RandomWithInclude(toTypes(exclude));
    // Skips the re-throw window and marks the sequence as a timeout, so CallSuggestAway lets the
    // computer choose the token even though the seat belongs to the person.
    startSuggestion(true);
}

void LDPlayerController::PlayClickAI() {
    PlayClickWithIncludeAI(
        ChessboardController->GetDesireIncludeDice(PlayerManager.PlayerColorEnum));
}

void LDPlayerController::PlayClickWait() {
    PlayClickAI();
}

// Makes no throw: CallSuggestAway picks up the result that is still on the dice.
void LDPlayerController::PlayMissTurn() {
    isPlay = true;
    Dice->AcceptClick(false);
    startSuggestion(true);
}

std::vector<int> LDPlayerController::Remove6FromList(std::vector<int> list) {
    std::erase(list, 6);
    return list;
}

// Keeps the lucky values that the include list also has, in lucky order and without repeats.
// Include {1, 3, 6} with lucky {6, 3, 6, 2} gives {6, 3}; an empty list on either side gives an
// empty result.
std::vector<int> LDPlayerController::Merge2List(const std::vector<int>& include,
                                                const std::vector<int>& lucky) {
    std::vector<int> merged;
    for (int value : lucky)
        if (CheckIsHas(include, value) && !CheckIsHas(merged, value)) merged.push_back(value);
    return merged;
}

bool LDPlayerController::CheckIsHas(const std::vector<int>& list, int k) {
    return std::find(list.begin(), list.end(), k) != list.end();
}

// ---------------------------------------------------------------- after the throw

void LDPlayerController::startSuggestWindow() {
    stopRoutine(CountDownSuggestOffline);
    CountDownSuggestOffline = startRoutine(SuggestWindow());
}

// A sequence still waiting from an earlier throw is stopped first, so a timeout takes over from it
// and the two cannot both move a token.
void LDPlayerController::startSuggestion(bool timeout) {
    stopRoutine(suggestion_);
    suggestion_ = startRoutine(CallSuggestAway(timeout));
}

eng::Routine LDPlayerController::SuggestWindow() {
    // Computer seats, automatic play, online matches and throws after the window has closed hand
    // over to the board at once.
    if (LDBetteryManager::getModeOnline() || !playsByHand() || WaitShakeDice) {
        startSuggestion(false);
        co_return;
    }
    if (LDDataManager::getPlayerGem() < kShakeCost) {
        // Too few gems closes the window for the rest of this turn, not just for this throw.
        WaitShakeDice = true;
        _btnBuyAShakeDice->setInteractable(false);
        TimeShakeDice->setFillAmount(0);
        startSuggestion(false);
        co_return;
    }
    _btnBuyAShakeDice->setInteractable(true);
    TimeShakeDice->setFillAmount(1);
    // 30 steps of 0.05 s keep the button open for 1.5 s. The fill runs down with them, to 0.5 at
    // step 15 and 0 at step 30.
    constexpr int kSteps = 30;
    for (int step = 1; step <= kSteps; ++step) {
        co_await eng::Seconds(0.05);
        TimeShakeDice->setFillAmount(static_cast<float>(kSteps - step) / kSteps);
    }
    _btnBuyAShakeDice->setInteractable(false);
    TimeShakeDice->setFillAmount(0);
    startSuggestion(false);
}

// Charges the gems, then throws again. The earlier result has not reached the board while the
// window is open, and restarting the window drops its pending hand-over, so only the last throw
// counts.
void LDPlayerController::WiggleDice() {
    if (!isUser || LDBetteryManager::getModeOnline()) return;
    const std::int64_t gems = LDDataManager::getPlayerGem();
    if (gems < kShakeCost) return;
    LDDataManager::setPlayerGem(gems - kShakeCost);
    stopRoutine(gemSub_);
    gemSub_ = startRoutine(ShowGemSub());
    isPlay = true;
    Dice->AcceptClick(false);
    Dice->ClickDice();
    if (!WaitShakeDice) startSuggestWindow();
}

eng::Routine LDPlayerController::ShowGemSub() {
    _txtGemSub->setText("-" + std::to_string(kShakeCost));
    _txtGemSub->gameObject()->setActive(true);
    co_await eng::Seconds(1);
    _txtGemSub->gameObject()->setActive(false);
}

void LDPlayerController::BuyShakeDice() {
    // Clearing the listeners first keeps a repeated call from charging twice for one press.
    _btnBuyAShakeDice->removeAllListeners();
    _btnBuyAShakeDice->addListener([this] { WiggleDice(); });
}

// Turns a throw into its outcome in this order: count sixes, forfeit on the third, prepare the
// moves, handle a throw without a move, then move or leave the choice to the person. It calls
// StopCountDownFull from inside itself, which works because that leaves suggestion_ running.
eng::Routine LDPlayerController::CallSuggestAway(bool timeout) {
    co_await eng::Seconds(0.4);
    LDChessboardController* board = ChessboardController.get();
    const LDRuleEnum rule = LDBetteryManager::getCurrentRule();
    const LDTurnEnum own = PlayerManager.PlayerColorEnum;
    const bool online = LDBetteryManager::getModeOnline();
    const bool six = LDChessboardController::SpecicalResultDice(Dice->Result);
    const auto& tokens = board->ReturnCurrentListChess(own);

    // Sixes in a row.
    if (six) {
        // When a timeout finishes a throw that was already on the dice, that throw is not counted
        // a second time.
        if (!timeout || !MissSelectChess) CountTurn += 1;
        if (timeout && CountTurn == 2) react(static_cast<int>(ACTION::DOUBLE_DICE_SIX));
        // The third six ends the turn without a move. INDIA just passes, CHINA first applies
        // ChinaAllChessDie to the seat's tokens, and GERMANY passes unless CheckChessAllWait
        // holds, in which case the throw is played on.
        if (CountTurn >= 3) {
            if (rule == LDRuleEnum::INDIA) {
                LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::MISS);
                NextTurn();
                co_return;
            }
            if (rule == LDRuleEnum::CHINA) {
                LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::MISS);
                HideTimer();
                StopCountDownFull();
                board->ChinaAllChessDie(own);
                NextTurn();
                co_return;
            }
            if (!LDChessboardController::CheckChessAllWait(tokens)) {
                LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::MISS);
                NextTurn();
                co_return;
            }
        }
    } else if (rule != LDRuleEnum::GERMANY) {
        // GERMANY keeps the count here because it also tracks failed throws while all tokens wait;
        // clearing it would grant such throws without end.
        CountTurn = 0;
    }

    // After a timeout the throw's moves may be prepared already; they are prepared afresh.
    board->ClearSuggestChess(own);
    board->SuggestAWay(own);
    // No token can use this throw. A six usually earns another throw, but under INDIA not when
    // CheckChessAllInTable holds.
    if (!board->CheckListHouseCanRun(own)) {
        LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::MISS);
        switch (rule) {
            case LDRuleEnum::INDIA:
                if (six && !LDChessboardController::CheckChessAllInTable(tokens))
                    BeginPlay();
                else
                    NextTurn();
                break;
            case LDRuleEnum::CHINA:
                if (six)
                    BeginPlay();
                else
                    NextTurn();
                break;
            case LDRuleEnum::GERMANY:
                if (six) {
                    BeginPlay();
                } else if (LDChessboardController::CheckChessAllWait(tokens)) {
                    // A seat with all tokens waiting gets up to three throws. From zero, the first
                    // two failures raise CountTurn to 1 and 2 and call BeginPlay; the third finds
                    // before at 2 and passes the turn. The timeout branch reaches the same limit
                    // through CountTurn >= 3 and adds a reaction on the second.
                    const int before = CountTurn;
                    CountTurn += 1;
                    if (timeout) {
                        if (before == 1) react(static_cast<int>(ACTION::DOUBLE_DICE_SIX));
                        if (CountTurn >= 3)
                            NextTurn();
                        else
                            BeginPlay();
                    } else if (before == 2) {
                        NextTurn();
                    } else {
                        BeginPlay();
                    }
                } else {
                    NextTurn();
                }
                break;
        }
        co_return;
    }

    Dice->Animation_Scale();
    eng::Random& random = eng::Random::shared();
    const LDTurnEnum current = LDTurnManager::getInstance()->getCurrentTurn();
    if (timeout) {
        const bool ludo = rule == LDRuleEnum::INDIA;
        // A short random pause before the move, 0.2 to 0.5 s under INDIA and 0.5 to 0.8 s under
        // the other rules.
        co_await eng::Seconds(ludo ? random.range(0.2f, 0.5f) : random.range(0.5f, 0.8f));
        if (ludo) {
            HideTimer();
            StopCountDownFull();
        }
        AIProcessController.AIProcess(current, board, AIStyle);
    } else if (playsByHand()) {
        const int n = board->NumberHorseCanRun(own);
        bool autoMove = false;
        if (n == 1) {
            // The only movable token is locked during the pause, so a tap cannot move it before
            // the automatic move does.
            board->DenyRunChess(own);
            co_await eng::Seconds(0.6);
            autoMove = true;
        } else {
            // Where AllHorseCanRunSame holds, the person is not asked to choose. GERMANY also
            // moves by itself when a kick, a start or a token on the start field is reported. In
            // the remaining cases no automatic move is made.
            autoMove = board->AllHorseCanRunSame(own);
            if (!autoMove && rule == LDRuleEnum::GERMANY)
                autoMove = board->IsHorseCanKick(own) || board->IsHorseCanStart(own) ||
                           board->IsHorseInStart(own);
        }
        if (autoMove) {
            HideTimer();
            StopCountDownFull();
            AIProcessController.AIProcess(own, board, AIStyle);
        }
    } else if (!online) {
        co_await eng::Seconds(random.range(0.5f, 0.8f));
        HideTimer();
        StopCountDownFull();
        AIProcessController.AIProcess(current, board, AIStyle);
    }
    // Under INDIA, online or after a six, the sequence ends without advancing the turn, and
    // CountTurn carries over to the next throw.
    if (rule != LDRuleEnum::INDIA && !online && !six) Next();
}

// ---------------------------------------------------------------- passing the turn

void LDPlayerController::Next() {
    HideTimer();
    StopCountDownFull();
    CountTurn = 0;
    advanceTurn();
}

void LDPlayerController::advanceTurn() {
    if (GameLogicController != nullptr) GameLogicController->AdvanceTurn();
}

void LDPlayerController::NextTurn() {
    HideTimer();
    StopCountDownFull();
    advanceTurn();
    CountTurn = 0;
    stopRoutine(nextTurn_);
    nextTurn_ = startRoutine(NextTurnAfterPause());
}

eng::Routine LDPlayerController::NextTurnAfterPause() {
    co_await eng::Seconds(0.3);
    if (GameLogicController != nullptr) GameLogicController->StartTurn();
}

void LDPlayerController::StopCountDown() {
    // The online countdown comes with online play; offline there is none to stop.
}

void LDPlayerController::StopCountDownOffline() {
    stopRoutine(CountDownOffline);
    CountDownOffline = {};
}

void LDPlayerController::StopCountDownAIOffline() {
    stopRoutine(CountDownAIOffline);
    CountDownAIOffline = {};
}

// Stops the clocks, the pending buzz and the re-throw window, but not beginPlay_, suggestion_ or
// nextTurn_. The ring stays visible as it was; HideTimer takes it away.
void LDPlayerController::StopCountDownFull() {
    StopCountDown();
    StopCountDownOffline();
    StopCountDownAIOffline();
    stopRoutine(VibrationWaitRedCountDown);
    VibrationWaitRedCountDown = {};
    stopRoutine(CountDownSuggestOffline);
    CountDownSuggestOffline = {};
}

void LDPlayerController::HideTimer() {
    TimeBoardAvatar->gameObject()->setActive(false);
}

// ---------------------------------------------------------------- chips

void LDPlayerController::SubChip(std::int64_t chip) {
    PlayerManager.PlayerChip -= chip;
    TxtPlayerChip->setText(LDMoneyFormats::MoneyFormat(PlayerManager.PlayerChip));
    TxtResult->setText("-" + LDMoneyFormats::MoneyFormat(chip));
    TxtResult->setColor(eng::Color{0.5f, 0.5f, 0.5f, 1});
    OutlineResult->setEffectColor(eng::Color{1, 1, 1, 1});
    AnimationShowChip();
    // The saved total is read afresh and changed by the difference, not overwritten with the
    // seat's figure. Only the person's seat touches the profile.
    if (isUser) LDDataManager::setPlayerChip(LDDataManager::getPlayerChip() - chip);
}

void LDPlayerController::AddChip(std::int64_t chip) {
    PlayerManager.PlayerChip += chip;
    TxtPlayerChip->setText(LDMoneyFormats::MoneyFormat(PlayerManager.PlayerChip));
    TxtResult->setText("+" + LDMoneyFormats::MoneyFormat(chip));
    TxtResult->setColor(eng::Color{0.9709524f, 1, 0.2688679f, 1});
    OutlineResult->setEffectColor(eng::Color{0.2901961f, 0.09411765f, 0, 1});
    AnimationShowChip();
    // Only winnings are passed to ChangeChipInGame; SubChip leaves that tally alone.
    PlayerManager.ChangeChipInGame(chip);
    if (isUser) LDDataManager::setPlayerChip(LDDataManager::getPlayerChip() + chip);
}

void LDPlayerController::AnimationShowChip() {
    // A second change within the 2.5 s restarts the display, so the newest amount gets its full
    // time.
    stopRoutine(showChip_);
    showChip_ = startRoutine(ShowChip());
}

eng::Routine LDPlayerController::ShowChip() {
    Anim->setTrigger("ShowChip");
    Anim->resetTrigger("Normal");
    co_await eng::Seconds(2.5);
    Anim->setTrigger("Normal");
    Anim->resetTrigger("ShowChip");
}

void LDPlayerController::Visible(bool b) {
    // Passing false marks the seat as lost and greys the avatar, without hiding anything. Passing
    // true restores the colour but does not clear IsLose.
    if (!b) PlayerManager.IsLose = true;
    if (ImgPlayer != nullptr)
        ImgPlayer->setColor(b ? eng::Color{1, 1, 1, 1} : eng::Color{0.5f, 0.5f, 0.5f, 1});
}

}  // namespace TARN::LUDO
