/*
 * Lets a test play several devices in one process, each with its own client, queue and recorder.
 * Client callbacks wait in the device's queue until a pump drains it on the test thread, and the
 * recorder then turns each one into a short string. Tests wait by pumping until a string shows up,
 * so a device that nobody pumps records nothing. The strings are the contract between recorder and
 * tests: changing a format here breaks the literals compared there.
 */
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "platform/net/NetworkClient.h"

namespace ludo::test {

// Records every callback as a short line ("entered:2", "master:1", ...).
struct Recorder : net::NetworkListener {
    struct Call {
        std::string name;
        std::vector<net::Value> args;
        net::RpcInfo info;
    };
    std::vector<std::string> events;
    std::vector<Call> rpcs;

    // Searches the whole history, so an event from an earlier step also matches. Clear events
    // before waiting for the same string a second time.
    bool has(const std::string& e) const {
        for (const auto& x : events)
            if (x == e) return true;
        return false;
    }
    void onConnectedToMaster() override { events.push_back("connected"); }
    void onJoinedLobby() override { events.push_back("lobby"); }
    void onJoinRandomFailed(const std::string& code, const std::string&) override {
        events.push_back("randomFailed:" + code);
    }
    void onJoinRoomFailed(const std::string& code, const std::string&) override {
        events.push_back("joinFailed:" + code);
    }
    void onJoinedRoom() override { events.push_back("joined"); }
    void onLeftRoom() override { events.push_back("leftRoom"); }
    void onPlayerEnteredRoom(const net::Member& m) override {
        events.push_back("entered:" + std::to_string(m.actor));
    }
    void onPlayerLeftRoom(const net::Member& m, bool keepsPlace) override {
        events.push_back("left:" + std::to_string(m.actor) + (keepsPlace ? ":inactive" : ":gone"));
    }
    void onMasterClientSwitched(const net::Member& m) override {
        events.push_back("master:" + std::to_string(m.actor));
    }
    void onRoomPropertiesUpdate(const net::Props& changed) override {
        std::string keys;
        // Keys come in the iteration order of Props, not the order the test wrote them. Setting
        // KEY_STATE_INDEX before KEY_PHOTON_TIME_START_TURN still gives a line that starts with
        // the latter.
        for (const auto& [k, v] : changed) keys += (keys.empty() ? "" : ",") + k;
        events.push_back("roomProps:" + keys);
    }
    void onPlayerPropertiesUpdate(const net::Member& m, const net::Props& changed) override {
        std::string keys;
        for (const auto& [k, v] : changed) keys += (keys.empty() ? "" : ",") + k;
        events.push_back("playerProps:" + std::to_string(m.actor) + ":" + keys);
    }
    void onRpc(const std::string& name, const std::vector<net::Value>& args,
               const net::RpcInfo& info) override {
        rpcs.push_back({name, args, info});
        events.push_back("rpc:" + name);
    }
    void onLoadScene(const std::string& scene) override { events.push_back("scene:" + scene); }
    void onDisconnected(net::DisconnectCause cause) override {
        events.push_back("disconnected:" + std::to_string(static_cast<int>(cause)));
    }
    void onError(const std::string& op, const std::string& code, const std::string&) override {
        events.push_back("error:" + op + ":" + code);
    }
};

// Must build the same string as Recorder::onDisconnected, since has() compares whole strings.
inline std::string disconnectedBy(net::DisconnectCause cause) {
    return "disconnected:" + std::to_string(static_cast<int>(cause));
}

// A client with its own main-thread queue, as one device of the room.
struct Device {
    Device(std::uint16_t port, std::string gameVersion = "1")
        : net(net::NetworkSettings{"127.0.0.1", port, "ludo-test", std::move(gameVersion)}, queue) {
        net.addListener(&recorder);
    }
    // Declared before net, whose constructor takes it, so it is built first and destroyed after
    // the client.
    eng::MainThreadQueue queue;
    net::NetworkClient net;
    Recorder recorder;
};

// Drains the devices' queues (their main threads) until the condition holds.
inline bool pumpUntil(const std::vector<Device*>& devices, const std::function<bool()>& done,
                      double seconds = 5) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(seconds));
    for (;;) {
        // Draining comes before the check, and the check before the deadline, so even a wait of
        // zero seconds delivers what is already queued and tests the condition once.
        for (Device* d : devices) d->queue.drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Pumps this device alone; callbacks of the others stay queued until a wait that includes them.
inline bool waitEvent(Device& d, const std::string& event, double seconds = 5) {
    return pumpUntil(
        {&d}, [&] { return d.recorder.has(event); }, seconds);
}

}  // namespace ludo::test
