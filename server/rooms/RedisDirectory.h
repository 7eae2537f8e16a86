#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/rooms/ClusterDirectory.h"

struct redisContext;
struct redisReply;

namespace ludo::server {

// The cluster directory in Redis. Keys (all under "ludo:"):
//   node:<id>   where clients reach the node (JSON host and port), with a time-to-live the
//               node refreshes; a node that stops refreshing is dead for the others
//   nodes       the set of node ids, pruned of dead ones as they are met
//   rooms:<id>  room key -> lobby entry, every room of the node
//   open:<id>   the same for the rooms random matching may join (open, with a free place)
//   user:<id>   a user's token hash (hex)
// Every call is synchronous with a short time-out. After a failure the directory counts as
// unreachable until `tick` reconnects; it then registers the node again and rewrites its
// rooms and the users it has met, so an emptied Redis is refilled.
class RedisDirectory final : public ClusterDirectory {
public:
    struct Settings {
        // "host:port", or a Unix socket as "unix:/path".
        std::string address;
        // Seconds an entry outlives its node's last refresh (refreshed three times as often).
        double ttlSeconds = 3;
        double timeoutSeconds = 0.25;
    };

    explicit RedisDirectory(Settings settings);
    ~RedisDirectory() override;
    RedisDirectory(const RedisDirectory&) = delete;
    RedisDirectory& operator=(const RedisDirectory&) = delete;

    // Registers this node, reached by clients at the host and port; the node id is new.
    void start(std::string host, std::uint16_t port, double now);
    // Unregisters at once, so nothing stays listed for this node.
    void stop();
    const std::string& nodeId() const { return self_.node; }
    bool reachable() const { return context_ != nullptr; }

    Reached<bool> addUser(const std::string& user, const std::string& tokenHash) override;
    Reached<std::string> userTokenHash(const std::string& user) override;
    Reached<std::optional<NodeAddress>> claimRoom(const std::string& key,
                                                  const nlohmann::json& entry) override;
    Reached<std::optional<NodeAddress>> findRoom(const std::string& key) override;
    Reached<std::vector<RemoteRoom>> otherRooms(const std::string& keyPrefix) override;
    void updateRoom(const std::string& key, const nlohmann::json& entry) override;
    void removeRoom(const std::string& key) override;
    void tick(double now) override;

private:
    struct ReplyDeleter {
        void operator()(redisReply* reply) const;
    };
    using Reply = std::unique_ptr<redisReply, ReplyDeleter>;
    using Command = std::vector<std::string>;

    bool connect();
    void disconnect(const char* why);
    // One command, or several pipelined; empty (and unreachable) on any failure.
    Reply run(const Command& command);
    std::vector<Reply> runAll(const std::vector<Command>& commands);
    Reached<std::optional<NodeAddress>> lookup(const std::string& key, const std::string* entry);
    std::vector<Command> registration() const;
    std::vector<Command> entryCommands(const std::string& key, const std::string* entry) const;
    bool republish();

    Settings settings_;
    NodeAddress self_;
    bool started_ = false;
    redisContext* context_ = nullptr;
    double nextRefresh_ = 0;
    // Every room of this node (its entry) and the changes not sent yet (nullopt: ended).
    std::map<std::string, std::string> rooms_;
    std::map<std::string, std::optional<std::string>> pending_;
    std::map<std::string, std::string> users_;  // token hash of every user met
};

}  // namespace ludo::server
