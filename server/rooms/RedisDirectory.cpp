/*
 * Shares this node's rooms and the users' token hashes with other nodes over one blocking Redis
 * connection. Claims, searches and user calls go to Redis at once, while updateRoom and removeRoom
 * only note the change locally for the next tick to send in a batch. A failed command closes the
 * connection, and the null context then makes later calls report "not reached" until tick
 * reconnects and republishes from the local maps. start has to come first, because it draws the
 * node id that the keys are built from and makes the first connection.
 */
#include "server/rooms/RedisDirectory.h"

#include <hiredis/hiredis.h>
#include <openssl/rand.h>

#include <cmath>
#include <csignal>
#include <stdexcept>

#include "server/ServerLog.h"

namespace ludo::server {

using nlohmann::json;

namespace {

// The Lua scripts spell these key names out themselves, so a change here or in the helpers below
// must be made there too.
constexpr char kNodes[] = "ludo:nodes";

std::string nodeKey(const std::string& node) {
    return "ludo:node:" + node;
}
std::string roomsKey(const std::string& node) {
    return "ludo:rooms:" + node;
}
std::string openKey(const std::string& node) {
    return "ludo:open:" + node;
}
std::string userKey(const std::string& user) {
    return "ludo:user:" + user;
}

// The live node holding a room (other than ARGV[1]) as {id, address}, or {} after taking it
// for ARGV[1] when an entry (ARGV[3]) is given, with the node's time-to-live (ARGV[4], ms)
// on its hashes. Dead nodes met on the way leave the set.
constexpr char kLookupScript[] = R"lua(
local self, key, entry, ttl = ARGV[1], ARGV[2], ARGV[3], ARGV[4]
for _, node in ipairs(redis.call('SMEMBERS', 'ludo:nodes')) do
  local address = redis.call('GET', 'ludo:node:' .. node)
  if not address then
    redis.call('SREM', 'ludo:nodes', node)
  elseif node ~= self and redis.call('HEXISTS', 'ludo:rooms:' .. node, key) == 1 then
    return {node, address}
  end
end
if entry then
  redis.call('HSET', 'ludo:rooms:' .. self, key, entry)
  redis.call('HSET', 'ludo:open:' .. self, key, entry)
  redis.call('PEXPIRE', 'ludo:rooms:' .. self, ttl)
  redis.call('PEXPIRE', 'ludo:open:' .. self, ttl)
end
return {}
)lua";

// {node, address, room key, entry, ...} for the joinable rooms of live nodes other than
// ARGV[1] whose key starts with ARGV[2].
constexpr char kOtherRoomsScript[] = R"lua(
local self, prefix = ARGV[1], ARGV[2]
local out = {}
for _, node in ipairs(redis.call('SMEMBERS', 'ludo:nodes')) do
  local address = redis.call('GET', 'ludo:node:' .. node)
  if address and node ~= self then
    local rooms = redis.call('HGETALL', 'ludo:open:' .. node)
    for i = 1, #rooms, 2 do
      if string.sub(rooms[i], 1, #prefix) == prefix then
        table.insert(out, node)
        table.insert(out, address)
        table.insert(out, rooms[i])
        table.insert(out, rooms[i + 1])
      end
    end
  end
end
return out
)lua";

// Splits seconds into whole seconds and microseconds: 0.25 gives 0 and 250000.
timeval toTimeval(double seconds) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(seconds);
    tv.tv_usec = static_cast<suseconds_t>((seconds - static_cast<double>(tv.tv_sec)) * 1e6);
    return tv;
}

// Eight random bytes become 16 hex digits, high half first, so byte 0xa7 adds "a7".
std::string randomNodeId() {
    unsigned char raw[8];
    if (RAND_bytes(raw, sizeof raw) != 1) throw std::runtime_error("no random bytes");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : raw) {
        id.push_back(kHex[b >> 4]);
        id.push_back(kHex[b & 15]);
    }
    return id;
}

// A null pointer, nil or any other reply type gives an empty string, which callers read as absent.
// The explicit length keeps zero bytes inside a value.
std::string text(const redisReply* r) {
    return r && (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS)
               ? std::string(r->str, r->len)
               : std::string();
}

