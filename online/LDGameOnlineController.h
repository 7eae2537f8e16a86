#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/LDGameLogicData.h"
#include "engine/Behaviour.h"
#include "engine/Context.h"
#include "engine/Handle.h"
#include "engine/RoutineHandle.h"
#include "match/LDOnlineMatch.h"
#include "online/QueueManager.h"
#include "platform/net/NetworkListener.h"

namespace TARN::LUDO {

class LDGameLogicController;

// Keeps one online match in step with the other devices of the room: numbered throws and
// token moves go out as remote calls and come back in through queues, the master client
// times out turns, removes departed members and publishes the match at every turn start,
// and a device that falls out of step reloads the last published match.
class LDGameOnlineController : public eng::Behaviour,
                               public ludo::net::NetworkListener,
                               public LDOnlineMatch {
public:
    static constexpr const char* KEY_STATE_TABLE = "KEY_STATE_TABLE";
    static constexpr const char* KEY_STATE_INDEX = "KEY_STATE_INDEX";
    static constexpr const char* KEY_STEP_INDEX = "KEY_STEP_INDEX";
    static constexpr const char* KEY_PHOTON_TIME_START_TURN = "KEY_PHOTON_TIME_START_TURN";
    // The member of the current seat; the server lets only that member throw and move.
    static constexpr const char* KEY_CURRENT_ACTOR = "KEY_CURRENT_ACTOR";
    static constexpr const char* KEY_MISS_COUNT = "KEY_MISS_COUNT";
    // Set by the master when the match has ended; a member coming back then leaves.
    static constexpr const char* KEY_MATCH_OVER = "KEY_MATCH_OVER";
    // The members the master removed from the match (decimal numbers, comma-separated),
    // written before it tells the room, so that a member coming back learns it was removed.
    static constexpr const char* KEY_REMOVED_MEMBERS = "KEY_REMOVED_MEMBERS";

    static inline eng::PerGame<LDGameOnlineController*> Instance{nullptr};

    // The match this controller keeps in step; set by the scene that builds the board.
    eng::Handle<LDGameLogicController> GameLogicController;
    double TimeDown = 10;
    int TimeMiss = 3;

    static inline eng::PerGame<int> stepIndex{0};
    static inline eng::PerGame<int> stepIndexTemp{0};
    static inline eng::PerGame<int> stateIndex{0};
    static inline eng::PerGame<double> TurnStartNetworkTime{-1};
    static inline eng::PerGame<QueueManager> QueueActionDice;
    static inline eng::PerGame<QueueManager> QueueActionChess;
    static inline eng::PerGame<QueueManager> QueueActionDiceMaster;
    static inline eng::PerGame<LDGameLogicData> DataServer;
    static inline eng::PerGame<int> IndexServer{0};
    static inline eng::PerGame<int> PlayerCount{0};
    static inline eng::PerGame<std::vector<ludo::net::Member>> Players;
    static inline eng::PerGame<bool> IsWaitDice{false};
    static inline eng::PerGame<int> WaitDiceResult{0};
    static inline eng::PerGame<bool> IsPlay{true};

    void awake() override;
    void start() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;

    void SendStep(int kind, int value) override;
    void SendChat(LDChatEnum kind, int index, LDTurnEnum target, LDTurnEnum sender);
    void setState();
    // The snapshot and, with `over`, the mark of the match's end, in one request.
    void setState(bool over);
    void NextTurn(LDTurnEnum seat);
    void KickMe();
    void ResetState();
    bool ActionDice() override;
    bool ActionChess() override;
    bool ActionDiceMaster();
    void PlayClick(int value);
    void RunChess(int tokenIndex);
    // The board's loading overlay shows while out of step or not connected.
    bool LoadingVisible() const;

    // LDOnlineMatch
    LDTurnEnum LocalSeat() const override;
    LDPlayerManager::NetworkPlayer NetworkSeat(LDTurnEnum colour) const override;
    void TurnStarting(LDGameLogicController& match) override;
    void WaitDice(int result) override;
    void TurnTimedOut(LDTurnEnum next) override;
    double NetworkTime() const override;
    double TakeTurnStartTime() override;
    void SeatDone(LDTurnEnum colour) override;
    void MatchOver() override;
    std::vector<LDTurnEnum> PlayingSeats() const override;

    // ludo::net::NetworkListener
    void onRpc(const std::string& name, const std::vector<ludo::net::Value>& args,
               const ludo::net::RpcInfo& info) override;
    void onJoinedRoom() override;
    void onJoinRoomFailed(const std::string& code, const std::string& message) override;
    void onPlayerEnteredRoom(const ludo::net::Member& member) override;
    void onPlayerLeftRoom(const ludo::net::Member& member, bool keepsPlace) override;
    void onMasterClientSwitched(const ludo::net::Member& newMaster) override;
    void onRoomPropertiesUpdate(const ludo::net::Props& changed) override;
    void onPlayerPropertiesUpdate(const ludo::net::Member& member,
                                  const ludo::net::Props& changed) override;
    void onDisconnected(ludo::net::DisconnectCause cause) override;

    // Told when this device leaves the match for the menu (lost seat, kicked out).
    std::function<void()> OnLeaveMatch;
    // Told of every throw or move this device sends (sent) or shows from another device.
    static inline eng::PerGame<std::function<void(int step, bool sent)>> StepObserver;

    static void ResetStatics();

private:
    struct PendingCall {
        std::string name;
        std::vector<ludo::net::Value> args;
    };

    eng::Routine ResetStateRoutine();
    eng::Routine RemovePlayerRoutine(int actor);
    eng::Routine RunChessRoutine(int tokenIndex);
    void RemovePlayer(int actor);
    // The match state into the room, naming `turnStart` the network time the turn began.
    void publish(bool over, double turnStart);
    // On the master: marks the member removed in the room, then tells every device.
    void announceRemoval(int actor);
    void stopSequences();
    void setTimeScaleFromDelay(const ludo::net::RpcInfo& info);
    bool localOwnsCurrentTurn() const;
    bool serverNamesLocalCurrent() const;
    bool playsCurrentSeat(int sender) const;
    void flushPending();
    void leaveMatch();
    // The seat of a member, or nullptr.
    class LDPlayerController* seatOf(int actor) const;

    eng::RoutineHandle reset_;
    std::vector<eng::RoutineHandle> sequences_;
    // Removals under way; a turn change or a resynchronisation does not cancel them, or the
    // devices would drop a seat at some moments and keep it at others.
    std::vector<eng::RoutineHandle> removals_;
    // Members whose removal this device was told of: their later calls are not played.
    std::set<int> removed_;
    // This device left the match: a lost connection is not taken back.
    bool left_ = false;
    // The step of this device's last throw or move.
    int lastSentStep_ = 0;
    // Own throws and moves waiting until the room names this device's member current.
    std::vector<PendingCall> pending_;
};

}  // namespace TARN::LUDO
