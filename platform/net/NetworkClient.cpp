/*
 * Turns the game's calls into JSON requests, and incoming messages into a view of the room and
 * listener callbacks. The transport's handlers only post to the main-thread queue; there onMessage
 * and onClosed change the state and then notify. A request to enter a room moves the state to
 * Joining, where it stays until a joined message, an error or a close ends it, even across a
 * redirect to another node. In offline mode the calls post server-shaped messages through
 * deliverLocal, so both modes share the same handling.
 */
#include "platform/net/NetworkClient.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "platform/net/WebSocketTransport.h"
#include "platform/net/protocol/Protocol.h"

namespace ludo::net {

using nlohmann::json;

namespace {

json argsToJson(const std::vector<Value>& args) {
    json out = json::array();
    for (const auto& a : args) out.push_back(valueToJson(a));
    return out;
}

// Absent fields take defaults, such as actor 0 and active true. Props that cannot be read do not
// reject the member; they are just not assigned.
Member memberFromJson(const json& j) {
    Member m;
    m.actor = j.value("actor", 0);
    m.userId = j.value("user", "");
    m.active = j.value("active", true);
    if (auto props = propsFromJson(j.value("props", json::object()))) m.props = std::move(*props);
    return m;
}

// The order of the tests is the precedence: a close the client asked for wins over a server code,
// and a server code wins over the transport's reason. With reason "timeout" and code "auth" the
// cause is InvalidAuthentication, not ClientTimeout.
DisconnectCause causeFor(const std::string& reason, const std::string& serverCode) {
    if (reason == "client") return DisconnectCause::DisconnectByClientLogic;
    if (serverCode == "auth") return DisconnectCause::InvalidAuthentication;
    if (!serverCode.empty()) return DisconnectCause::ServerClosed;
    if (reason == "timeout") return DisconnectCause::ClientTimeout;
    // rfind from position 0 is a prefix test, so details may follow the word in the reason.
    if (reason.rfind("resolve", 0) == 0 || reason.rfind("connect", 0) == 0 ||
        reason.rfind("handshake", 0) == 0)
        return DisconnectCause::ExceptionOnConnect;
    return DisconnectCause::ServerClosed;
}

}  // namespace

NetworkClient::NetworkClient(NetworkSettings settings, eng::MainThreadQueue& queue)
    : settings_(std::move(settings)), queue_(queue) {
    // The posted tasks hold this weakly: one that is still queued when the client is destroyed
    // finds it expired and returns before using the client.
    std::weak_ptr<bool> alive = alive_;
    WebSocketTransport::Handlers handlers;
    handlers.message = [this, alive, &queue](json message) {
        queue.post([this, alive, message = std::move(message)] {
            // Traffic of an online session that ended when offline mode began is stale.
            if (alive.lock() && !offline_) onMessage(message);
        });
    };
    handlers.closed = [this, alive, &queue](std::string reason) {
        queue.post([this, alive, reason = std::move(reason)] {
            // setOfflineMode has already reset the state by then; a late notice from the transport
            // would otherwise end the offline session.
            if (alive.lock() && !offline_) onClosed(reason);
        });
    };
    transport_ = std::make_unique<WebSocketTransport>(std::move(handlers));
    transport_->setTimeoutMs(disconnectTimeoutMs_);
}

NetworkClient::~NetworkClient() {
    // Expires first, so tasks posted earlier or during the transport's shutdown do nothing when
    // they run.
    alive_.reset();
    transport_.reset();
}

void NetworkClient::setCredentials(std::string userId, std::string token) {
    userId_ = std::move(userId);
    token_ = std::move(token);
}

void NetworkClient::addListener(NetworkListener* listener) {
    // A listener added twice is still called once per event. The pointers are not owned, so a
    // listener must be removed before it is destroyed.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void NetworkClient::removeListener(NetworkListener* listener) {
    std::erase(listeners_, listener);
}

template <typename F>
void NetworkClient::notify(F&& call) {
    // A listener may remove itself or others from inside its callback.
    auto copy = listeners_;
    // Looking each one up in the live list skips a listener removed earlier in this round. One
    // added during the round is not in the copy and waits for the next event.
    for (NetworkListener* l : copy)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) call(*l);
}