// Parsing without exceptions turns malformed text into a non-object. A missing host or port falls
// back to "" or 0, which the last check rejects.
std::optional<NodeAddress> parseNode(const std::string& node, const std::string& address) {
    json j = json::parse(address, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    NodeAddress out{node, j.value("host", ""), j.value("port", std::uint16_t{0})};
    if (out.host.empty() || out.port == 0) return std::nullopt;
    return out;
}

// Decides whether a room belongs in the open hash. A missing field counts as closed or full, so
// {"open":true} alone is not joinable.
bool joinable(const std::string& entry) {
    json j = json::parse(entry, nullptr, false);
    return j.is_object() && j.value("open", false) && j.value("free", 0) > 0;
}

}  // namespace

void RedisDirectory::ReplyDeleter::operator()(redisReply* reply) const {
    freeReplyObject(reply);
}

// The signal setting holds for the whole process. No connection is opened before start.
RedisDirectory::RedisDirectory(Settings settings) : settings_(std::move(settings)) {
    // hiredis writes with write(2): a Redis that went away must fail the call, not end the
    // process with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
}

// stop still needs the connection to delete the node's keys, so it runs before the free. It may
// also lose the connection and null the pointer, hence the check after it.
RedisDirectory::~RedisDirectory() {
    stop();
    if (context_) redisFree(context_);
}

// Expects context_ to be null, since the pointer is overwritten without freeing an old connection.
bool RedisDirectory::connect() {
    timeval timeout = toTimeval(settings_.timeoutSeconds);
    const std::string& address = settings_.address;
    redisContext* c = nullptr;
    if (address.rfind("unix:", 0) == 0) {
        c = redisConnectUnixWithTimeout(address.substr(5).c_str(), timeout);
    } else {
        // The last colon splits the address: "cache:6380" gives host "cache" and port 6380, and
        // "cache" alone gets 6379.
        auto colon = address.rfind(':');
        std::string host = colon == std::string::npos ? address : address.substr(0, colon);
        int port = colon == std::string::npos ? 6379 : std::atoi(address.c_str() + colon + 1);
        c = redisConnectWithTimeout(host.c_str(), port, timeout);
    }
    // hiredis also returns a context for a failed connection, and that one must be freed too.
    if (!c || c->err) {
        if (c) redisFree(c);
        return false;
    }
    // The time-out given above covers connecting only; this one bounds each later read and write.
    redisSetTimeout(c, timeout);
    context_ = c;
    return true;
}

// The reason may point into the context's own error buffer, so it is logged before the context is
// freed.
void RedisDirectory::disconnect(const char* why) {
    if (!context_) return;
    logError("clusterUnreachable", {{"redis", settings_.address}, {"error", why}});
    redisFree(context_);
    context_ = nullptr;
}

// Replies come back in the order of the commands. On failure the result is empty, but commands
// that Redis has already run are not undone.
std::vector<RedisDirectory::Reply> RedisDirectory::runAll(const std::vector<Command>& commands) {
    std::vector<Reply> replies;
    if (!context_) return replies;
    for (const auto& command : commands) {
        std::vector<const char*> argv;
        std::vector<std::size_t> lengths;
        for (const auto& a : command) {
            argv.push_back(a.data());
            lengths.push_back(a.size());
        }
        // This only fills the output buffer. The first redisGetReply below sends it, so the batch
        // does not wait for a reply between commands.
        redisAppendCommandArgv(context_, static_cast<int>(argv.size()), argv.data(),
                               lengths.data());
    }
    for (std::size_t i = 0; i < commands.size(); ++i) {
        void* raw = nullptr;
        if (redisGetReply(context_, &raw) != REDIS_OK || !raw) {
            disconnect(context_->errstr);
            return {};
        }
        // Takes ownership before the type check, so the early return frees the reply as well.
        Reply reply(static_cast<redisReply*>(raw));
        if (reply->type == REDIS_REPLY_ERROR) {
            // A refused command (out of memory, scripting disabled) is an outage too.
            logError("redisRefused", {{"error", text(reply.get())}, {"command", commands[i][0]}});
            // Replies to the rest of the batch may still be unread. Closing discards them;
            // otherwise the next call would take one of them for its own answer.
            disconnect("refused");
            return {};
        }
        replies.push_back(std::move(reply));
    }
    return replies;
}

