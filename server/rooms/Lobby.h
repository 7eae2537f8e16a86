#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/net/protocol/ClientMessage.h"
#include "server/rooms/ClusterDirectory.h"
#include "server/rooms/LobbyQuotas.h"
#include "server/rooms/MessageBucket.h"
#include "server/rooms/OpenRoomIndex.h"
#include "server/rooms/Peer.h"
#include "server/rooms/Room.h"
#include "server/rooms/RoomsOptions.h"
#include "server/rooms/UserRegistry.h"

namespace ludo::server {

// The rules of the realtime rooms, free of sockets: connections hand it their text
// messages, it answers through their peers. Time comes from the injected clock (seconds),
// so limits and time-outs are testable in virtual time. With a cluster directory it is one
// node of several: users and rooms of every node are found through it, and a client whose
// room lives elsewhere is sent there. Connections on several threads may call it at once:
// their calls take turns, and it calls their peers while it holds the turn.
class Lobby {
public:
    using ConnId = std::uint64_t;
    using Now = std::function<double()>;

    Lobby(RoomsOptions options, Now now, ClusterDirectory* cluster = nullptr);

    ConnId connect(Peer& peer, std::string remote);
    void receive(ConnId id, std::string_view text);
    // The transport lost the connection (closed by the client, network error).
    void disconnect(ConnId id, std::string_view reason);
    // Heartbeat time-outs, member time-to-live, removal of empty rooms.
    void tick();
    // Server shutdown: no peer is called again, whatever its connection reports later.
    void forgetConnections();

    std::size_t connectionCount() const;
    std::size_t roomCount() const;
    std::int64_t serverTimeMs() const;

private:
    struct Conn {
        Conn(Peer& p, std::string r, MessageBucket l, double seen)
            : peer(&p),
              remote(std::move(r)),
              address(LobbyQuotas::addressOf(remote)),
              limiter(l),
              lastSeen(seen) {}
        Peer* peer;
        std::string remote;
        std::string address;
        MessageBucket limiter;
        double lastSeen;
        bool welcomed = false;
        std::string user;
        std::string app;
        std::string roomKey;  // empty outside a room
        int actor = 0;
    };

    void handle(ConnId id, Conn& conn, net::ClientMessage& m);
    void hello(ConnId id, Conn& conn, const net::ClientMessage& m);
    void joinRandom(ConnId id, Conn& conn, const net::ClientMessage& m);
    void joinOrCreate(ConnId id, Conn& conn, const net::ClientMessage& m);
    void join(ConnId id, Conn& conn, const net::ClientMessage& m);
    void rejoin(ConnId id, Conn& conn, const net::ClientMessage& m);
    void enter(ConnId id, Conn& conn, Room& room, const net::ClientMessage& m);
    void activate(ConnId id, Conn& conn, Room& room, RoomMember& member);
    void leaveRoom(Conn& conn, bool keepPlace);
    void setProps(Conn& conn, Room& room, const net::ClientMessage& m);
    void rpc(Conn& conn, Room& room, const net::ClientMessage& m);
    // A remote call changes nothing in the lobby but its caller's heartbeat and tokens,
    // which only the caller's own connection touches, so calls share the turn. False when
    // the call needs the turn alone (to be refused and closed); `limited`: for its rate.
    bool callShared(ConnId id, const net::ClientMessage& m, bool& limited);
    void masterOnly(ConnId id, Conn& conn, Room& room, const net::ClientMessage& m);

    // Cross-node steps; each answers the client itself when it returns false.
    bool knowUser(ConnId id, const std::string& user);
    bool joinElsewhere(Conn& conn, const net::ClientMessage& m, const std::string& key,
                       std::string_view notFoundCode, std::string_view notFoundText);
    bool joinRandomElsewhere(Conn& conn, const net::ClientMessage& m);
    void redirect(Conn& conn, const net::ClientMessage& m, const NodeAddress& node);
    void clusterUnavailable(Conn& conn, const net::ClientMessage& m);
    void publish(const Room& room);

    Room* roomOf(const Conn& conn);
    void removeMember(Room& room, int actor, bool keepPlace);
    void setMaster(Room& room, int actor);
    void eraseRoom(const std::string& key, std::string_view why);
    // Keeps the room's entry among the rooms a random joiner may get in step with it.
    void reindex(Room& room);
    // Keeps the places of `users` for the joiner, within the joiner's reservations.
    bool reserve(Conn& conn, Room& room, const std::vector<std::string>& users);
    void releaseReservation(Room& room, const std::string& user);

    void send(Conn& conn, const nlohmann::json& message);
    void broadcast(Room& room, const nlohmann::json& message, int exceptActor = 0);
    // One frame, shared by every member's queue.
    void relay(Room& room, const std::shared_ptr<const std::string>& frame, int exceptActor = 0);
    void error(Conn& conn, std::string_view op, std::string_view code, std::string_view text);
    // Refusals are answered and logged, never silently dropped.
    void refuse(Conn& conn, std::string_view op, std::string_view code, std::string_view text);
    void closeConn(ConnId id, std::string_view code, std::string_view text);
    void drop(ConnId id, std::string_view reason);
    static std::size_t propsBytes(const net::Props& props);
    bool propsWithinLimits(const net::Props& merged, std::size_t maxCount,
                           std::size_t maxBytes) const;

    // Heartbeat time-outs by deadline slots, so a tick looks only at connections due.
    void watchSilence(ConnId id, double lastSeen);
    void closeSilent(double now);
    // Lapses the room's reservations and inactive members whose time ran out; whether it
    // still holds any.
    bool expireInRoom(Room& room, double now);

    // The turns are short: a waiter spins a moment before it sleeps. Remote calls share
    // their turn (see callShared); everything else takes it alone.
    class TurnLock {
    public:
        void lock() {
            spinThen([this] { return mutex_.try_lock(); }, [this] { mutex_.lock(); });
        }
        void unlock() { mutex_.unlock(); }
        void lock_shared() {
            spinThen([this] { return mutex_.try_lock_shared(); }, [this] { mutex_.lock_shared(); });
        }
        void unlock_shared() { mutex_.unlock_shared(); }

    private:
        template <typename Try, typename Wait>
        static void spinThen(Try attempt, Wait wait) {
            for (int spins = 0; spins < 256; ++spins) {
                if (attempt()) return;
#if defined(__x86_64__) || defined(__i386__)
                __builtin_ia32_pause();
#endif
            }
            wait();
        }
        std::shared_mutex mutex_;
    };
    mutable TurnLock mutex_;
    RoomsOptions options_;
    Now now_;
    double start_;
    double silenceSlotSeconds_;
    std::map<std::int64_t, std::vector<ConnId>> silenceDue_;  // by slot
    std::set<std::string> watched_;  // rooms with reservations or inactive members
    ConnId nextId_ = 1;
    std::unordered_map<ConnId, Conn> conns_;
    std::unordered_map<std::string, ConnId> userConns_;
    std::map<std::string, std::unique_ptr<Room>> rooms_;  // by app and name
    OpenRoomIndex openRooms_;
    LobbyQuotas quotas_;
    UserRegistry users_;
    ClusterDirectory* cluster_;
};

}  // namespace ludo::server
