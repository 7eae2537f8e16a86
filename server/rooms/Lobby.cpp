/*
 * Keeps the connections, users and rooms of one rooms node and relays messages between the members
 * of a room. connect adds a connection, receive parses each text and passes it to callShared or
 * handle, and disconnect and tick remove what is gone or has run out. These entry points take
 * mutex_, and the helpers below them expect it held and must not lock it again. Only callShared
 * works under a shared lock, so calls in different rooms can run side by side. With a cluster,
 * room changes are published and rooms missing here are looked up on other nodes.
 */
#include "server/rooms/Lobby.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/net/protocol/Protocol.h"
#include "server/ServerLog.h"
#include "server/rooms/RelayFrames.h"

namespace ludo::server {

using net::ClientKind;
using nlohmann::json;

namespace {

// The application of a connection, without its game version.
std::string_view appOf(const std::string& appAndVersion) {
    // "ludo\x1f2" gives "ludo"; without a separator find returns npos and the whole text is taken.
    // The view points into the argument, which must outlive it.
    return std::string_view(appAndVersion).substr(0, appAndVersion.find('\x1f'));
}

// The app passed in already holds the game version (see hello), so players of different versions
// never share a room, even under the same name.
std::string roomKey(const std::string& app, const std::string& name) {
    return app + '\x1f' + name;
}

std::shared_ptr<const std::string> frame(const json& message) {
    // Replacing bad UTF-8 keeps a stray byte from throwing out of the event loop.
    return std::make_shared<const std::string>(
        message.dump(-1, ' ', false, json::error_handler_t::replace));
}

}  // namespace

// start_ calls now_ and several members read options_, so both must stay declared ahead of them in
// the class. The silence slots are an eighth of the heartbeat timeout but at most 0.25 s: a
// timeout of 1 s gives 0.125, one of 10 s gives 0.25. A null cluster means this node works alone.
Lobby::Lobby(RoomsOptions options, Now now, ClusterDirectory* cluster)
    : options_(options),
      now_(std::move(now)),
      start_(now_()),
      silenceSlotSeconds_(std::min(options_.heartbeatTimeoutSeconds / 8, 0.25)),
      quotas_(options_),
      users_(options_.usersFile, options_.usersExpiryDays),
      cluster_(cluster) {}

std::size_t Lobby::connectionCount() const {
    std::lock_guard lock(mutex_);
    return conns_.size();
}

std::size_t Lobby::roomCount() const {
    std::lock_guard lock(mutex_);
    return rooms_.size();
}

// The time counts from the creation of this lobby, not from the Unix epoch: 2.5 s after the start
// it is 2500.
std::int64_t Lobby::serverTimeMs() const {
    return static_cast<std::int64_t>(std::llround((now_() - start_) * 1000));
}

Lobby::ConnId Lobby::connect(Peer& peer, std::string remote) {
    std::lock_guard lock(mutex_);
    ConnId id = nextId_++;
    double now = now_();
    conns_.emplace(id,
                   Conn(peer, std::move(remote),
                        MessageBucket(options_.rateLimitPerSecond, options_.rateBurst, now), now));
    Conn& conn = conns_.at(id);
    watchSilence(id, now);
    logInfo("connect", {{"conn", id}, {"remote", conn.remote}});
    // A connection over the quota is entered first and then closed like any other, so its peer
    // gets the reason. The peer may thus see send and close before connect has returned, and the
    // returned id is already unknown to the lobby.
    if (!quotas_.openConnection(conn.address))
        closeConn(id, "addressBusy", "too many connections from this address");
    return id;
}

void Lobby::receive(ConnId id, std::string_view text) {
    // Parsing needs nothing of the lobby's state, so connections parse side by side.
    const bool tooLarge = text.size() > options_.maxMessageBytes;
    // A text that is too large is not parsed at all; the empty result keeps it off the shared
    // path, and it is closed below.
    auto parsed = tooLarge ? net::ParseResult{} : net::parseClientMessage(text);
    bool limited = false;
    if (parsed.message && parsed.message->kind == ClientKind::Rpc &&
        callShared(id, *parsed.message, limited))
        return;
    // Here the lock is exclusive, because all messages but a relayed call may change state. The
    // connection can have gone between the two locks, so it is looked up again.
    std::lock_guard lock(mutex_);
    auto it = conns_.find(id);
    if (it == conns_.end()) return;
    Conn& conn = it->second;
    double now = now_();
    conn.lastSeen = now;
    if (tooLarge) {
        closeConn(id, "tooLarge",
                  "message exceeds " + std::to_string(options_.maxMessageBytes) + " bytes");
        return;
    }
    // Each message is counted once: callShared counts the calls it takes on, and if the bucket was
    // empty it sets limited, which closes the connection without asking again. A malformed text is
    // counted before it is refused.
    if (limited || !conn.limiter.allow(now)) {
        closeConn(id, "rateLimited", "too many messages");
        return;
    }
    if (!parsed.message) {
        closeConn(id, "malformed", parsed.error);
        return;
    }
    handle(id, conn, *parsed.message);
}

// Returns true when the message is done with, also when the connection no longer exists. False
// sends it on to the exclusive path: the sender has no room yet, or it went over its rate, and
// closing a connection needs the exclusive lock.
bool Lobby::callShared(ConnId id, const net::ClientMessage& m, bool& limited) {
    std::shared_lock lock(mutex_);
    auto it = conns_.find(id);
    if (it == conns_.end()) return true;
    Conn& conn = it->second;
    Room* room = roomOf(conn);
    if (!conn.welcomed || !room) return false;
    double now = now_();
    conn.lastSeen = now;
    if (!conn.limiter.allow(now)) {
        limited = true;
        return false;
    }
    if (auto refusal = options_.callPolicy.refusal(appOf(conn.app), *room, conn.actor, m)) {
        refuse(conn, m.op, refusal->code, refusal->message);
        return true;
    }
    // Other threads may relay into the same room under the shared lock. Taking turns gives all
    // members the room's calls in the same order.
    std::lock_guard turn(room->relayTurn);
    rpc(conn, *room, m);
    return true;
}

// Sorts messages by what they need: hello alone works before the welcome, pings and joins work
// without a room, and the rest need one. closeConn destroys conn, so each branch that calls it
// returns at once.
void Lobby::handle(ConnId id, Conn& conn, net::ClientMessage& m) {
    if (m.kind == ClientKind::Hello) {
        hello(id, conn, m);
        return;
    }
    if (!conn.welcomed) {
        closeConn(id, "notWelcome", "say hello first");
        return;
    }
    switch (m.kind) {
        case ClientKind::Ping:
            send(conn, {{"t", "pong"}, {"id", m.pingId}, {"time", serverTimeMs()}});
            return;
        case ClientKind::JoinLobby:
            send(conn, {{"t", "lobbyJoined"}});
            return;
        case ClientKind::JoinRandom:
        case ClientKind::JoinOrCreate:
        case ClientKind::Join:
        case ClientKind::Rejoin:
            if (!conn.roomKey.empty()) {
                error(conn, m.op, "inRoom", "leave the current room first");
                return;
            }
            if (m.kind == ClientKind::JoinRandom) joinRandom(id, conn, m);
            if (m.kind == ClientKind::JoinOrCreate) joinOrCreate(id, conn, m);
            if (m.kind == ClientKind::Join) join(id, conn, m);
            if (m.kind == ClientKind::Rejoin) rejoin(id, conn, m);
            return;
        default:
            break;
    }
    Room* room = roomOf(conn);
    if (!room) {
        refuse(conn, m.op, "notInRoom", "join a room first");
        return;
    }
    // Property changes meet the call policy here. A call normally got this check in callShared and
    // comes this way only if it had no room at that moment.
    if (auto refusal = options_.callPolicy.refusal(appOf(conn.app), *room, conn.actor, m)) {
        refuse(conn, m.op, refusal->code, refusal->message);
        return;
    }
    switch (m.kind) {
        case ClientKind::Leave: {
            // A place is kept only if the client asks and the room allows it. The value is worked
            // out before leaveRoom, which may erase the room.
            bool keep = m.flag && room->options.playerTtlMs != 0;
            leaveRoom(conn, keep);
            send(conn, {{"t", "left"}, {"inactive", keep}});
            return;
        }
        case ClientKind::SetRoomProps:
        case ClientKind::SetPlayerProps:
            setProps(conn, *room, m);
            return;
        case ClientKind::Rpc:
            rpc(conn, *room, m);
            return;
        default:
            masterOnly(id, conn, *room, m);
            return;
    }
}

// Turns a connection into that of a user. An empty user name asks for a new user; otherwise the
// name must be known and its token must fit. Nothing is written to conn until every check has
// passed, so a failed hello leaves no half-welcomed connection.
void Lobby::hello(ConnId id, Conn& conn, const net::ClientMessage& m) {
    if (conn.welcomed) {
        error(conn, m.op, "alreadyWelcomed", "hello was already said");
        return;
    }
    if (m.version != net::protocol::kVersion) {
        closeConn(id, "version",
                  "this server speaks protocol version " + std::to_string(net::protocol::kVersion) +
                      "; update the game to play online");
        return;
    }
    std::string token;
    std::string user = m.user;
    if (user.empty()) {
        if (!quotas_.allowNewUser(conn.address, now_())) {
            closeConn(id, "newUsersLimited", "too many new users from this address");
            return;
        }
        std::optional<UserRegistry::Created> created;
        if (cluster_) {
            // The registry gets three answers from this callback: true for added, false for an
            // identifier already taken, and nothing when the directory cannot be reached.
            created = users_.create(
                [this](const std::string& u, const std::string& hash) -> std::optional<bool> {
                    auto added = cluster_->addUser(u, hash);
                    if (!added.reached) return std::nullopt;
                    return added.value;
                });
        } else {
            created = users_.create();
        }
        if (!created) {
            closeConn(id, "unavailable", "users cannot be created now; try again later");
            return;
        }
        user = created->user;
        token = std::move(created->token);
    } else if (!knowUser(id, user)) {
        // knowUser has already closed the connection with a reason, so conn must not be touched
        // any more.
        return;
    } else if (!users_.verify(user, m.token)) {
        logError("authFailed", {{"conn", id}, {"user", user}});
        closeConn(id, "auth", "unknown user or wrong token");
        return;
    }
    // One connection speaks for a user: a newer one replaces the older.
    if (auto old = userConns_.find(user); old != userConns_.end()) {
        // The old connection goes before userConns_ is set below, so its removal cannot touch the
        // new entry. Dropping it may leave an inactive place in its room, which the user can take
        // back with a rejoin.
        closeConn(old->second, "replaced", "the user connected again");
    }
    conn.welcomed = true;
    conn.user = user;
    conn.app = m.app + '\x1f' + m.gameVersion;
    userConns_[user] = id;
    logInfo("hello", {{"conn", id},
                      {"user", user},
                      {"app", m.app},
                      {"version", m.gameVersion},
                      {"new", !token.empty()}});
    json welcome{{"t", "welcome"},
                 {"user", user},
                 {"time", serverTimeMs()},
                 {"limits",
                  {{"maxMessageBytes", options_.maxMessageBytes},
                   {"heartbeatMs", std::llround(options_.heartbeatTimeoutSeconds * 1000)},
                   {"ratePerSecond", options_.rateLimitPerSecond},
                   {"burst", options_.rateBurst}}}};
    // Only a newly created user is sent a token. The client must keep it, since later hellos under
    // that name are checked against it.
    if (!token.empty()) welcome["token"] = token;
    send(conn, welcome);
}

void Lobby::joinRandom(ConnId id, Conn& conn, const net::ClientMessage& m) {
    // The filter leaves out rooms that closed this user out, that already count it as a member, or
    // that have no place for it. Each key in openRooms_ must also be in rooms_, or at() throws;
    // eraseRoom removes it from both.
    auto found = openRooms_.find(conn.app, m.props, m.maxPlayers, [&](const std::string& key) {
        const Room& room = *rooms_.at(key);
        return !room.closedOut.count(conn.user) && !room.hasMember(conn.user) &&
               room.hasPlaceFor(conn.user, {});
    });
    if (found) {
        enter(id, conn, *rooms_.at(*found), m);
        return;
    }
    if (joinRandomElsewhere(conn, m)) return;
    error(conn, m.op, "noMatch", "no open room matches");
}

// Enters the room if this node has it, whatever the limits on new rooms say. Otherwise all checks
// run before anything is recorded, and the cluster claim comes last, because other nodes see it
// and a refusal after it would leave a claim without a room.
void Lobby::joinOrCreate(ConnId id, Conn& conn, const net::ClientMessage& m) {
    std::string key = roomKey(conn.app, m.room);
    if (auto it = rooms_.find(key); it != rooms_.end()) {
        enter(id, conn, *it->second, m);
        return;
    }
    if (rooms_.size() >= options_.maxRooms) {
        error(conn, m.op, "serverFull", "too many rooms");
        return;
    }
    if (!propsWithinLimits(m.options.props, options_.maxRoomProps, options_.maxRoomPropsBytes)) {
        error(conn, m.op, "propsLimit", "room properties exceed the limits");
        return;
    }
    const std::size_t bytes = propsBytes(m.options.props);
    if (!quotas_.mayCreateRoom(conn.user, conn.address, bytes)) {
        refuse(conn, m.op, "roomLimit", "this user or address holds as many rooms as it may");
        return;
    }
    // The count includes repeated names and the user itself, which reserve later leaves out, so it
    // is never lower than what reserve will ask for.
    if (!quotas_.mayReserve(conn.user, m.expectedUsers.size())) {
        refuse(conn, m.op, "reservationLimit", "this user holds as many reservations as it may");
        return;
    }
    auto room = std::make_unique<Room>();
    room->name = m.room;
    room->app = conn.app;
    room->options = m.options;
    room->props = m.options.props;
    room->creator = conn.user;
    room->creatorAddress = conn.address;
    room->propsBytes = bytes;
    // If the client names no lobby keys, all the initial properties become visible to matchmaking;
    // properties added later do not.
    if (m.options.lobbyKeys) {
        room->lobbyKeys.insert(m.options.lobbyKeys->begin(), m.options.lobbyKeys->end());
    } else {
        for (const auto& [k, v] : m.options.props) room->lobbyKeys.insert(k);
    }
    if (!room->hasPlaceFor(conn.user, m.expectedUsers)) {
        error(conn, m.op, "full", "more expected users than places");
        return;
    }
    room->createdMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    if (cluster_) {
        auto claimed = cluster_->claimRoom(key, room->lobbyEntry());
        if (!claimed.reached) return clusterUnavailable(conn, m);
        // Another node holds the room. The one prepared here is simply discarded, as neither
        // rooms_ nor the quotas know of it yet.
        if (claimed.value) return redirect(conn, m, *claimed.value);
    }
    // The reference stays valid after the move, since only the pointer moves and not the room.
    Room& ref = *room;
    rooms_.emplace(key, std::move(room));
    quotas_.roomCreated(conn.user, conn.address, bytes);
    logInfo("roomCreated", {{"room", m.room}, {"user", conn.user}, {"max", m.options.maxPlayers}});
    enter(id, conn, ref, m);
}

void Lobby::join(ConnId id, Conn& conn, const net::ClientMessage& m) {
    std::string key = roomKey(conn.app, m.room);
    auto it = rooms_.find(key);
    if (it == rooms_.end()) {
        if (joinElsewhere(conn, m, key, "notFound", "no such room")) return;
        error(conn, m.op, "notFound", "no such room");
        return;
    }
    enter(id, conn, *it->second, m);
}

// Takes back a place and never makes a new one. A kicked user finds none, because its member entry
// was removed, and gets the same answer as a stranger.
void Lobby::rejoin(ConnId id, Conn& conn, const net::ClientMessage& m) {
    std::string key = roomKey(conn.app, m.room);
    auto it = rooms_.find(key);
    if (it == rooms_.end() &&
        joinElsewhere(conn, m, key, "notMember", "no place kept in that room"))
        return;
    RoomMember* member = it == rooms_.end() ? nullptr : it->second->memberByUser(conn.user);
    if (!member) {
        error(conn, m.op, "notMember", "no place kept in that room");
        return;
    }
    activate(id, conn, *it->second, *member);
}

// The order of checks matters. A user who was closed out is stopped first, and a member coming
// back is let in before the tests for a closed or full room, since its place is already counted.
// reserve is the last check because it records something.
void Lobby::enter(ConnId id, Conn& conn, Room& room, const net::ClientMessage& m) {
    if (room.closedOut.count(conn.user)) {
        refuse(conn, m.op, "kicked", "the master client closed this user out of the room");
        return;
    }
    if (RoomMember* member = room.memberByUser(conn.user)) {
        activate(id, conn, room, *member);  // a kept place is taken back
        return;
    }
    if (!room.open) {
        error(conn, m.op, "closed", "the room is closed");
        return;
    }
    if (!room.hasPlaceFor(conn.user, m.expectedUsers)) {
        error(conn, m.op, "full", "the room is full");
        return;
    }
    if (!reserve(conn, room, m.expectedUsers)) {
        refuse(conn, m.op, "reservationLimit", "this user holds as many reservations as it may");
        return;
    }
    // The place someone reserved for this user becomes the member's own and must not be counted
    // twice.
    releaseReservation(room, conn.user);
    RoomMember member;
    // Numbers only go up within a room, so a number that left is not given to a newcomer. 0 stands
    // for nobody, as in room.master.
    member.actor = room.nextActor++;
    member.user = conn.user;
    member.conn = id;
    room.members.push_back(member);
    room.emptySince = -1;
    reindex(room);
    conn.roomKey = roomKey(room.app, room.name);
    conn.actor = member.actor;
    // Set before the state is sent, so the first member already sees itself as master in its
    // "joined" message.
    if (room.master == 0) room.master = member.actor;
    publish(room);
    logInfo("join",
            {{"conn", id}, {"user", conn.user}, {"room", room.name}, {"actor", member.actor}});
    send(conn,
         {{"t", "joined"}, {"actor", member.actor}, {"rejoin", false}, {"room", room.stateJson()}});
    broadcast(room, {{"t", "memberJoined"}, {"rejoin", false}, {"member", room.memberJson(member)}},
              member.actor);
}

// Gives a kept place to a new connection; the member keeps its number and properties. The index
// and the cluster need no update, as an inactive member took up its place all along.
void Lobby::activate(ConnId id, Conn& conn, Room& room, RoomMember& member) {
    member.active = true;
    member.conn = id;
    room.emptySince = -1;
    conn.roomKey = roomKey(room.app, room.name);
    conn.actor = member.actor;
    bool newMaster = room.master == 0;
    if (newMaster) room.master = member.actor;
    logInfo("rejoin",
            {{"conn", id}, {"user", conn.user}, {"room", room.name}, {"actor", member.actor}});
    send(conn,
         {{"t", "joined"}, {"actor", member.actor}, {"rejoin", true}, {"room", room.stateJson()}});
    broadcast(room, {{"t", "memberJoined"}, {"rejoin", true}, {"member", room.memberJson(member)}},
              member.actor);
    if (newMaster) broadcast(room, {{"t", "master"}, {"actor", room.master}}, member.actor);
}

void Lobby::leaveRoom(Conn& conn, bool keepPlace) {
    Room* room = roomOf(conn);
    int actor = conn.actor;
    // The connection forgets the room before the others are told, and even if the room is gone.
    // Room and number are read first, because roomOf needs the key.
    conn.roomKey.clear();
    conn.actor = 0;
    if (!room) return;
    logInfo(keepPlace ? "leaveInactive" : "leave",
            {{"user", conn.user}, {"room", room->name}, {"actor", actor}});
    removeMember(*room, actor, keepPlace);
}

// With keepPlace the member only turns inactive and its room is watched for expiry; otherwise it
// is erased and the place is free for matchmaking. The room itself may be erased at the end, so
// callers must not use the reference afterwards.
void Lobby::removeMember(Room& room, int actor, bool keepPlace) {
    RoomMember* member = room.member(actor);
    if (!member) return;
    if (keepPlace) {
        member->active = false;
        member->conn = 0;
        member->inactiveSince = now_();
        watched_.insert(roomKey(room.app, room.name));
    } else {
        std::erase_if(room.members, [&](const RoomMember& m) { return m.actor == actor; });
        reindex(room);
        publish(room);
    }
    broadcast(room, {{"t", "memberLeft"}, {"actor", actor}, {"inactive", keepPlace}});
    // The role passes on only after the leaver is inactive or gone, so it cannot be chosen again.
    // If nobody active is left, the room has master 0 until someone returns.
    if (room.master == actor) setMaster(room, room.lowestActive());
    if (room.members.empty()) {
        eraseRoom(roomKey(room.app, room.name), "empty");
    } else if (room.activeCount() == 0 && room.emptySince < 0) {
        room.emptySince = now_();
    }
}

void Lobby::setMaster(Room& room, int actor) {
    room.master = actor;
    if (actor != 0) broadcast(room, {{"t", "master"}, {"actor", actor}});
}

// Gives back all that the room held: each reservation to the user who made it, and the room with
// its bytes to its creator. The key is still used after it leaves watched_, so it must not refer
// to the string stored there; tick passes copies.
void Lobby::eraseRoom(const std::string& key, std::string_view why) {
    auto it = rooms_.find(key);
    if (it == rooms_.end()) return;
    Room& room = *it->second;
    logInfo("roomRemoved", {{"room", room.name}, {"why", why}});
    for (const auto& [user, reservation] : room.expected) quotas_.released(reservation.by, 1);
    quotas_.roomRemoved(room.creator, room.creatorAddress, room.propsBytes);
    openRooms_.remove(key);
    watched_.erase(key);
    if (cluster_) cluster_->removeRoom(key);
    rooms_.erase(it);
}

void Lobby::setProps(Conn& conn, Room& room, const net::ClientMessage& m) {
    bool forRoom = m.kind == ClientKind::SetRoomProps;
    RoomMember* member = room.member(conn.actor);
    if (!member) return;
    net::Props& target = forRoom ? room.props : member->props;
    // The limits are checked on what the merge would hold, without making it.
    std::size_t count = target.size();
    std::size_t bytes = forRoom ? room.propsBytes : propsBytes(target);
    bool lobbyVisible = false;
    // Works out the size after the merge. A new key "abc" with a value of size 4 adds 7 bytes; an
    // existing key counts only the difference, so a value going from 5 to 9 turns 40 bytes into
    // 44.
    for (const auto& [k, v] : m.props) {
        auto it = target.find(k);
        if (it == target.end()) {
            ++count;
            bytes += k.size() + net::valueSize(v);
        } else {
            bytes = bytes - net::valueSize(it->second) + net::valueSize(v);
        }
        lobbyVisible = lobbyVisible || (forRoom && room.lobbyKeys.count(k) != 0);
    }
    if (count > (forRoom ? options_.maxRoomProps : options_.maxPlayerProps) ||
        bytes > (forRoom ? options_.maxRoomPropsBytes : options_.maxPlayerPropsBytes)) {
        refuse(conn, m.op, "propsLimit", "properties exceed the limits");
        return;
    }
    if (forRoom) {
        // Room properties also count against the creator's address, whoever sets them. Nothing
        // after this can refuse the change, so the quota and room.propsBytes stay in step.
        if (!quotas_.resizeRoom(room.creatorAddress, room.propsBytes, bytes)) {
            refuse(conn, m.op, "propsLimit", "the room's creator holds as many bytes as it may");
            return;
        }
        room.propsBytes = bytes;
    }
    for (const auto& [k, v] : m.props) target.insert_or_assign(k, v);
    // Only lobby-visible properties change what matchmaking and other nodes see.
    if (lobbyVisible) {
        reindex(room);
        publish(room);
    }
    relay(room, std::make_shared<const std::string>(
                    propsFrame(forRoom ? "roomProps" : "playerProps", conn.actor, m.props)));
}

// Runs under the shared lock when called from callShared, so it may send but must not change the
// room or the connection tables.
void Lobby::rpc(Conn& conn, Room& room, const net::ClientMessage& m) {
    if (m.target == net::RpcTarget::One) {
        RoomMember* target = room.member(m.actor);
        if (!target || !target->active) {
            error(conn, m.op, "noSuchMember", "no active member with that number");
            return;
        }
        conns_.at(target->conn)
            .peer->send(std::make_shared<const std::string>(
                rpcFrame(conn.actor, serverTimeMs(), m.name, m.args)));
        return;
    }
    // The frame is built once, so all receivers get the same server time. 0 excepts nobody, which
    // sends the call back to its sender too.
    relay(room,
          std::make_shared<const std::string>(rpcFrame(conn.actor, serverTimeMs(), m.name, m.args)),
          m.target == net::RpcTarget::Others ? conn.actor : 0);
}

void Lobby::masterOnly(ConnId id, Conn& conn, Room& room, const net::ClientMessage& m) {
    if (room.master != conn.actor) {
        refuse(conn, m.op, "notMaster", "only the master client may do this");
        return;
    }
    switch (m.kind) {
        case ClientKind::SetMaster: {
            RoomMember* target = room.member(m.actor);
            // An inactive member cannot become master, as it has no connection to act through.
            if (!target || !target->active) {
                refuse(conn, m.op, "noSuchMember", "no active member with that number");
                return;
            }
            logInfo("setMaster", {{"room", room.name}, {"from", conn.actor}, {"to", m.actor}});
            setMaster(room, m.actor);
            return;
        }
        case ClientKind::SetRoomOpen:
            room.open = m.flag;
            // A closed room leaves the matchmaking index. Members with a kept place can still come
            // back, since enter and rejoin do not ask them whether it is open.
            reindex(room);
            publish(room);
            logInfo("roomOpen", {{"room", room.name}, {"open", m.flag}});
            broadcast(room, {{"t", "roomOpen"}, {"open", m.flag}});
            return;
        case ClientKind::Kick: {
            RoomMember* target = room.member(m.actor);
            if (!target || !target->active || m.actor == conn.actor) {
                refuse(conn, m.op, "noSuchMember", "no other active member with that number");
                return;
            }
            logInfo("kick", {{"room", room.name}, {"by", conn.actor}, {"actor", m.actor}});
            // The place is not kept: a kicked member may not come back with its token.
            room.closedOut.insert(target->user);
            // The id is copied because leaveRoom erases the member that target points to. Leaving
            // comes before closing: otherwise drop would still find the room and might keep the
            // place. The room survives, as the kicking master is still in it.
            ConnId kicked = target->conn;
            leaveRoom(conns_.at(kicked), false);
            closeConn(kicked, "kicked", "the master client closed this connection");
            return;
        }
        case ClientKind::LoadScene:
            room.scene = m.scene;
            logInfo("loadScene", {{"room", room.name}, {"scene", m.scene}});
            broadcast(room, {{"t", "scene"}, {"scene", m.scene}});
            return;
        default:
            closeConn(id, "malformed", "unexpected message");
            return;
    }
}

// Must run after any change of members, openness or lobby-visible properties, or joinRandom works
// with old data. Inactive members count as taken places: with maxPlayers 4, three active and one
// inactive member take the room out of the index.
void Lobby::reindex(Room& room) {
    const std::string key = roomKey(room.app, room.name);
    if (!room.open || room.members.size() >= static_cast<std::size_t>(room.options.maxPlayers)) {
        openRooms_.remove(key);
        return;
    }
    net::Props visible;
    for (const auto& k : room.lobbyKeys)
        if (auto it = room.props.find(k); it != room.props.end()) visible.insert(*it);
    openRooms_.put(key, room.app, room.options.maxPlayers, visible);
}

// Returns false without changing anything if the quota does not allow it. Members, users already
// expected and the requester itself are left out, and an existing reservation is not prolonged.
bool Lobby::reserve(Conn& conn, Room& room, const std::vector<std::string>& users) {
    std::vector<std::string> fresh;
    for (const auto& user : users)
        if (user != conn.user && !room.expected.count(user) && !room.hasMember(user))
            fresh.push_back(user);
    // Sorting brings repeated names together for unique, so "b, a, b" costs two reservations. The
    // quota then grows by exactly the number of entries added.
    std::sort(fresh.begin(), fresh.end());
    fresh.erase(std::unique(fresh.begin(), fresh.end()), fresh.end());
    if (!quotas_.mayReserve(conn.user, fresh.size())) return false;
    for (const auto& user : fresh)
        room.expected.emplace(user,
                              Reservation{conn.user, now_() + options_.reservationTtlSeconds});
    quotas_.reserved(conn.user, fresh.size());
    if (!fresh.empty()) watched_.insert(roomKey(room.app, room.name));
    return true;
}

// The quota goes back to the user who made the reservation, not to the one it was made for.
void Lobby::releaseReservation(Room& room, const std::string& user) {
    auto it = room.expected.find(user);
    if (it == room.expected.end()) return;
    quotas_.released(it->second.by, 1);
    room.expected.erase(it);
}

Room* Lobby::roomOf(const Conn& conn) {
    if (conn.roomKey.empty()) return nullptr;
    auto it = rooms_.find(conn.roomKey);
    return it == rooms_.end() ? nullptr : it->second.get();
}

std::size_t Lobby::propsBytes(const net::Props& props) {
    std::size_t bytes = 0;
    for (const auto& [k, v] : props) bytes += k.size() + net::valueSize(v);
    return bytes;
}

bool Lobby::propsWithinLimits(const net::Props& merged, std::size_t maxCount,
                              std::size_t maxBytes) const {
    return merged.size() <= maxCount && propsBytes(merged) <= maxBytes;
}

void Lobby::send(Conn& conn, const json& message) {
    conn.peer->send(frame(message));
}

void Lobby::broadcast(Room& room, const json& message, int exceptActor) {
    relay(room, frame(message), exceptActor);
}

// All receivers share one string, so a large room does not copy the frame for each member.
void Lobby::relay(Room& room, const std::shared_ptr<const std::string>& shared, int exceptActor) {
    for (const auto& m : room.members) {
        if (!m.active || m.actor == exceptActor) continue;
        auto it = conns_.find(m.conn);
        if (it != conns_.end()) it->second.peer->send(shared);
    }
}

void Lobby::error(Conn& conn, std::string_view op, std::string_view code, std::string_view text) {
    send(conn, {{"t", "error"}, {"op", op}, {"code", code}, {"message", text}});
}

// Answers like error but also writes a log line; used where a limit or a rule of the room stands
// in the way, while ordinary misses such as a full room go through error alone.
void Lobby::refuse(Conn& conn, std::string_view op, std::string_view code, std::string_view text) {
    logError(
        "refused",
        {{"user", conn.user}, {"actor", conn.actor}, {"op", op}, {"code", code}, {"reason", text}});
    error(conn, op, code, text);
}

// The reason must be sent while conn still exists. drop destroys conn, so the peer pointer is
// copied first and closed last. A later disconnect for this id finds nothing and does nothing.
void Lobby::closeConn(ConnId id, std::string_view code, std::string_view text) {
    auto it = conns_.find(id);
    if (it == conns_.end()) return;
    Conn& conn = it->second;
    logError("closed", {{"conn", id}, {"user", conn.user}, {"code", code}, {"reason", text}});
    error(conn, "", code, text);
    Peer* peer = conn.peer;
    drop(id, code);
    peer->close();
}

// Rooms, members and quotas stay as they are and no peer is told; the lobby just stops knowing its
// connections.
void Lobby::forgetConnections() {
    std::lock_guard lock(mutex_);
    conns_.clear();
    userConns_.clear();
}

void Lobby::disconnect(ConnId id, std::string_view reason) {
    std::lock_guard lock(mutex_);
    drop(id, reason);
}

void Lobby::drop(ConnId id, std::string_view reason) {
    auto it = conns_.find(id);
    if (it == conns_.end()) return;
    // The connection is moved out and erased before the room hears of it, while its user, address
    // and number are still needed below.
    Conn conn = std::move(it->second);
    conns_.erase(it);
    // The entry is removed only if it still names this connection, so a newer one of the same user
    // is left alone.
    if (auto u = userConns_.find(conn.user); u != userConns_.end() && u->second == id)
        userConns_.erase(u);
    quotas_.closeConnection(conn.address);
    logInfo("disconnect", {{"conn", id}, {"user", conn.user}, {"reason", reason}});
    if (Room* room = roomOf(conn)) {
        logInfo("drop", {{"user", conn.user}, {"room", room->name}, {"actor", conn.actor}});
        // A lost connection keeps its place whenever the room allows it, whereas a deliberate
        // leave has to ask for that.
        removeMember(*room, conn.actor, room->options.playerTtlMs != 0);
    }
}

void Lobby::watchSilence(ConnId id, double lastSeen) {
    // With a timeout of 10 s and slots of 0.25 s, a connection last heard at 100.1 runs out at
    // 110.1, which falls in slot 440. It waits in slot 441, which comes due at 110.25, when the
    // timeout has surely passed.
    auto slot = static_cast<std::int64_t>(
        std::floor((lastSeen + options_.heartbeatTimeoutSeconds) / silenceSlotSeconds_));
    silenceDue_[slot + 1].push_back(id);
}

void Lobby::closeSilent(double now) {
    // Each connection waits in the slot just after its heartbeat would run out; one that
    // was heard from since is put in its later slot.
    while (!silenceDue_.empty() &&
           static_cast<double>(silenceDue_.begin()->first) * silenceSlotSeconds_ <= now) {
        // The list is taken out before the loop, because watchSilence adds to silenceDue_
        // meanwhile. Connections put back land in a slot later than now, so the outer loop ends.
        std::vector<ConnId> due = std::move(silenceDue_.begin()->second);
        silenceDue_.erase(silenceDue_.begin());
        for (ConnId id : due) {
            auto it = conns_.find(id);
            // Closed connections are not removed from their slots; they are skipped here. Ids only
            // count up, so an old one cannot hit a newer connection.
            if (it == conns_.end()) continue;
            if (now - it->second.lastSeen > options_.heartbeatTimeoutSeconds) {
                closeConn(id, "timeout", "no heartbeat");
            } else {
                watchSilence(id, it->second.lastSeen);
            }
        }
    }
}

// Ends what has run out in one room and returns whether it must stay watched, that is, whether
// reservations or inactive members remain. Both kinds are collected first and removed afterwards,
// since removal changes the container being walked.
bool Lobby::expireInRoom(Room& room, double now) {
    std::vector<std::string> lapsed;
    for (const auto& [user, reservation] : room.expected)
        if (now >= reservation.until) lapsed.push_back(user);
    for (const auto& user : lapsed) releaseReservation(room, user);
    if (!lapsed.empty()) publish(room);  // other nodes see the places it frees
    std::vector<int> expired;
    for (const auto& m : room.members) {
        // A playerTtlMs of 60000 frees the place after 60 s. A negative value keeps it without a
        // limit of its own, until the room itself goes.
        if (!m.active && room.options.playerTtlMs > 0 &&
            now - m.inactiveSince >= room.options.playerTtlMs / 1000.0)
            expired.push_back(m.actor);
    }
    for (int actor : expired) {
        std::erase_if(room.members, [&](const RoomMember& m) { return m.actor == actor; });
        reindex(room);
        broadcast(room, {{"t", "memberLeft"}, {"actor", actor}, {"inactive", false}});
    }
    if (!expired.empty()) publish(room);
    return !room.expected.empty() || room.activeCount() < static_cast<int>(room.members.size());
}

void Lobby::tick() {
    std::lock_guard lock(mutex_);
    double now = now_();
    // Runs first, as closing a silent connection can add its room to watched_ or erase a room,
    // which must not happen during the loop below.
    closeSilent(now);
    // Only rooms holding reservations or inactive members have anything that runs out.
    std::vector<std::string> empty;
    for (auto it = watched_.begin(); it != watched_.end();) {
        Room& room = *rooms_.at(*it);
        bool pending = expireInRoom(room, now);
        // A room goes when its last member has expired, or when nobody active has been in it for
        // emptyRoomTtlSeconds. The key is copied before the next line may erase it from watched_.
        if (room.members.empty() || (room.activeCount() == 0 && room.emptySince >= 0 &&
                                     now - room.emptySince >= options_.emptyRoomTtlSeconds))
            empty.push_back(*it);
        it = pending ? std::next(it) : watched_.erase(it);
    }
    // Erasing waits until the loop is over, because eraseRoom also changes watched_.
    for (const auto& key : empty) eraseRoom(key, "expired");
    quotas_.prune(now);
    if (cluster_) cluster_->tick(now);
}

// False means the connection has been closed because the directory could not be asked. True does
// not mean that the user exists; verify decides that afterwards, using the hash adopted here if
// the cluster had one.
bool Lobby::knowUser(ConnId id, const std::string& user) {
    if (!cluster_ || users_.exists(user)) return true;
    auto found = cluster_->userTokenHash(user);
    if (!found.reached) {
        closeConn(id, "unavailable", "users cannot be checked now; try again later");
        return false;
    }
    if (!found.value.empty()) users_.adopt(user, found.value);
    return true;
}

// Returns false only without a cluster. With one, the client has its answer in every case, a
// refusal, a redirect or the given not-found error, and the caller must not send another.
bool Lobby::joinElsewhere(Conn& conn, const net::ClientMessage& m, const std::string& key,
                          std::string_view notFoundCode, std::string_view notFoundText) {
    if (!cluster_) return false;
    auto found = cluster_->findRoom(key);
    if (!found.reached) {
        clusterUnavailable(conn, m);
    } else if (found.value) {
        redirect(conn, m, *found.value);
    } else {
        error(conn, m.op, notFoundCode, notFoundText);
    }
    return true;
}

bool Lobby::joinRandomElsewhere(Conn& conn, const net::ClientMessage& m) {
    // A client sent here by another node takes what this node has.
    if (!cluster_ || m.redirected) return false;
    auto rooms = cluster_->otherRooms(conn.app + '\x1f');
    if (!rooms.reached) {
        clusterUnavailable(conn, m);
        return true;
    }
    // The longest-standing match wins: of rooms with since 500 and 300 the second is taken. An
    // entry without the value counts as 0 and so as oldest; on a tie the first one listed stays.
    const RemoteRoom* oldest = nullptr;
    for (const auto& r : rooms.value) {
        if (!Room::entryMatches(r.entry, m.props, m.maxPlayers)) continue;
        auto since = [](const RemoteRoom& x) { return x.entry.value("since", std::int64_t{0}); };
        if (!oldest || since(r) < since(*oldest)) oldest = &r;
    }
    if (!oldest) return false;
    redirect(conn, m, oldest->node);
    return true;
}

// Only tells the client where to go. Its connection here stays open and it has not joined any
// room.
void Lobby::redirect(Conn& conn, const net::ClientMessage& m, const NodeAddress& node) {
    logInfo("redirect", {{"user", conn.user}, {"op", m.op}, {"node", node.node}});
    send(conn, {{"t", "redirect"},
                {"op", m.op},
                {"node", node.node},
                {"host", node.host},
                {"port", node.port}});
}

void Lobby::clusterUnavailable(Conn& conn, const net::ClientMessage& m) {
    refuse(conn, m.op, "clusterUnavailable",
           "rooms on other nodes cannot be reached now; try again later");
}

// Needed after each change that the lobby entry shows to other nodes, such as members, openness,
// visible properties or lapsed reservations. Without a cluster it does nothing.
void Lobby::publish(const Room& room) {
    if (cluster_) cluster_->updateRoom(roomKey(room.app, room.name), room.lobbyEntry());
}

}  // namespace ludo::server