RedisDirectory::Reply RedisDirectory::run(const Command& command) {
    auto replies = runAll({command});
    return replies.empty() ? Reply() : std::move(replies.front());
}

// SADD is repeated on each refresh because another node's lookup removes this id from the set once
// its address has expired. PEXPIRE on a hash that does not exist does nothing, so a node without
// rooms needs no special case.
std::vector<RedisDirectory::Command> RedisDirectory::registration() const {
    auto ttlMs = std::to_string(std::llround(settings_.ttlSeconds * 1000));
    json address{{"host", self_.host}, {"port", self_.port}};
    return {{"SET", nodeKey(self_.node), address.dump(), "PX", ttlMs},
            {"SADD", kNodes, self_.node},
            {"PEXPIRE", roomsKey(self_.node), ttlMs},
            {"PEXPIRE", openKey(self_.node), ttlMs}};
}

// A null entry means the room has ended. When a room's free places drop from 1 to 0, it stays in
// the rooms hash, where it can be found by key, but leaves the open one.
std::vector<RedisDirectory::Command> RedisDirectory::entryCommands(const std::string& key,
                                                                   const std::string* entry) const {
    if (!entry) return {{"HDEL", roomsKey(self_.node), key}, {"HDEL", openKey(self_.node), key}};
    if (!joinable(*entry))
        return {{"HSET", roomsKey(self_.node), key, *entry}, {"HDEL", openKey(self_.node), key}};
    return {{"HSET", roomsKey(self_.node), key, *entry},
            {"HSET", openKey(self_.node), key, *entry}};
}

// Deleting first clears out rooms that ended while Redis was unreachable. Registration follows the
// rooms because a time-to-live can only be set on hashes that exist.
bool RedisDirectory::republish() {
    std::vector<Command> commands{{"DEL", roomsKey(self_.node), openKey(self_.node)}};
    for (const auto& [key, entry] : rooms_)
        for (auto& c : entryCommands(key, &entry)) commands.push_back(std::move(c));
    for (auto& c : registration()) commands.push_back(std::move(c));
    // NX keeps a hash that is already in Redis, so a remembered one only fills a gap.
    for (const auto& [user, hash] : users_) commands.push_back({"SET", userKey(user), hash, "NX"});
    // rooms_ already includes these changes, so nothing is lost even if the batch fails: the next
    // reconnection sends the whole map again.
    pending_.clear();
    return !runAll(commands).empty();
}

// An unreachable Redis does not stop the start; the node runs on and tick retries after a third of
// the time-to-live, 1 second when that is 3.
void RedisDirectory::start(std::string host, std::uint16_t port, double now) {
    self_ = {randomNodeId(), std::move(host), port};
    started_ = true;
    if (connect() && republish()) {
        logInfo("clusterJoined", {{"redis", settings_.address}, {"node", self_.node}});
    } else {
        logError("clusterUnreachable", {{"redis", settings_.address}, {"node", self_.node}});
    }
    nextRefresh_ = now + settings_.ttlSeconds / 3;
}

// Clearing the flag first makes a second call harmless and keeps a later tick from registering the
// node again.
void RedisDirectory::stop() {
    if (!started_) return;
    started_ = false;
    runAll({{"DEL", nodeKey(self_.node), roomsKey(self_.node), openKey(self_.node)},
            {"SREM", kNodes, self_.node}});
}

void RedisDirectory::tick(double now) {
    if (!started_) return;
    if (!context_) {
        if (now < nextRefresh_) return;
        // Set before the attempt, so a failed one also waits. Each attempt can block the caller
        // for the time-out.
        nextRefresh_ = now + settings_.ttlSeconds / 3;
        if (connect() && republish())
            logInfo("clusterRecovered", {{"redis", settings_.address}, {"node", self_.node}});
        return;
    }
    std::vector<Command> commands;
    for (const auto& [key, entry] : pending_)
        for (auto& c : entryCommands(key, entry ? &*entry : nullptr))
            commands.push_back(std::move(c));
    // Cleared before sending: a failed batch closes the connection, and republish then rebuilds
    // everything from rooms_.
    pending_.clear();
    // A hash emptied and created again by these updates needs its time-to-live back at once,
    // or it would outlive a node that dies before the next refresh.
    if (now >= nextRefresh_ || !commands.empty()) {
        // Batches sent between refreshes carry the registration too but leave the schedule as it
        // is.
        if (now >= nextRefresh_) nextRefresh_ = now + settings_.ttlSeconds / 3;
        for (auto& c : registration()) commands.push_back(std::move(c));
    }
    if (!commands.empty()) runAll(commands);
}

