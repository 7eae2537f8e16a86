#pragma once

#include <vector>

#include "core/LDEnums.h"
#include "engine/Context.h"
#include "match/LDPlayerManager.h"

namespace TARN::LUDO {

class LDGameLogicController;

// What an online match asks of the room synchronisation, which sits above the match and
// installs itself here while its board lives (empty offline).
class LDOnlineMatch {
public:
    virtual ~LDOnlineMatch() = default;

    // The seat of this device's room member.
    virtual LDTurnEnum LocalSeat() const = 0;
    // What the room tells of the member playing that seat.
    virtual LDPlayerManager::NetworkPlayer NetworkSeat(LDTurnEnum colour) const = 0;
    // A turn starts on this device: the master publishes the match.
    virtual void TurnStarting(LDGameLogicController& match) = 0;
    // Runs the oldest received throw / token move, if any; true when one ran.
    virtual bool ActionDice() = 0;
    virtual bool ActionChess() = 0;
    // The current seat has thrown `result` and waits for its move.
    virtual void WaitDice(int result) = 0;
    // The current seat's time ran out on this device; the master passes the turn to `next`.
    virtual void TurnTimedOut(LDTurnEnum next) = 0;
    // The room's clock, seconds.
    virtual double NetworkTime() const = 0;
    // The start of the current turn as read from the room, once; -1 when there is none.
    virtual double TakeTurnStartTime() = 0;
    // The seat brought all its tokens home or left; its member no longer plays.
    virtual void SeatDone(LDTurnEnum colour) = 0;
    // The seats whose members still play, in member order.
    virtual std::vector<LDTurnEnum> PlayingSeats() const = 0;
    // The match ended on this device: the master publishes its end for members who come back.
    virtual void MatchOver() = 0;
    // This device announces its own seat's throw (kind 2) or token move (kind 3).
    virtual void SendStep(int kind, int value) = 0;

    static inline eng::PerGame<LDOnlineMatch*> Current{nullptr};
};

}  // namespace TARN::LUDO
