#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/net/protocol/ClientMessage.h"
#include "server/rooms/Lobby.h"

namespace ludo::test {

// One fuzz input: parsed as a message, then replayed line by line as the conversation of
// two connections in one lobby (lines alternate between them), with time moving on.
// Shared by the libFuzzer target and the seed-corpus replay of the normal test suite.
inline int fuzzRooms(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    (void)net::parseClientMessage(input);

    struct NullPeer : server::Peer {
        void send(std::shared_ptr<const std::string>) override {}
        void close() override {}
    };
    double now = 0;
    server::RoomsOptions options;
    server::Lobby lobby(options, [&] { return now; });
    NullPeer a, b;
    server::Lobby::ConnId ids[2] = {lobby.connect(a, "fuzz-a"), lobby.connect(b, "fuzz-b")};
    constexpr std::string_view kHello = R"({"t":"hello","v":2,"app":"fuzz","version":"1"})";
    lobby.receive(ids[0], kHello);
    lobby.receive(ids[1], kHello);
    std::size_t line = 0;
    while (!input.empty()) {
        std::size_t eol = input.find('\n');
        std::string_view message = input.substr(0, eol);
        lobby.receive(ids[line % 2], message);
        now += 0.05;
        if (++line % 4 == 0) lobby.tick();
        if (eol == std::string_view::npos) break;
        input.remove_prefix(eol + 1);
    }
    now += 3600;
    lobby.tick();
    return 0;
}

}  // namespace ludo::test