// With NX, Redis answers with a status when it stored the hash and with nil when the user exists.
// Only a hash stored here is remembered, so a rejected one can't be republished.
Reached<bool> RedisDirectory::addUser(const std::string& user, const std::string& tokenHash) {
    Reply r = run({"SET", userKey(user), tokenHash, "NX"});
    if (!r) return {};
    bool added = r->type == REDIS_REPLY_STATUS;
    if (added) users_[user] = tokenHash;
    return {true, added};
}

// Reached with an empty string means the user is unknown. A hash that was found is remembered so
// that republish can restore it.
Reached<std::string> RedisDirectory::userTokenHash(const std::string& user) {
    Reply r = run({"GET", userKey(user)});
    if (!r) return {};
    std::string hash = text(r.get());
    if (!hash.empty()) users_[user] = hash;
    return {true, hash};
}

Reached<std::optional<NodeAddress>> RedisDirectory::lookup(const std::string& key,
                                                           const std::string* entry) {
    // "0" says that no key names follow, so all values arrive as ARGV. Without an entry ARGV[3] is
    // nil and the script only searches. Redis runs a script atomically, so two nodes claiming one
    // key can't both find it free.
    Command command{"EVAL", kLookupScript, "0", self_.node, key};
    if (entry) {
        command.push_back(*entry);
        command.push_back(std::to_string(std::llround(settings_.ttlSeconds * 1000)));
    }
    Reply r = run(command);
    if (!r || r->type != REDIS_REPLY_ARRAY) return {};
    if (r->elements < 2) return {true, std::nullopt};
    auto node = parseNode(text(r->element[0]), text(r->element[1]));
    if (!node) return {true, std::nullopt};
    return {true, node};
}

Reached<std::optional<NodeAddress>> RedisDirectory::claimRoom(const std::string& key,
                                                              const json& entry) {
    std::string dumped = entry.dump();
    auto owner = lookup(key, &dumped);
    if (owner.reached && !owner.value) {
        rooms_[key] = dumped;
        // The script has already written the entry. A removal still waiting from an earlier room
        // of the same key would delete the new claim at the next tick.
        pending_.erase(key);
    }
    return owner;
}

Reached<std::optional<NodeAddress>> RedisDirectory::findRoom(const std::string& key) {
    return lookup(key, nullptr);
}

Reached<std::vector<RemoteRoom>> RedisDirectory::otherRooms(const std::string& keyPrefix) {
    Reply r = run({"EVAL", kOtherRoomsScript, "0", self_.node, keyPrefix});
    if (!r || r->type != REDIS_REPLY_ARRAY) return {};
    Reached<std::vector<RemoteRoom>> out{true, {}};
    // The reply is flat, four elements to a room: 8 elements are two rooms, at 0 and 4.
    for (std::size_t i = 0; i + 3 < r->elements; i += 4) {
        auto node = parseNode(text(r->element[i]), text(r->element[i + 1]));
        json entry = json::parse(text(r->element[i + 3]), nullptr, false);
        if (node && entry.is_object())
            out.value.push_back({*node, text(r->element[i + 2]), std::move(entry)});
    }
    return out;
}

// Several updates between two ticks collapse into the last one.
void RedisDirectory::updateRoom(const std::string& key, const json& entry) {
    std::string dumped = entry.dump();
    rooms_[key] = dumped;
    pending_[key] = std::move(dumped);
}

// Leaving rooms_ keeps republish from bringing the room back; the nullopt makes the next tick
// delete it from both hashes.
void RedisDirectory::removeRoom(const std::string& key) {
    rooms_.erase(key);
    pending_[key] = std::nullopt;
}

}  // namespace ludo::server
