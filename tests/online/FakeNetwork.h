/*
 * Replaces the network service with plain fields that a test sets and reads. Requests from the
 * device are written down and change little else; the join and connect calls answer true without
 * marking the room as joined or telling a listener. Events from outside begin with the test
 * calling receive, leave or switchMaster, which notify the listeners at once. A device's own calls
 * to all wait in loopback until the test calls deliverLoopback.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/NetworkService.h"

namespace TARN::LUDO::testing {

// A room as one device sees it, held in memory: the test decides who is in it, who is the
// master and what arrives; everything the device sends is written down.
class FakeNetwork : public ludo::net::NetworkService {
public:
    // One outgoing call. The field to stays 0 for calls made through rpc and holds the actor
    // number for those made through rpcTo.
    struct Sent {
        std::string name;
        ludo::net::RpcTarget target = ludo::net::RpcTarget::All;
        int to = 0;  // RpcTarget::One
        std::vector<ludo::net::Value> args;
    };

    // Keep this in ascending actor order, because nextMember relies on it. The local and master
    // flags are not maintained here; members() works them out on each read.
    std::vector<ludo::net::Member> roomMembers;
    int local = 1;
    int master = 1;
    int maxPlayers = 4;
    bool offline = false;
    bool joined = true;
    // The server's clock; the fixture ties it to the engine's.
    std::function<double()> clock = [] { return 100.0; };
    std::string user = "user-1";
    ludo::net::Props room;
    ludo::net::Props localProps;
    std::vector<Sent> sent;
    // Each property change exactly as passed in, whereas room holds the merged result.
    std::vector<ludo::net::Props> published;
    std::vector<int> closedConnections;
    std::vector<std::string> calls;  // connection and room requests, by name
    // Not owned: a listener must be removed before it is destroyed, or the next event calls a dead
    // object.
    std::vector<ludo::net::NetworkListener*> listeners;

    // Members 1..count; the local one is `local`.
    void seat(int count) {
        // Replaces everyone without any callback. The fields local and master keep their values,
        // so a count below either leaves that number without a member.
        roomMembers.clear();
        for (int actor = 1; actor <= count; ++actor) {
            ludo::net::Member m;
            m.actor = actor;
            m.props = {{"KEY_DOC_PLAYER_NAME", std::string("Member ") + std::to_string(actor)}};
            roomMembers.push_back(m);
        }
    }
    int sentCount(const std::string& name) const {
        return static_cast<int>(
            std::count_if(sent.begin(), sent.end(), [&](const Sent& s) { return s.name == name; }));
    }
    // The newest call of that name, or null if there was none. It points into sent, so a later
    // send can invalidate it.
    const Sent* last(const std::string& name) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    // Another member's call arrives, relayed by the server `delay` seconds ago.
    void receive(const std::string& name, std::vector<ludo::net::Value> args, int sender,
                 double delay = 0.01) {
        // The send time lies in the past by the delay: with the default clock of 100.0 and delay
        // 0.01 it is 99.99.
        const ludo::net::RpcInfo info{sender, clock() - delay};
        // Looping over a copy lets a listener add or remove listeners inside its callback without
        // breaking the iteration.
        for (auto* l : std::vector(listeners)) l->onRpc(name, args, info);
    }
    // A member leaves the room for good.
    void leave(int actor) {
        auto it = std::find_if(roomMembers.begin(), roomMembers.end(),
                               [&](const ludo::net::Member& m) { return m.actor == actor; });
        if (it == roomMembers.end()) return;
        // Copied before the erase invalidates the iterator. Listeners then find the room already
        // without this member. The master role does not move by itself; that takes switchMaster.
        const ludo::net::Member gone = *it;
        roomMembers.erase(it);
        for (auto* l : std::vector(listeners)) l->onPlayerLeftRoom(gone, false);
    }
    // The actor must be in the room, since the result of member() is dereferenced. Setting master
    // first means that listeners, and the member passed to them, already show the new role.
    void switchMaster(int actor) {
        master = actor;
        for (auto* l : std::vector(listeners)) l->onMasterClientSwitched(*member(actor));
    }

    void addListener(ludo::net::NetworkListener* l) override { listeners.push_back(l); }
    void removeListener(ludo::net::NetworkListener* l) override {
        listeners.erase(std::remove(listeners.begin(), listeners.end(), l), listeners.end());
    }
    void setOfflineMode(bool value) override { offline = value; }
    bool offlineMode() const override { return offline; }
    void setAutomaticallySyncScene(bool) override { calls.push_back("syncScene"); }
    void setDisconnectTimeoutMs(int) override {}
    bool connectUsingSettings() override { return note("connect"); }
    void disconnect() override {
        joined = false;
        note("disconnect");
    }
    bool reconnectAndRejoin() override { return note("rejoin"); }
    // The single joined flag answers every connection and room question, so being connected and
    // being in a room always coincide here.
    ludo::net::ConnectionState connectionState() const override {
        return joined ? ludo::net::ConnectionState::Joined
                      : ludo::net::ConnectionState::Disconnected;
    }
    bool isConnected() const override { return joined; }
    bool isConnectedAndReady() const override { return joined; }
    std::string userId() const override { return user; }
    bool joinLobby() override { return note("joinLobby"); }
    bool joinRandomRoom(const ludo::net::Props& expected, int players) override {
        lastExpected = expected;
        lastMaxPlayers = players;
        return note("joinRandomRoom");
    }
    bool joinOrCreateRoom(const std::string& name, const ludo::net::RoomOptions& options,
                          const std::vector<std::string>& expected) override {
        lastRoomName = name;
        lastOptions = options;
        lastExpectedUsers = expected;
        return note("joinOrCreateRoom");
    }
    bool joinRoom(const std::string& name, const std::vector<std::string>& expected) override {
        lastRoomName = name;
        lastExpectedUsers = expected;
        return note("joinRoom");
    }
    // Both ways of leaving clear joined, and only the noted name tells them apart. The member list
    // stays as it was.
    bool leaveRoom(bool keepPlace) override {
        joined = false;
        return note(keepPlace ? "leaveKeepingPlace" : "leave");
    }
    bool inRoom() const override { return joined; }
    std::string roomName() const override { return lastRoomName; }
    int roomMaxPlayers() const override { return maxPlayers; }
    int roomMemberCount() const override { return static_cast<int>(roomMembers.size()); }
    bool roomOpen() const override { return open; }
    const ludo::net::Props& roomProperties() const override { return room; }
    // Merges by key: a room with a=1 and b=2 given b=3 ends with a=1 and b=3, while published
    // gains just b=3. No listener is told.
    bool setRoomProperties(const ludo::net::Props& props) override {
        published.push_back(props);
        for (const auto& [key, value] : props) room[key] = value;
        return true;
    }
    bool closeRoom() override {
        open = false;
        return note("closeRoom");
    }
    // Returns a copy with both flags set from the current numbers, so changing local or master
    // shows up on the next call.
    std::vector<ludo::net::Member> members() const override {
        std::vector<ludo::net::Member> out = roomMembers;
        for (auto& m : out) {
            m.isLocal = m.actor == local;
            m.isMaster = m.actor == master;
        }
        return out;
    }
    std::optional<ludo::net::Member> member(int actor) const override {
        for (const auto& m : members())
            if (m.actor == actor) return m;
        return std::nullopt;
    }
    // Finds the first higher actor number and otherwise wraps to the front: among 1, 2 and 4, 2
    // gives 4 and 4 gives 1. The actor asked about may already have left, and a lone member
    // follows itself.
    std::optional<ludo::net::Member> nextMember(int actor) const override {
        const auto all = members();
        for (const auto& m : all)
            if (m.actor > actor) return m;
        return all.empty() ? std::nullopt : std::optional(all.front());
    }
    int localActorNumber() const override { return local; }
    const ludo::net::Props& localPlayerProperties() const override { return localProps; }
    bool setLocalPlayerProperties(const ludo::net::Props& props) override {
        for (const auto& [key, value] : props) localProps[key] = value;
        return true;
    }
    bool isMasterClient() const override { return local == master; }
    int masterActorNumber() const override { return master; }
    // Only records the wish; master changes when the test calls switchMaster.
    bool setMasterClient(int actor) override {
        newMaster = actor;
        return true;
    }
    // The member stays in the room until the test calls leave.
    bool closeConnection(int actor) override {
        closedConnections.push_back(actor);
        return true;
    }
    bool loadLevel(const std::string& scene) override {
        loadedScene = scene;
        return true;
    }
    bool rpc(const std::string& name, ludo::net::RpcTarget target,
             const std::vector<ludo::net::Value>& args) override {
        // An offline call is refused before it is written down, so sentCount does not see it.
        if (offline) return false;
        sent.push_back({name, target, 0, args});
        // A call to all comes back to the sender too, after the server relayed it.
        if (target == ludo::net::RpcTarget::All) loopback.push_back(sent.back());
        return true;
    }
    bool rpcTo(int actor, const std::string& name,
               const std::vector<ludo::net::Value>& args) override {
        sent.push_back({name, ludo::net::RpcTarget::One, actor, args});
        return true;
    }
    double networkTime() const override { return clock(); }

    // Hands the own calls to all back to this device, as the next frame would.
    void deliverLoopback() {
        std::vector<Sent> due;
        // Emptying the queue first means that calls sent while these are handled wait for the next
        // delivery instead of growing the list being looped over.
        due.swap(loopback);
        for (const Sent& s : due) receive(s.name, s.args, local, 0);
    }

    ludo::net::Props lastExpected;
    int lastMaxPlayers = 0;
    // Also the answer of roomName(), so setting it directly names the room.
    std::string lastRoomName;
    ludo::net::RoomOptions lastOptions;
    std::vector<std::string> lastExpectedUsers;
    std::string loadedScene;
    // Stays 0 until setMasterClient is called; seat() numbers its members from 1.
    int newMaster = 0;
    bool open = true;
    std::vector<Sent> loopback;

private:
    bool note(const char* call) {
        calls.push_back(call);
        return true;
    }
};

}  // namespace TARN::LUDO::testing
