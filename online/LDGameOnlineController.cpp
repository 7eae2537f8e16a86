/*
 * Keeps an online match in step across devices. Local throws and moves go out as numbered calls;
 * incoming ones are checked against stepIndex, queued, and played when the match polls the queues.
 * The master publishes a snapshot, step number and turn start in the room properties at turn
 * starts. A device that finds a wrong number or turn, or rejoins the room, goes through ResetState
 * and reloads from those properties. Removed members are recorded both in the room and by a call,
 * so present and absent devices learn of them.
 */
#include "online/LDGameOnlineController.h"

#include <algorithm>
#include <charconv>
#include <variant>

#include "board/LDChessController.h"
#include "board/LDChessManager.h"
#include "board/LDChessboardController.h"
#include "board/LDDiceController.h"
#include "core/EnumNames.h"
#include "data/LDBetteryManager.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/Wait.h"
#include "match/LDGameLogicController.h"
#include "match/LDMatchSnapshot.h"
#include "match/LDPlayerController.h"
#include "match/LDTurnManager.h"
#include "online/LDMultiplayerManager.h"

namespace TARN::LUDO {

using ludo::net::Member;
using ludo::net::Props;
using ludo::net::RpcInfo;
using ludo::net::RpcTarget;
using ludo::net::Value;

namespace {

ludo::net::NetworkService* net() {
    return LDMultiplayerManager::Network;
}

// True implies that net() is not null, so methods that test this first use the service without
// another check.
bool online() {
    return LDBetteryManager::getModeOnline() && net() != nullptr && !net()->offlineMode();
}

LDTurnManager& turns() {
    return *LDTurnManager::getInstance();
}

template <class T>
std::optional<T> arg(const std::vector<Value>& args, std::size_t i) {
    if (i >= args.size()) return std::nullopt;
    // The stored type must match exactly. A missing or differently typed argument becomes nullopt,
    // which lets onRpc handle a malformed call without an exception.
    if (const T* value = std::get_if<T>(&args[i])) return *value;
    return std::nullopt;
}

template <class T>
std::optional<T> prop(const Props& props, const char* key) {
    auto it = props.find(key);
    if (it == props.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return std::nullopt;
}

// A seat named on the wire; only the seats this match plays count.
std::optional<LDTurnEnum> seatNamed(const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    const std::optional<LDTurnEnum> seat = ParseEnum<LDTurnEnum>(*name);
    if (!seat || *seat == LDTurnEnum::UNKNOW) return std::nullopt;
    return seat;
}

// The member numbers of a comma-separated list; anything else in it is skipped.
std::set<int> memberList(const std::optional<std::string>& text) {
    std::set<int> members;
    if (!text) return members;
    const char* at = text->data();
    const char* end = at + text->size();
    while (at < end) {
        int actor = 0;
        // On a failed parse next stays at the start of the item, and the search for the comma then
        // steps over it: "7,x,9" gives 7 and 9.
        const auto [next, error] = std::from_chars(at, end, actor);
        if (error == std::errc{}) members.insert(actor);
        at = std::find(next, end, ',');
        if (at < end) ++at;
    }
    return members;
}

std::string memberListText(const std::set<int>& members) {
    std::string text;
    // The set is sorted and free of duplicates, so 9 and 7 are written as "7,9", a form memberList
    // reads back.
    for (int actor : members) text += (text.empty() ? "" : ",") + std::to_string(actor);
    return text;
}

}  // namespace

void LDGameOnlineController::ResetStatics() {
    stepIndex = 0;
    stepIndexTemp = 0;
    stateIndex = 0;
    // -1 stands for no start time handed over; TakeTurnStartTime puts the same value back after a
    // read.
    TurnStartNetworkTime = -1;
    QueueActionDice->Empty();
    QueueActionChess->Empty();
    QueueActionDiceMaster->Empty();
    DataServer = LDGameLogicData();
    IndexServer = stepIndex;
    PlayerCount = 0;
    Players->clear();
    IsWaitDice = false;
    WaitDiceResult = 0;
    IsPlay = true;
}

// Connects this object to the network and the match. ResetStatics comes first because it clears
// PlayerCount and Players, which are then filled from the room. The hooks set here capture this,
// so onDestroy has to take them back.
void LDGameOnlineController::awake() {
    Instance = this;
    ResetStatics();
    if (net() != nullptr && !net()->offlineMode()) {
        PlayerCount = net()->roomMemberCount();
        Players = net()->members();
    }
    LDOnlineMatch::Current = this;
    if (net() != nullptr) net()->addListener(this);
    LDGameLogicController::IsLocalColour = [this](LDTurnEnum colour) {
        return colour == LocalSeat();
    };
    LDGameLogicController::ActionDiceMaster = [this] { return ActionDiceMaster(); };
    LDGameLogicController::SendChat = [this](LDChatEnum kind, int i, LDTurnEnum target,
                                             LDTurnEnum sender) {
        SendChat(kind, i, target, sender);
    };
    LDChessController::SendStep = [this](int kind, int value) { SendStep(kind, value); };
}

void LDGameOnlineController::start() {
    // This first snapshot is what ResetStateRoutine falls back on when the room holds no table
    // that can be parsed.
    if (GameLogicController != nullptr) DataServer = LDMatchSnapshot::Of(*GameLogicController);
    if (GameLogicController != nullptr && GameLogicController->DiceController != nullptr)
        GameLogicController->DiceController->SendStep = [this](int kind, int value) {
            SendStep(kind, value);
        };
}

void LDGameOnlineController::onDestroy() {
    if (net() != nullptr) net()->removeListener(this);
    if (LDOnlineMatch::Current == this) LDOnlineMatch::Current = nullptr;
    // When a newer controller has already taken Instance in its awake, the hooks belong to it and
    // must stay; only the current owner clears them.
    if (Instance != this) return;
    Instance = nullptr;
    LDGameLogicController::IsLocalColour = nullptr;
    LDGameLogicController::ActionDiceMaster = nullptr;
    LDGameLogicController::SendChat = nullptr;
    LDChessController::SendStep = nullptr;
}

// A paused device leaves the connection on purpose and stops its running token sequences, so none
// goes on from an outdated position. onJoinedRoom reloads the match once the device is back in the
// room.
void LDGameOnlineController::onApplicationPause(bool paused) {
    if (!paused || !online()) return;
    stopSequences();
    net()->disconnect();
}

// Stops the token runs and a waiting reset. ResetStateRoutine must not call this, as it would stop
// itself, so it repeats the loop over sequences_. Routines in removals_ are left running, so a
// removal under way still takes effect.
void LDGameOnlineController::stopSequences() {
    for (const eng::RoutineHandle& handle : sequences_) stopRoutine(handle);
    sequences_.clear();
    stopRoutine(reset_);
    reset_ = {};
}

// ---------------------------------------------------------------- who is who

LDTurnEnum LDGameOnlineController::LocalSeat() const {
    return net() == nullptr ? LDTurnEnum::PLAYER_0
                            : LDMultiplayerManager::getTurnEnum(net()->localActorNumber());
}

// Asks the room first, then the Players list taken in awake, which can still describe a member
// that has left the room. An actor found in neither gives an empty player.
LDPlayerManager::NetworkPlayer LDGameOnlineController::NetworkSeat(LDTurnEnum colour) const {
    const int actor = LDMultiplayerManager::getPlayerTurn(colour);
    if (net() != nullptr)
        if (std::optional<Member> member = net()->member(actor))
            return LDMultiplayerManager::PlayerDataMP(*member);
    for (const Member& member : *Players)
        if (member.actor == actor) return LDMultiplayerManager::PlayerDataMP(member);
    return {};
}

LDPlayerController* LDGameOnlineController::seatOf(int actor) const {
    if (GameLogicController == nullptr) return nullptr;
    for (LDPlayerController* seat : eng::live(GameLogicController->ListPlayer))
        if (LDMultiplayerManager::getPlayerTurn(seat->PlayerManager.PlayerColorEnum) == actor)
            return seat;
    return nullptr;
}

bool LDGameOnlineController::localOwnsCurrentTurn() const {
    return net() != nullptr && LDMultiplayerManager::getPlayerTurn(turns().getCurrentTurn()) ==
                                   net()->localActorNumber();
}

// A throw or move is played when the seat it is for polls; by then this device must agree
// with the sender on whose turn it is (a member removed at another moment here than there
// leaves the devices one seat apart with the same step numbers).
bool LDGameOnlineController::playsCurrentSeat(int sender) const {
    return LDMultiplayerManager::getPlayerTurn(turns().getCurrentTurn()) == sender;
}

// Asks what the room has published, not the local turn, which may already be ahead of it. A
// missing property compares unequal to the actor number and so counts as no. The caller must have
// checked net().
bool LDGameOnlineController::serverNamesLocalCurrent() const {
    return prop<std::int32_t>(net()->roomProperties(), KEY_CURRENT_ACTOR) ==
           net()->localActorNumber();
}

double LDGameOnlineController::NetworkTime() const {
    return net() != nullptr ? net()->networkTime() : runtime().time().realtimeSinceStartup();
}

// The value can be taken once: a start time restored by ResetStateRoutine serves one turn, and the
// next call gets -1.
double LDGameOnlineController::TakeTurnStartTime() {
    const double start = TurnStartNetworkTime;
    TurnStartNetworkTime = -1;
    return start;
}

// Takes the member off Players, so PlayingSeats no longer lists its colour. Calling it again for
// the same colour does nothing.
void LDGameOnlineController::SeatDone(LDTurnEnum colour) {
    const int actor = LDMultiplayerManager::getPlayerTurn(colour);
    auto it = std::find_if(Players->begin(), Players->end(),
                           [actor](const Member& member) { return member.actor == actor; });
    if (it != Players->end()) Players->erase(it);
}

std::vector<LDTurnEnum> LDGameOnlineController::PlayingSeats() const {
    std::vector<LDTurnEnum> seats;
    for (const Member& member : *Players)
        seats.push_back(LDMultiplayerManager::getTurnEnum(member.actor));
    return seats;
}

bool LDGameOnlineController::LoadingVisible() const {
    // IsPlay is false from the moment a reset begins its work until the snapshot is loaded or the
    // match is left.
    return online() && (!net()->inRoom() || !IsPlay);
}

// ---------------------------------------------------------------- sending

void LDGameOnlineController::SendStep(int kind, int value) {
    // Kind 2 is a throw and kind 3 a move; other kinds are not sent. Only the device whose member
    // is on turn may raise the step number, otherwise two devices would use the same one.
    if (!online() || !localOwnsCurrentTurn() || (kind != 2 && kind != 3)) return;
    // The step is counted even when the call still has to wait in pending_. At stepIndex 7 this
    // call carries 8, which a receiver at 7 accepts as the next one.
    stepIndex += 1;
    // Remembered so that ResetStateRoutine can tell a snapshot older than this action from a
    // usable one.
    lastSentStep_ = stepIndex;
    if (StepObserver) StepObserver(stepIndex, true);
    pending_.push_back({kind == 2 ? "RollDice_RPC" : "RunChess_RPC",
                        {std::int32_t{stepIndex}, std::int32_t{value}}});
    flushPending();
}

// The master names the current member when the turn starts; a call sent before that
// would be refused, so it waits for the room to name this device's member.
void LDGameOnlineController::flushPending() {
    if (pending_.empty() || !net()->inRoom() || !serverNamesLocalCurrent()) return;
    // Sent in the order they were added, because a receiver takes a step only when it is exactly
    // one above its own.
    for (const PendingCall& call : pending_) net()->rpc(call.name, RpcTarget::Others, call.args);
    pending_.clear();
}

void LDGameOnlineController::SendChat(LDChatEnum kind, int index, LDTurnEnum target,
                                      LDTurnEnum sender) {
    if (!online()) return;
    net()->rpc(kind == LDChatEnum::EMOJI ? "SendEmoji_RPC" : "SendText_RPC", RpcTarget::Others,
               {std::int32_t{index}, std::string(EnumName(target)), std::string(EnumName(sender))});
}

void LDGameOnlineController::setState() {
    setState(false);
}

void LDGameOnlineController::setState(bool over) {
    if (online()) publish(over, net()->networkTime());
}

// Writes the match into the room in one call, so that the table, step number, turn start and
// current actor describe the same moment. ResetStateRoutine reads these keys back. turnStart is a
// parameter because a new master republishes a turn that is already running.
void LDGameOnlineController::publish(bool over, double turnStart) {
    if (!online() || GameLogicController == nullptr) return;
    const LDTurnEnum current = turns().getCurrentTurn();
    Props state{{KEY_STATE_TABLE, LDMatchSnapshot::Of(*GameLogicController).ToJson()},
                {KEY_STATE_INDEX, std::int32_t{stateIndex}},
                {KEY_STEP_INDEX, std::int32_t{stepIndex}},
                {KEY_PHOTON_TIME_START_TURN, turnStart},
                {KEY_CURRENT_ACTOR, std::int32_t{LDMultiplayerManager::getPlayerTurn(current)}}};
    // Set only at the end of a match; while it is absent, readers take it as false.
    if (over) state[KEY_MATCH_OVER] = true;
    net()->setRoomProperties(state);
}

void LDGameOnlineController::MatchOver() {
    if (online() && net()->isMasterClient()) setState(true);
}

// A throw held for a returning member belongs to the turn before, so it is dropped. The master's
// publication also names the new current actor, and that change lets the device on turn send its
// waiting calls through onRoomPropertiesUpdate.
void LDGameOnlineController::TurnStarting(LDGameLogicController& match) {
    IsWaitDice = false;
    if (online() && net()->isMasterClient() && &match == GameLogicController) setState();
}

void LDGameOnlineController::NextTurn(LDTurnEnum seat) {
    if (!online()) return;
    // The call goes to this device too, and the turn changes only when onRpc receives it.
    // stepIndex is sent unraised; each receiver compares it with its own and then adds one.
    net()->rpc("NextTurn_RPC", RpcTarget::All,
               {std::int32_t{stepIndex}, std::string(EnumName(seat))});
}

void LDGameOnlineController::TurnTimedOut(LDTurnEnum next) {
    if (online() && net()->isMasterClient()) NextTurn(next);
}

void LDGameOnlineController::KickMe() {
    if (!online()) return;
    // A leaving master hands its role on first, because onRpc closes the sender's connection only
    // on a master that is another member. With no next member the role stays.
    if (net()->isMasterClient())
        if (std::optional<Member> next = net()->nextMember(net()->localActorNumber()))
            net()->setMasterClient(next->actor);
    net()->rpc("Kick_RPC", RpcTarget::All, {std::int32_t{net()->localActorNumber()}});
}

// ---------------------------------------------------------------- the queues

bool LDGameOnlineController::ActionDice() {
    if (QueueActionDice->IsEmpty()) return false;
    // The action is taken off the queue before it runs, and one call plays one action. True says
    // that an action ran, even if it only asked for a reset.
    QueueActionDice->Pop()();
    return true;
}

bool LDGameOnlineController::ActionChess() {
    if (QueueActionChess->IsEmpty()) return false;
    QueueActionChess->Pop()();
    return true;
}

bool LDGameOnlineController::ActionDiceMaster() {
    if (QueueActionDiceMaster->IsEmpty()) return false;
    QueueActionDiceMaster->Empty();
    return true;
}

// Keeps the throw so that onPlayerEnteredRoom can send it to the member on turn if that member
// comes back before the next turn starts.
void LDGameOnlineController::WaitDice(int result) {
    IsWaitDice = true;
    WaitDiceResult = result;
}

void LDGameOnlineController::PlayClick(int value) {
    if (GameLogicController != nullptr) GameLogicController->PlayClickMP(value);
}

void LDGameOnlineController::RunChess(int tokenIndex) {
    sequences_.push_back(startRoutine(RunChessRoutine(tokenIndex)));
}

// Asks the token every 0.2 seconds until CanRun returns true. Colour and token are looked up again
// on each pass, so no pointer is held across the wait. A missing token ends the routine with a
// warning.
eng::Routine LDGameOnlineController::RunChessRoutine(int tokenIndex) {
    while (GameLogicController != nullptr && GameLogicController->ChessboardController) {
        const LDTurnEnum current = turns().getCurrentTurn();
        LDChessController* token = nullptr;
        for (LDChessManager* chess :
             GameLogicController->ChessboardController->ReturnCurrentListChess(current))
            if (chess->HouseIndex == tokenIndex)
                token = chess->gameObject()->get<LDChessController>();
        if (token == nullptr) {
            eng::Log::warning("online: no token " + std::to_string(tokenIndex) + " to run");
            co_return;
        }
        if (token->CanRun()) co_return;
        co_await eng::Seconds(0.2);
    }
}

void LDGameOnlineController::setTimeScaleFromDelay(const RpcInfo& info) {
    if (!online()) return;
    // Lets a late device catch up: a call sent at 100.0 and handled at 101.5 sets the speed to 20,
    // and the next one handled within a second of sending sets it back to 1.
    runtime().time().setTimeScale(net()->networkTime() - info.sentTime >= 1 ? 20 : 1);
}

// ---------------------------------------------------------------- receiving

void LDGameOnlineController::onRpc(const std::string& name, const std::vector<Value>& args,
                                   const RpcInfo& info) {
    if (GameLogicController == nullptr) return;
    if (name == "RollDice_RPC" || name == "RunChess_RPC" || name == "StartTurn_RPC") {
        // A removed member that came back before it heard of its removal: its seat is gone
        // on every device that did hear, whatever it plays now.
        if (removed_.count(info.sender)) return;
        const std::optional<std::int32_t> step = arg<std::int32_t>(args, 0);
        if (!step) return;
        std::optional<LDTurnEnum> seat;
        if (name == "StartTurn_RPC") {
            seat = seatNamed(arg<std::string>(args, 1));
            if (!seat) return;
        }
        const std::optional<std::int32_t> value = arg<std::int32_t>(args, 1);
        // At stepIndex 7 only step 8 passes. A repeated 7 or a skipped-to 9 means the devices have
        // drifted apart, and so does a throw or move without a value; each leads to a reload.
        if (*step != stepIndex + 1 || (name != "StartTurn_RPC" && !value)) {
            ResetState();
            return;
        }
        // The number advances on arrival, not when the action is played, so several calls in a row
        // can queue up and still pass the check.
        stepIndex = *step;
        setTimeScaleFromDelay(info);
        const int applied = *step;
        if (name == "RollDice_RPC")
            QueueActionDice->Add([this, applied, result = *value, sender = info.sender] {
                if (!playsCurrentSeat(sender)) return ResetState();
                if (StepObserver) StepObserver(applied, false);
                PlayClick(result);
            });
        else if (name == "RunChess_RPC")
            QueueActionChess->Add([this, applied, token = *value, sender = info.sender] {
                if (!playsCurrentSeat(sender)) return ResetState();
                if (StepObserver) StepObserver(applied, false);
                RunChess(token);
            });
        else
            QueueActionDice->Add([this, next = *seat] {
                // The change of turn waits in the dice queue, so dice actions queued earlier run
                // before it.
                turns().setCurrentTurn(next);
                GameLogicController->StartTurn();
            });
        return;
    }
    if (name == "NextTurn_RPC") {
        const std::optional<std::int32_t> step = arg<std::int32_t>(args, 0);
        const std::optional<LDTurnEnum> next = seatNamed(arg<std::string>(args, 1));
        // Unlike a throw, this call must carry the receiver's present step, since the sender did
        // not raise it.
        if (!step || !next || *step != stepIndex) {
            ResetState();
            return;
        }
        // Read before setCurrentTurn below, as the miss and a possible removal belong to the seat
        // whose time ran out.
        const LDTurnEnum timedOut = turns().getCurrentTurn();
        LDPlayerController* seat = GameLogicController->ReturnPlayerByColor(timedOut);
        if (seat != nullptr) {
            seat->setMissCount(seat->MissCount() + 1);
            seat->StopCountDownFull();
            seat->StopWaitAction();
        }
        // The time-out itself counts as a step: a call with 7 leaves the devices that accept it at
        // 8.
        stepIndex = *step + 1;
        // Whatever the ended turn still had queued, unsent or running is dropped before the next
        // turn starts; otherwise it would be played in the wrong seat's turn.
        QueueActionDice->Empty();
        QueueActionChess->Empty();
        pending_.clear();
        stopSequences();
        turns().setCurrentTurn(*next);
        GameLogicController->StartTurn();
        // Only the master removes a seat, and only once its misses exceed TimeMiss; a count equal
        // to it is still allowed. The master does not close its own connection here, since
        // RemovePlayer makes it leave.
        if (seat != nullptr && net()->isMasterClient() && seat->MissCount() > TimeMiss) {
            const int actor = LDMultiplayerManager::getPlayerTurn(timedOut);
            announceRemoval(actor);
            if (actor != net()->localActorNumber()) net()->closeConnection(actor);
        }
        return;
    }
    if (name == "RollDiceMaster_RPC") {
        const std::optional<std::int32_t> result = arg<std::int32_t>(args, 0);
        const std::optional<std::int32_t> step = arg<std::int32_t>(args, 1);
        if (!result || !step) return;
        // The step of the resent throw is kept apart from stepIndex, so ResetStateRoutine can
        // check whether the throw fits the snapshot it loads.
        stepIndexTemp = *step;
        setTimeScaleFromDelay(info);
        QueueActionDiceMaster->Add([this, value = *result] { PlayClick(value); });
        return;
    }
    if (name == "RemovePlayer") {
        if (const std::optional<std::int32_t> actor = arg<std::int32_t>(args, 0))
            RemovePlayer(*actor);
        return;
    }
    if (name == "Kick_RPC") {
        // The server lets a member name only itself, so the sender is the one leaving.
        if (net()->isMasterClient() && info.sender != net()->localActorNumber())
            net()->closeConnection(info.sender);
        return;
    }
    if (name == "SendEmoji_RPC" || name == "SendText_RPC") {
        const std::optional<std::int32_t> index = arg<std::int32_t>(args, 0);
        // Only the index is required; a missing or unknown seat name falls back to the first
        // colour.
        if (!index) return;
        const LDTurnEnum target =
            seatNamed(arg<std::string>(args, 1)).value_or(LDTurnEnum::PLAYER_0);
        const LDTurnEnum sender =
            seatNamed(arg<std::string>(args, 2)).value_or(LDTurnEnum::PLAYER_0);
        if (name == "SendEmoji_RPC")
            GameLogicController->SendEmojiMP(*index, target, sender);
        else
            GameLogicController->SendTextMP(*index, target, sender);
    }
}

// Adds the member to the list in the room, so "2" and actor 4 become "2,4". The property reaches
// devices that are away and read it on return, while the call tells those present.
void LDGameOnlineController::announceRemoval(int actor) {
    std::set<int> removed =
        memberList(prop<std::string>(net()->roomProperties(), KEY_REMOVED_MEMBERS));
    removed.insert(actor);
    net()->setRoomProperties({{KEY_REMOVED_MEMBERS, memberListText(removed)}});
    net()->rpc("RemovePlayer", RpcTarget::All, {std::int32_t{actor}});
}

void LDGameOnlineController::RemovePlayer(int actor) {
    if (GameLogicController == nullptr || GameLogicController->isStopped) return;
    // This device's own member is out: the others drop its seat, so it leaves the match.
    if (actor == net()->localActorNumber()) {
        leaveMatch();
        return;
    }
    // Recorded at once, though the seat goes later, so onRpc ignores throws, moves and turn starts
    // from this member during the wait.
    removed_.insert(actor);
    // With nobody else in the room the local person wins immediately. WinGame takes a token, so
    // the first of the person's colour stands for the seat.
    if (net()->roomMemberCount() <= 1) {
        LDPlayerController* own = GameLogicController->getUser();
        if (own == nullptr || GameLogicController->ChessboardController == nullptr) return;
        const auto& tokens = GameLogicController->ChessboardController->ReturnCurrentListChess(
            own->PlayerManager.PlayerColorEnum);
        if (!tokens.empty()) GameLogicController->WinGame(tokens.front());
        return;
    }
    removals_.push_back(startRoutine(RemovePlayerRoutine(actor)));
}

// Takes the seat out after a two-second wait. The match may have ended or the seat may have lost
// or left the order meanwhile, so all of that is checked after the wait.
eng::Routine LDGameOnlineController::RemovePlayerRoutine(int actor) {
    co_await eng::Seconds(2);
    LDGameLogicController* match = GameLogicController.get();
    if (match == nullptr || match->isStopped) co_return;
    LDPlayerController* seat = seatOf(actor);
    if (seat == nullptr || seat->PlayerManager.IsLose) co_return;
    const LDTurnEnum colour = seat->PlayerManager.PlayerColorEnum;
    const std::vector<LDTurnEnum> order = turns().getListPlayer();
    if (std::find(order.begin(), order.end(), colour) == order.end()) co_return;
    SeatDone(colour);
    if (turns().getCurrentTurn() == colour) {
        seat->stopAllRoutines();
        // The turn must advance before the colour is removed, because NextTurn finds its successor
        // from the current colour's place in the order. With colours 0, 1, 2 and 1 on turn, 2
        // becomes current and the order is then 0, 2; the other way round the turn would stay with
        // 1.
        turns().NextTurn();
        turns().RemovePlayer(colour);
        match->StartTurn();
        if (match->ChessboardController != nullptr) match->ChessboardController->stopAllRoutines();
    } else {
        turns().RemovePlayer(colour);
    }
    seat->Visible(false);
    const std::vector<LDTurnEnum> left = turns().getListPlayer();
    // A single colour left in the order has won.
    if (left.size() <= 1 && !left.empty() && match->ChessboardController != nullptr) {
        const auto& tokens = match->ChessboardController->ReturnCurrentListChess(left.front());
        if (!tokens.empty()) match->WinGame(tokens.front());
    }
}

// Restarts the wait, so several mismatches within half a second lead to one reload.
void LDGameOnlineController::ResetState() {
    stopRoutine(reset_);
    reset_ = startRoutine(ResetStateRoutine());
}

// Repeats every half second until the room's snapshot can be used here, then loads it and ends.
// Each pass first drops local actions, since they belong to a state about to be replaced. It also
// ends when the match is over, or when this member was removed or has lost.
eng::Routine LDGameOnlineController::ResetStateRoutine() {
    while (true) {
        co_await eng::Seconds(0.5);
        IsPlay = false;
        QueueActionDice->Empty();
        QueueActionChess->Empty();
        pending_.clear();
        for (const eng::RoutineHandle& handle : sequences_) stopRoutine(handle);
        sequences_.clear();
        if (GameLogicController == nullptr || net() == nullptr) co_return;
        const Props& room = net()->roomProperties();
        // The match ended while this device was away: there is nothing to come back to.
        // Nor when the master removed this device's member while it was away.
        if (prop<bool>(room, KEY_MATCH_OVER).value_or(false) ||
            memberList(prop<std::string>(room, KEY_REMOVED_MEMBERS))
                .count(net()->localActorNumber())) {
            leaveMatch();
            co_return;
        }
        if (std::optional<std::string> table = prop<std::string>(room, KEY_STATE_TABLE))
            if (std::optional<LDGameLogicData> parsed = LDGameLogicData::Parse(*table))
                DataServer = *parsed;
        const std::optional<LDTurnEnum> current = seatNamed(DataServer->TurnIndex);
        if (current) {
            const std::vector<PlaySaveInfo> players = DataServer->getPlayerInfo();
            const auto own = static_cast<std::size_t>(LocalSeat());
            // The snapshot says this seat has lost, so there is no turn to wait for.
            if (own < players.size() && players[own].IsLose) {
                leaveMatch();
                co_return;
            }
            // While the snapshot names another seat, the routine keeps waiting with IsPlay false;
            // play resumes from a snapshot in which this device is on turn.
            if (LDMultiplayerManager::getPlayerTurn(*current) != net()->localActorNumber())
                continue;
        }
        // Without a published step the local number stands in.
        const int published = prop<std::int32_t>(room, KEY_STEP_INDEX).value_or(stepIndex);
        // A snapshot from before this device's last throw or move: the others may have
        // played those already, so the turn is not played again from there; the master's
        // clock ends it and a later turn start brings this device back.
        if (published < lastSentStep_) continue;
        // A replayed throw belongs to the turn that starts one step before it.
        if (stepIndexTemp != published + 1) QueueActionDiceMaster->Empty();
        // With the room at step 7, a resent throw is kept only if it was numbered 8. From here on,
        // properties missing from the room keep their local values.
        IndexServer = prop<std::int32_t>(room, KEY_STATE_INDEX).value_or(IndexServer);
        stepIndex = published;
        TurnStartNetworkTime =
            prop<double>(room, KEY_PHOTON_TIME_START_TURN).value_or(TurnStartNetworkTime);
        stateIndex = IndexServer;
        // Step number and start time are in place before the load, and IsPlay turns true only
        // after it, so the loading state covers the whole change.
        GameLogicController->LoadGameOnline(DataServer);
        IsPlay = true;
        co_return;
    }
}

void LDGameOnlineController::leaveMatch() {
    // Set before the exit, so that a disconnection it brings about is not answered by
    // onDisconnected with a rejoin. IsPlay is set to end the loading state.
    left_ = true;
    IsPlay = true;
    LDMultiplayerManager::ExitGameOnline();
    if (OnLeaveMatch) OnLeaveMatch();
}

// ---------------------------------------------------------------- room events

void LDGameOnlineController::onJoinedRoom() {
    // Back in the room after a drop: reload the match as the room holds it.
    ResetState();
}

// The room took this device back no more (its member was removed meanwhile, or the room is
// gone): the match goes on without it.
void LDGameOnlineController::onJoinRoomFailed(const std::string& code, const std::string&) {
    if (!LDBetteryManager::getModeOnline() || GameLogicController == nullptr ||
        GameLogicController->isStopped)
        return;
    eng::Log::warning("online: could not get back into the room (" + code + "), leaving the match");
    leaveMatch();
}

void LDGameOnlineController::onPlayerEnteredRoom(const Member& member) {
    // Only the master answers, and only while a throw is held; the check below limits it to the
    // member whose turn it is.
    if (!net()->isMasterClient() || !IsWaitDice) return;
    if (LDMultiplayerManager::getPlayerTurn(turns().getCurrentTurn()) != member.actor) return;
    net()->rpcTo(member.actor, "RollDiceMaster_RPC",
                 {std::int32_t{WaitDiceResult}, std::int32_t{stepIndex}});
}

void LDGameOnlineController::onPlayerLeftRoom(const Member& member, bool /*keepsPlace*/) {
    const int count = net()->roomMemberCount();
    // A member is removed only when the room count has dropped, for example from 4 to 3; an
    // unchanged count announces nothing. Every device updates PlayerCount, so a later master
    // compares with the latest number.
    if (net()->isMasterClient() && count < PlayerCount) announceRemoval(member.actor);
    PlayerCount = count;
}

void LDGameOnlineController::onMasterClientSwitched(const Member& newMaster) {
    if (!newMaster.isLocal || GameLogicController == nullptr || GameLogicController->isStopped)
        return;
    const LDTurnEnum current = turns().getCurrentTurn();
    const int index = GameLogicController->ReturnPlayerIndexByTurn(current);
    // With no seat for the current turn there is no running clock to preserve, so the state is
    // published with the present time as its start.
    if (index < 0) {
        setState();
        return;
    }
    const LDPlayerController* seat = GameLogicController->ListPlayer[index].get();
    // Published in the middle of a turn: a device that loads it keeps that turn's clock, not
    // a fresh one that would let it act after the others have locked the seat.
    publish(false, seat->StartTime);
    // TurnTimedOut does nothing on a device that is not master, so a time-out reached during the
    // handover may have gone unannounced. If TimeDown were 20, a turn begun 21 seconds ago would
    // give -1 and be ended here.
    if (TimeDown - (net()->networkTime() - seat->StartTime) < 0) NextTurn(turns().FectchTurn());
}

void LDGameOnlineController::onRoomPropertiesUpdate(const Props& changed) {
    // The new current actor may be this device's member, which is what calls held in pending_ wait
    // for.
    if (changed.count(KEY_CURRENT_ACTOR)) flushPending();
}

void LDGameOnlineController::onPlayerPropertiesUpdate(const Member& member, const Props& changed) {
    const std::optional<std::int32_t> misses = prop<std::int32_t>(changed, KEY_MISS_COUNT);
    if (!misses) return;
    // The published number replaces the seat's count, whereas a time-out in onRpc adds one to it.
    if (LDPlayerController* seat = seatOf(member.actor)) seat->setMissCount(*misses);
}

void LDGameOnlineController::onDisconnected(ludo::net::DisconnectCause cause) {
    if (!LDBetteryManager::getModeOnline() || net() == nullptr) return;
    // After leaving, or once the match has stopped, a lost connection needs no answer.
    if (left_ || (GameLogicController != nullptr && GameLogicController->isStopped)) return;
    (void)cause;
    // A seat removed from the match (left, or out of turns) does not come back.
    const LDPlayerController* own =
        GameLogicController != nullptr ? GameLogicController->getUser() : nullptr;
    if (own != nullptr && (own->PlayerManager.IsLose || own->MissCount() > TimeMiss)) {
        leaveMatch();
        return;
    }
    // Rejoining leads to onJoinedRoom, which reloads the match, or to onJoinRoomFailed, which
    // leaves it.
    if (!net()->inRoom()) net()->reconnectAndRejoin();
}

}  // namespace TARN::LUDO