void NetworkClient::setDisconnectTimeoutMs(int milliseconds) {
    disconnectTimeoutMs_ = milliseconds;
    transport_->setTimeoutMs(milliseconds);
}

// Switching in either direction drops the room. Turning the mode on during an online session ends
// that session without onDisconnected, because the transport's notice is filtered out once
// offline_ is set.
void NetworkClient::setOfflineMode(bool offline) {
    if (offline == offline_) return;
    if (offline && state_ != ConnectionState::Disconnected) {
        transport_->close();
        // The transport's closing notice belongs to the online session just ended.
        rejoinPending_ = false;
    }
    offline_ = offline;
    room_ = {};
    state_ = ConnectionState::Disconnected;
    if (offline) {
        // Requests are refused in this state, so nothing can be joined before the local welcome
        // has been handled.
        state_ = ConnectionState::Connecting;
        deliverLocal({{"t", "welcome"}});
    }
}

// Joining and Leaving count as connected but not as ready. This also stays true while a redirect
// moves the transport to another node, since the state remains Joining.
bool NetworkClient::isConnected() const {
    return state_ != ConnectionState::Disconnected && state_ != ConnectionState::Connecting;
}

bool NetworkClient::isConnectedAndReady() const {
    return state_ == ConnectionState::ConnectedToMaster || state_ == ConnectionState::JoinedLobby ||
           state_ == ConnectionState::Joined;
}

bool NetworkClient::ready() const {
    return isConnectedAndReady();
}

// True means only that the attempt has begun; its outcome comes through the listeners. An attempt
// in any state but Disconnected is refused.
bool NetworkClient::connectUsingSettings() {
    if (offline_) {
        if (state_ != ConnectionState::Disconnected) return false;
        state_ = ConnectionState::Connecting;
        deliverLocal({{"t", "welcome"}});
        return true;
    }
    return connect(false);
}

bool NetworkClient::reconnectAndRejoin() {
    // lastRoom_ is set by a join and cleared by an online leaveRoom(false), so a room given up
    // that way cannot be rejoined. An auth error clears userId_, which also rules a rejoin out.
    if (offline_ || lastRoom_.empty() || userId_.empty()) return false;
    return connect(true);
}

std::string NetworkClient::hello() const {
    json hello{{"t", "hello"},
               {"v", protocol::kVersion},
               {"app", settings_.appId},
               {"version", settings_.gameVersion}};
    // The identity is sent as a pair or not at all; with either half empty the hello carries
    // neither.
    if (!userId_.empty() && !token_.empty()) {
        hello["user"] = userId_;
        hello["token"] = token_;
    }
    return hello.dump();
}

bool NetworkClient::connect(bool rejoin) {
    if (state_ != ConnectionState::Disconnected) return false;
    // A new session starts at the configured node; a rejoin goes where the room lives.
    if (!rejoin || host_.empty()) {
        host_ = settings_.host;
        port_ = settings_.port;
    }
    state_ = ConnectionState::Connecting;
    rejoinPending_ = rejoin;
    // Leftovers of the last session would mislead this one: an old closeCode_ would give the next
    // close a wrong cause, and redirecting_ would make the welcome resend a join instead of
    // finishing the connection.
    closeCode_.clear();
    room_ = {};
    pendingJoin_ = nullptr;
    redirecting_ = false;
    transport_->open(host_, port_, hello());
    return true;
}

// Online, the state and the room stay as they are until the close notice reaches onClosed, so a
// caller must not expect Disconnected on return.
void NetworkClient::disconnect() {
    if (state_ == ConnectionState::Disconnected) return;
    if (offline_) {
        room_ = {};
        // onClosed ignores a notice that finds the state Disconnected, so setting that here would
        // lose the callback.
        state_ = ConnectionState::Connecting;  // until the notice below is delivered
        deliverLocal({{"t", "closed"}});
        return;
    }
    transport_->close();
}

