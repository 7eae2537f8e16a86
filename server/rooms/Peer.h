#pragma once

#include <memory>
#include <string>

namespace ludo::server {

// The lobby's view of one client connection. Calls never re-enter the lobby.
class Peer {
public:
    virtual ~Peer() = default;
    // Queues one text frame; the same buffer may be shared by many peers.
    virtual void send(std::shared_ptr<const std::string> frame) = 0;
    // Flushes what is queued, then closes. The lobby forgets the peer before calling it.
    virtual void close() = 0;
};

}  // namespace ludo::server