// True means the message was handed to the transport, not that the server accepted it. Methods
// that work offline must answer through deliverLocal before they get here.
bool NetworkClient::send(const json& message) {
    if (offline_) return false;
    transport_->send(message.dump());
    return true;
}

// The caller sets Joining first, as followRedirect ignores a redirect in other states. The request
// is stored before it is sent, so the operation and its arguments are at hand when the answer
// comes.
bool NetworkClient::sendJoin(json request) {
    pendingJoin_ = std::move(request);
    return send(pendingJoin_);
}

void NetworkClient::followRedirect(const json& message) {
    if (state_ != ConnectionState::Joining || !pendingJoin_.is_object()) return;
    std::string op = pendingJoin_.value("t", "");
    std::string host = message.value("host", "");
    // A missing port reads as 0 and fails the range check below. The check also keeps the cast to
    // 16 bits exact: 65536 would wrap to 0.
    int port = message.value("port", 0);
    // One hop: a node answering a redirected request with another redirect is lost too.
    if (pendingJoin_.value("redirected", false) || host.empty() || port <= 0 || port > 65535) {
        pendingJoin_ = nullptr;
        joinFailed(op, "redirectFailed", "the room's node sent this client on again");
        return;
    }
    // The mark is part of the stored request, so it goes to the next node too and makes a second
    // redirect fail.
    pendingJoin_["redirected"] = true;
    host_ = std::move(host);
    port_ = static_cast<std::uint16_t>(port);
    // Tells the next welcome to resend pendingJoin_ rather than announce a new connection.
    redirecting_ = true;
    // The old connection is dropped without a notice: the game sees one join.
    transport_->open(host_, port_, hello());
}

void NetworkClient::joinFailed(const std::string& op, const std::string& code,
                               const std::string& text) {
    // Restored before the callbacks, so a listener can start another join from inside one.
    if (state_ == ConnectionState::Joining) state_ = ConnectionState::ConnectedToMaster;
    if (op == "joinRandom") {
        notify([&](NetworkListener& l) { l.onJoinRandomFailed(code, text); });
    } else {
        notify([&](NetworkListener& l) { l.onJoinRoomFailed(code, text); });
    }
    // A rejoin that did not reach the room leaves this client on the master server,
    // which is how the game learns that its match is gone.
    if (op == "rejoin") notify([](NetworkListener& l) { l.onConnectedToMaster(); });
}

// Offline, the only member is the local one: a call it reaches comes straight back.
void NetworkClient::deliverLocalRpc(const std::string& name, const std::vector<Value>& args) {
    // Time travels in whole milliseconds, as onMessage reads it: 12.3456 s is sent as 12346 and
    // comes back as 12.346.
    deliverLocal({{"t", "rpc"},
                  {"from", room_.localActor},
                  {"time", std::llround(networkTime() * 1000)},
                  {"name", name},
                  {"args", argsToJson(args)}});
}

// Posting keeps the callbacks out of the caller's own call, as they are online. The "closed" kind
// exists only here: it goes to onClosed as a close by the client, not to onMessage.
void NetworkClient::deliverLocal(json message) {
    std::weak_ptr<bool> alive = alive_;
    queue_.post([this, alive, message = std::move(message)] {
        if (!alive.lock()) return;
        if (message.value("t", "") == "closed") {
            onClosed("client");
        } else {
            onMessage(message);
        }
    });
}

bool NetworkClient::joinLobby() {
    // ready() also accepts Joined, so being in a room has to be ruled out separately.
    if (!ready() || inRoom()) return false;
    if (offline_) {
        deliverLocal({{"t", "lobbyJoined"}});
        return true;
    }
    return send({{"t", "joinLobby"}});
}

namespace {

// Builds the joined message for onMessage to apply. Actor 1 is both the only member and the
// master, and the empty scene means no level is loaded on entry.
json offlineRoom(const std::string& name, int maxPlayers, const Props& props,
                 const Props& localProps, const std::string& user) {
    json member{{"actor", 1}, {"active", true}, {"props", propsToJson(localProps)}, {"user", user}};
    return {{"t", "joined"},
            {"actor", 1},
            {"rejoin", false},
            {"room",
             {{"name", name},
              {"max", maxPlayers},
              {"open", true},
              {"props", propsToJson(props)},
              {"master", 1},
              {"scene", ""},
              {"members", json::array({member})}}}};
}

}  // namespace

bool NetworkClient::joinRandomRoom(const Props& expected, int maxPlayers) {
    if (!ready() || inRoom()) return false;
    // Joining makes ready() false, which refuses a second join until this one is answered.
    state_ = ConnectionState::Joining;
    if (offline_) {
        // The counter runs for the client's lifetime: offline-1, then offline-2. A maxPlayers of 0
        // or less becomes 1, room for the local player.
        deliverLocal(offlineRoom("offline-" + std::to_string(++offlineRooms_),
                                 maxPlayers > 0 ? maxPlayers : 1, expected, localProps_, userId_));
        return true;
    }
    return sendJoin({{"t", "joinRandom"}, {"props", propsToJson(expected)}, {"max", maxPlayers}});
}

bool NetworkClient::joinOrCreateRoom(const std::string& name, const RoomOptions& options,
                                     const std::vector<std::string>& expectedUsers) {
    if (!ready() || inRoom()) return false;
    state_ = ConnectionState::Joining;
    if (offline_) {
        // The place-keeping time, publishUserIds, lobby keys and expected users play no part
        // offline.
        deliverLocal(offlineRoom(name, options.maxPlayers, options.props, localProps_, userId_));
        return true;
    }
    json opts{{"max", options.maxPlayers},
              {"props", propsToJson(options.props)},
              {"ttl", options.playerTtlMs},
              {"publishUserIds", options.publishUserIds}};
    // The key is left out when lobbyKeys is unset, so no list and an empty list remain different
    // requests.
    if (options.lobbyKeys) opts["lobby"] = *options.lobbyKeys;
    return sendJoin(
        {{"t", "joinOrCreate"}, {"room", name}, {"options", opts}, {"expected", expectedUsers}});
}

bool NetworkClient::joinRoom(const std::string& name,
                             const std::vector<std::string>& expectedUsers) {
    if (!ready() || inRoom()) return false;
    if (offline_) return false;  // no other rooms exist offline
    state_ = ConnectionState::Joining;
    return sendJoin({{"t", "join"}, {"room", name}, {"expected", expectedUsers}});
}

bool NetworkClient::leaveRoom(bool keepPlace) {
    if (!inRoom()) return false;
    // inRoom() turns false at once, so an rpc or property message still on its way is dropped by
    // onMessage.
    state_ = ConnectionState::Leaving;
    if (offline_) {
        deliverLocal({{"t", "left"}, {"inactive", false}});
        return true;
    }
    // A kept place leaves the name for reconnectAndRejoin to use.
    if (!keepPlace) lastRoom_.clear();
    return send({{"t", "leave"}, {"inactive", keepPlace}});
}

// Inactive members hold a place without being counted, so this can be less than the size of
// room_.members.
int NetworkClient::roomMemberCount() const {
    return static_cast<int>(std::count_if(room_.members.begin(), room_.members.end(),
                                          [](const Member& m) { return m.active; }));
}

bool NetworkClient::setRoomProperties(const Props& props) {
    if (!inRoom() || props.empty()) return false;
    // Merged at once, so a read right after the call sees the new values; keys not in props keep
    // theirs. Offline, the posted message merges them again and brings the callback.
    for (const auto& [k, v] : props) room_.props[k] = v;
    json message{{"t", "setRoomProps"}, {"props", propsToJson(props)}};
    if (offline_) {
        deliverLocal(
            {{"t", "roomProps"}, {"actor", room_.localActor}, {"props", message["props"]}});
        return true;
    }
    return send(message);
}

bool NetworkClient::setLocalPlayerProperties(const Props& props) {
    if (props.empty()) return false;
    // These belong to the client, not the room: they outlive it and are applied again on the next
    // join.
    for (const auto& [k, v] : props) localProps_[k] = v;
    if (!inRoom()) return true;  // sent with the next join
    if (Member* self = findMember(room_.localActor))
        for (const auto& [k, v] : props) self->props[k] = v;
    json message{{"t", "setPlayerProps"}, {"props", propsToJson(props)}};
    if (offline_) {
        deliverLocal(
            {{"t", "playerProps"}, {"actor", room_.localActor}, {"props", message["props"]}});
        return true;
    }
    return send(message);
}

// room_.open changes only when a roomOpen message arrives, so roomOpen() can still be true just
// after this returns.
bool NetworkClient::closeRoom() {
    if (!inRoom() || !isMasterClient()) return false;
    if (offline_) {
        deliverLocal({{"t", "roomOpen"}, {"open", false}});
        return true;
    }
    return send({{"t", "setRoomOpen"}, {"open", false}});
}

// The pointer goes into room_.members and is good only until that list changes.
Member* NetworkClient::findMember(int actor) {
    for (auto& m : room_.members)
        if (m.actor == actor) return &m;
    return nullptr;
}

// The two flags are worked out on the copy handed out, so a change of master needs only
// room_.master to be updated.
Member NetworkClient::decorate(Member member) const {
    member.isLocal = member.actor == room_.localActor;
    member.isMaster = member.actor == room_.master;
    return member;
}

std::vector<Member> NetworkClient::members() const {
    std::vector<Member> out;
    for (const auto& m : room_.members)
        if (m.active) out.push_back(decorate(m));
    return out;
}

// Unlike members(), this also finds an inactive member.
std::optional<Member> NetworkClient::member(int actor) const {
    for (const auto& m : room_.members)
        if (m.actor == actor) return decorate(m);
    return std::nullopt;
}

// Relies on room_.members ascending by actor. With 1, 3 and 5 active, 3 gives 5 and 5 wraps round
// to 1; with 1 alone, asking after 1 gives nothing.
std::optional<Member> NetworkClient::nextMember(int actor) const {
    const Member* first = nullptr;
    for (const auto& m : room_.members) {
        if (!m.active) continue;
        if (!first) first = &m;
        if (m.actor > actor) return decorate(m);
    }
    if (first && first->actor != actor) return decorate(*first);
    return std::nullopt;
}

bool NetworkClient::isMasterClient() const {
    // Both numbers are 0 when unknown, and without the test against 0 that would pass for a match.
    return inRoom() && room_.master != 0 && room_.master == room_.localActor;
}

bool NetworkClient::setMasterClient(int actor) {
    if (!inRoom()) return false;
    // The local member is already master offline, so naming it succeeds with nothing to do.
    if (offline_) return actor == room_.localActor;
    return send({{"t", "setMaster"}, {"actor", actor}});
}

bool NetworkClient::closeConnection(int actor) {
    if (!inRoom() || offline_) return false;
    return send({{"t", "kick"}, {"actor", actor}});
}

// Nothing is loaded here: listeners get onLoadScene when a scene message arrives, provided
// autoSyncScene_ is on.
bool NetworkClient::loadLevel(const std::string& scene) {
    if (!inRoom()) return false;
    if (offline_) {
        deliverLocal({{"t", "scene"}, {"scene", scene}});
        return true;
    }
    return send({{"t", "loadScene"}, {"scene", scene}});
}

bool NetworkClient::rpc(const std::string& name, RpcTarget target, const std::vector<Value>& args) {
    if (!inRoom()) return false;
    if (target == RpcTarget::One) return false;  // use rpcTo
    if (offline_) {
        // With target Others there is nobody to reach offline, which still counts as success.
        if (target == RpcTarget::All) deliverLocalRpc(name, args);
        return true;
    }
    return send({{"t", "rpc"},
                 {"name", name},
                 {"target", target == RpcTarget::All ? "all" : "others"},
                 {"args", argsToJson(args)}});
}

bool NetworkClient::rpcTo(int actor, const std::string& name, const std::vector<Value>& args) {
    if (!inRoom()) return false;
    if (offline_) {
        if (actor != room_.localActor) return false;
        deliverLocalRpc(name, args);
        return true;
    }
    return send({{"t", "rpc"},
                 {"name", name},
                 {"target", "one"},
                 {"to", actor},
                 {"args", argsToJson(args)}});
}

// The modes use different clocks, so a time taken in one must not be compared with a time from the
// other.
double NetworkClient::networkTime() const {
    if (offline_) return eng::Clock::current().monotonicSeconds();
    return transport_->networkTime();
}

void NetworkClient::applyJoined(const json& message) {
    const json& r = message["room"];
    room_ = {};
    room_.name = r.value("name", "");
    room_.maxPlayers = r.value("max", 0);
    room_.open = r.value("open", true);
    if (auto props = propsFromJson(r.value("props", json::object())))
        room_.props = std::move(*props);
    room_.master = r.value("master", 0);
    room_.scene = r.value("scene", "");
    room_.localActor = message.value("actor", 0);
    // Entries keep the order of the message; nextMember needs them to ascend by actor.
    for (const auto& m : r.value("members", json::array()))
        room_.members.push_back(memberFromJson(m));
    // Kept outside room_, which a close wipes, so a rejoin can still name the room.
    lastRoom_ = room_.name;
}

// The order of the branches matters: kinds that are valid outside a room come first, then the
// inRoom() test drops the rest except "error" and "left". A kind not listed is ignored.
void NetworkClient::onMessage(const json& message) {
    const std::string kind = message.value("t", "");
    if (kind == "welcome") {
        // An absent key leaves the value given to setCredentials in place.
        if (message.contains("user")) userId_ = message.value("user", "");
        if (message.contains("token")) token_ = message.value("token", "");
        // The state is still Joining here, and returning early keeps the change of node from
        // showing as a new connection.
        if (redirecting_) {
            redirecting_ = false;
            send(pendingJoin_);
            return;
        }
        state_ = ConnectionState::ConnectedToMaster;
        if (rejoinPending_) {
            // The rejoin goes out without onConnectedToMaster; joinFailed gives that callback if
            // the room is not reached.
            rejoinPending_ = false;
            state_ = ConnectionState::Joining;
            sendJoin({{"t", "rejoin"}, {"room", lastRoom_}});
            return;
        }
        notify([](NetworkListener& l) { l.onConnectedToMaster(); });
    } else if (kind == "lobbyJoined") {
        state_ = ConnectionState::JoinedLobby;
        notify([](NetworkListener& l) { l.onJoinedLobby(); });
    } else if (kind == "redirect") {
        followRedirect(message);
    } else if (kind == "joined") {
        pendingJoin_ = nullptr;
        applyJoined(message);
        state_ = ConnectionState::Joined;
        // Properties set before joining travel with the first request in the room.
        if (!offline_ && !localProps_.empty())
            send({{"t", "setPlayerProps"}, {"props", propsToJson(localProps_)}});
        // The member list came from before the request above, so the local entry is filled in here
        // for onJoinedRoom to read.
        if (Member* self = findMember(room_.localActor))
            for (const auto& [k, v] : localProps_) self->props[k] = v;
        notify([](NetworkListener& l) { l.onJoinedRoom(); });
        if (autoSyncScene_ && !room_.scene.empty()) {
            // A copy, because a listener may clear room_ during the round, for instance by calling
            // disconnect() offline.
            std::string scene = room_.scene;
            notify([&](NetworkListener& l) { l.onLoadScene(scene); });
        }
    } else if (!inRoom() && kind != "error" && kind != "left") {
        return;  // room traffic that arrived after leaving
    } else if (kind == "memberJoined") {
        Member m = memberFromJson(message.value("member", json::object()));
        // An actor already listed, such as one returning to a kept place, replaces its entry
        // instead of appearing twice.
        if (Member* existing = findMember(m.actor)) {
            *existing = m;
        } else {
            room_.members.push_back(m);
            std::sort(room_.members.begin(), room_.members.end(),
                      [](const Member& a, const Member& b) { return a.actor < b.actor; });
        }
        Member d = decorate(m);
        notify([&](NetworkListener& l) { l.onPlayerEnteredRoom(d); });
    } else if (kind == "memberLeft") {
        int actor = message.value("actor", 0);
        Member* m = findMember(actor);
        if (!m) return;
        bool inactive = message.value("inactive", false);
        // Copied before the erase, which would leave m dangling. An inactive leaver keeps its
        // entry, and with it its place and number.
        Member left = decorate(*m);
        left.active = false;
        if (inactive) {
            m->active = false;
        } else {
            std::erase_if(room_.members, [&](const Member& x) { return x.actor == actor; });
        }
        notify([&](NetworkListener& l) { l.onPlayerLeftRoom(left, inactive); });
    } else if (kind == "master") {
        // Stored before the lookup, so the copy passed on has isMaster set. A number not in the
        // list changes the master without a callback.
        room_.master = message.value("actor", 0);
        if (auto m = member(room_.master))
            notify([&](NetworkListener& l) { l.onMasterClientSwitched(*m); });
    } else if (kind == "roomProps") {
        auto props = propsFromJson(message.value("props", json::object()));
        // Unreadable props change nothing and notify nobody. Otherwise listeners get only the
        // changed keys, not the whole set.
        if (!props) return;
        for (const auto& [k, v] : *props) room_.props[k] = v;
        notify([&](NetworkListener& l) { l.onRoomPropertiesUpdate(*props); });
    } else if (kind == "playerProps") {
        auto props = propsFromJson(message.value("props", json::object()));
        Member* m = findMember(message.value("actor", 0));
        if (!props || !m) return;
        for (const auto& [k, v] : *props) m->props[k] = v;
        Member d = decorate(*m);
        notify([&](NetworkListener& l) { l.onPlayerPropertiesUpdate(d, *props); });
    } else if (kind == "roomOpen") {
        room_.open = message.value("open", true);
    } else if (kind == "scene") {
        room_.scene = message.value("scene", "");
        if (autoSyncScene_) {
            std::string scene = room_.scene;
            notify([&](NetworkListener& l) { l.onLoadScene(scene); });
        }
    } else if (kind == "rpc") {
        std::vector<Value> args;
        for (const auto& a : message.value("args", json::array())) {
            auto v = valueFromJson(a);
            // One unreadable argument drops the whole call, as skipping it would shift the ones
            // after it.
            if (!v) return;
            args.push_back(std::move(*v));
        }
        RpcInfo info{message.value("from", 0),
                     static_cast<double>(message.value("time", std::int64_t{0})) / 1000.0};
        std::string name = message.value("name", "");
        notify([&](NetworkListener& l) { l.onRpc(name, args, info); });
    } else if (kind == "left") {
        room_ = {};
        state_ = ConnectionState::ConnectedToMaster;
        notify([](NetworkListener& l) { l.onLeftRoom(); });
    } else if (kind == "error") {
        std::string op = message.value("op", "");
        std::string code = message.value("code", "");
        std::string text = message.value("message", "");
        // An error without an op concerns the connection itself. Its code is held for onClosed,
        // where "auth" becomes InvalidAuthentication.
        if (op.empty()) {
            closeCode_ = code;  // the server closes the connection next
            if (code == "auth") {
                // The stored identity is no longer valid; the next connection gets a new one.
                token_.clear();
                userId_.clear();
            }
            return;
        }
        // Only these operations hold a pending request and the Joining state, which have to be
        // undone; other errors leave the state alone.
        if (op == "joinRandom" || op == "joinOrCreate" || op == "join" || op == "rejoin") {
            pendingJoin_ = nullptr;
            joinFailed(op, code, text);
            return;
        }
        notify([&](NetworkListener& l) { l.onError(op, code, text); });
    }
}

void NetworkClient::onClosed(const std::string& reason) {
    // A second notice for the same session stops here, so onDisconnected is not repeated.
    if (state_ == ConnectionState::Disconnected) return;
    DisconnectCause cause = causeFor(reason, closeCode_);
    // Everything is reset before the callback, so a listener can reconnect from inside it.
    // lastRoom_, host_ and port_ are kept, as a rejoin needs them.
    state_ = ConnectionState::Disconnected;
    rejoinPending_ = false;
    pendingJoin_ = nullptr;
    redirecting_ = false;
    room_ = {};
    notify([&](NetworkListener& l) { l.onDisconnected(cause); });
}

}  // namespace ludo::net
