// Load generator for the realtime rooms: fills rooms of four members playing at a turn
// game's pace (each member sends one remote call to all others every 3 s, the master sets a
// 4 KB room property every 3 s), in growing stages, and measures the relay latency from
// sender to receivers. With --overdrive it holds one member count instead and shortens the
// send period stage by stage, so that each connection carries more: a stage counts as
// members x 3 s / period member-equivalents. So that the figure is the server's and not the
// generator's, the members are spread over several generator processes (each with a few threads),
// every member sends on a fixed grid of times whatever the server answers, connections come from
// several loopback source addresses, and the report says how busy the generator was and how
// late its sends left. Sender and receiver read the same system-wide monotonic clock, so a
// latency is one subtraction even across processes. The server runs as a child process,
// optionally pinned to one core.
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <nlohmann/json.hpp>

#include "platform/net/protocol/Protocol.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using asio::ip::tcp;
using nlohmann::json;

namespace {

// The turn game's send period, the unit of member-equivalents.
constexpr std::int64_t kGamePeriodNs = 3'000'000'000;
constexpr int kRoomSize = 4;

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Milliseconds in buckets of 10 us up to 2 s (the last bucket holds everything above).
class Histogram {
public:
    static constexpr std::size_t kBuckets = 200'000;

    void add(std::int64_t ns) {
        auto bucket = static_cast<std::size_t>(std::max<std::int64_t>(0, ns / 10'000));
        ++counts_[std::min(bucket, kBuckets - 1)];
        ++total_;
    }
    void clear() {
        std::fill(counts_.begin(), counts_.end(), 0);
        total_ = 0;
    }
    void merge(const Histogram& other) {
        for (std::size_t i = 0; i < kBuckets; ++i) counts_[i] += other.counts_[i];
        total_ += other.total_;
    }
    std::uint64_t total() const { return total_; }
    double percentileMs(double p) const {
        if (total_ == 0) return 0;
        auto rank = static_cast<std::uint64_t>(p * static_cast<double>(total_ - 1));
        std::uint64_t seen = 0;
        for (std::size_t i = 0; i < kBuckets; ++i) {
            seen += counts_[i];
            if (seen > rank) return static_cast<double>(i) / 100.0;
        }
        return static_cast<double>(kBuckets) / 100.0;
    }
    // "index:count" of the buckets in use, for the pipe to the coordinator.
    std::string encode() const {
        std::string text = std::to_string(total_);
        for (std::size_t i = 0; i < kBuckets; ++i) {
            if (counts_[i]) text += " " + std::to_string(i) + ":" + std::to_string(counts_[i]);
        }
        return text;
    }
    void decodeAdd(std::istringstream& in) {
        std::uint64_t total = 0;
        in >> total;
        total_ += total;
        std::string pair;
        for (std::uint64_t seen = 0; seen < total && in >> pair;) {
            auto colon = pair.find(':');
            auto index = std::stoul(pair.substr(0, colon));
            auto count = std::stoull(pair.substr(colon + 1));
            counts_[std::min<std::size_t>(index, kBuckets - 1)] += count;
            seen += count;
        }
    }

private:
    std::vector<std::uint64_t> counts_ = std::vector<std::uint64_t>(kBuckets, 0);
    std::uint64_t total_ = 0;
};

// What each load thread collects: relay latencies, and how late its sends left their slot.
struct Stats {
    std::mutex mutex;
    Histogram latency;
    Histogram sendLag;
};

struct Shared {
    // The rooms port of each node; room r lives on node r % nodes.
    std::vector<std::uint16_t> ports;
    int sources = 1;
    std::atomic<int> joined{0};
    std::atomic<int> failed{0};
    std::atomic<int> connecting{0};
    // Members whose connection closed after they joined: the server dropped them.
    std::atomic<int> dropped{0};
    // Errors the server answered in this window (a refused property set is not relayed).
    std::atomic<int> refused{0};
    // Every member's send period; an overdrive stage shortens it.
    std::atomic<std::int64_t> periodNs{kGamePeriodNs};
    std::string bigValue = std::string(4096, 'x');
};

class LoadClient : public std::enable_shared_from_this<LoadClient> {
public:
    LoadClient(asio::io_context& io, Shared& shared, Stats& stats, int room, unsigned seed)
        : ws_(io), timer_(io), shared_(shared), stats_(stats), room_(room), rng_(seed) {}

    void start() {
        ++shared_.connecting;
        // Rooms spread evenly over 127.0.0.1..N, each address with its own range of
        // ephemeral ports and its own share of the server's quotas per peer address (the
        // room property bytes one address's rooms may hold has no switch to lift it).
        auto& socket = ws_.next_layer();
        boost::system::error_code error;
        socket.open(tcp::v4(), error);
        if (!error) {
            auto source =
                asio::ip::address_v4(0x7f000001u + static_cast<unsigned>(room_ % shared_.sources));
            socket.bind(tcp::endpoint(source, 0), error);
        }
        if (error) return fail();
        tcp::endpoint endpoint(
            asio::ip::make_address("127.0.0.1"),
            shared_.ports[static_cast<std::size_t>(room_) % shared_.ports.size()]);
        socket.async_connect(endpoint, [self = shared_from_this()](auto ec) {
            if (ec) return self->fail();
            self->ws_.next_layer().set_option(tcp::no_delay(true));
            self->ws_.async_handshake("127.0.0.1", "/", [self](auto ec) {
                if (ec) return self->fail();
                self->ws_.text(true);
                self->send(json{
                    {"t", "hello"},
                    {"v", ludo::net::protocol::kVersion},
                    {"app", "room_load"},
                    {"version",
                     "1"}}.dump());
                self->read();
            });
        });
    }

private:
    void fail() {
        if (!done_) {
            done_ = true;
            if (!joined_) {
                --shared_.connecting;
                ++shared_.failed;
            } else {
                ++shared_.dropped;
            }
        }
    }

    void read() {
        ws_.async_read(buffer_, [self = shared_from_this()](auto ec, std::size_t) {
            if (ec) return self->fail();
            auto data = self->buffer_.cdata();
            std::string_view text(static_cast<const char*>(data.data()), data.size());
            self->received(text);
            self->buffer_.consume(self->buffer_.size());
            self->read();
        });
    }

    static std::int64_t stampAfter(std::string_view text, std::string_view marker) {
        auto at = text.find(marker);
        if (at == std::string_view::npos) return 0;
        return std::strtoll(text.data() + at + marker.size(), nullptr, 10);
    }

    void received(std::string_view text) {
        std::int64_t now = nowNs();
        if (text.find("\"t\":\"rpc\"") != std::string_view::npos) {
            record(now - stampAfter(text, "\"args\":[{\"l\":"));
        } else if (text.find("\"t\":\"roomProps\"") != std::string_view::npos) {
            if (!master_) record(now - stampAfter(text, "\"SENT\":{\"l\":"));
        } else if (text.find("\"t\":\"welcome\"") != std::string_view::npos) {
            send(json{{"t", "joinOrCreate"},
                      {"room", "B" + std::to_string(room_)},
                      {"options", {{"max", kRoomSize}, {"ttl", 0}}}}
                     .dump());
        } else if (text.find("\"t\":\"joined\"") != std::string_view::npos) {
            json j = json::parse(text, nullptr, false);
            master_ = j.is_object() && j["room"].value("master", 0) == j.value("actor", -1);
            joined_ = true;
            --shared_.connecting;
            ++shared_.joined;
            std::uniform_int_distribution<std::int64_t> phase(0, shared_.periodNs.load() - 1);
            slot_ = std::chrono::steady_clock::now() + std::chrono::nanoseconds(phase(rng_));
            schedule();
        } else if (text.find("\"t\":\"error\"") != std::string_view::npos) {
            ++shared_.refused;
        } else if (text.find("\"t\":\"master\"") != std::string_view::npos) {
            master_ = false;  // rooms here never lose members; nothing to hand over
        }
    }

    void record(std::int64_t ns) {
        std::lock_guard lock(stats_.mutex);
        stats_.latency.add(ns);
    }

    // Sends leave on a fixed grid of slots, never later because an answer was slow; how
    // late a send left its slot tells how loaded the generator itself is.
    void schedule() {
        timer_.expires_at(slot_);
        timer_.async_wait([self = shared_from_this()](auto ec) {
            if (ec || self->done_) return;
            auto lag = std::chrono::steady_clock::now() - self->slot_;
            {
                std::lock_guard lock(self->stats_.mutex);
                self->stats_.sendLag.add(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(lag).count());
            }
            self->tick();
            self->slot_ += std::chrono::nanoseconds(self->shared_.periodNs.load());
            self->schedule();
        });
    }

    void tick() {
        std::string stamp = std::to_string(nowNs());
        send(R"({"t":"rpc","name":"Step","target":"others","args":[{"l":)" + stamp + "}]}");
        if (master_) {
            send(R"({"t":"setRoomProps","props":{"KEY_STATE_TABLE":{"s":")" + shared_.bigValue +
                 R"("},"SENT":{"l":)" + stamp + "}}}");
        }
    }

    void send(std::string text) {
        out_.push_back(std::move(text));
        if (!writing_) write();
    }

    void write() {
        writing_ = true;
        ws_.async_write(asio::buffer(out_.front()),
                        [self = shared_from_this()](auto ec, std::size_t) {
                            self->writing_ = false;
                            if (ec) return self->fail();
                            self->out_.pop_front();
                            if (!self->out_.empty()) self->write();
                        });
    }

    websocket::stream<tcp::socket> ws_;
    asio::steady_timer timer_;
    std::chrono::steady_clock::time_point slot_;
    boost::beast::flat_buffer buffer_;
    std::deque<std::string> out_;
    bool writing_ = false;
    bool joined_ = false;
    bool master_ = false;
    bool done_ = false;
    Shared& shared_;
    Stats& stats_;
    int room_;
    std::mt19937 rng_;
};

long rssBytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) * 1024;
    return -1;
}

// Seconds of CPU the process has used (user + system).
// Seconds the process's threads waited for a core while runnable: on a shared machine, how
// much of a latency is other programs'.
double runQueueWaitSeconds(pid_t pid) {
    double total = 0;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "schedstat");
        double running = 0, waiting = 0;
        if (in >> running >> waiting) total += waiting / 1e9;
    }
    return total;
}

double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The server's cores: `threads` of them from `firstCpu` on (taskset's list form).
std::string cpuRange(int firstCpu, int threads) {
    if (threads <= 1) return std::to_string(firstCpu);
    return std::to_string(firstCpu) + "-" + std::to_string(firstCpu + threads - 1);
}

// `cpu` < 0 leaves the server unpinned; `threads` > 0 is passed on as its --threads.
pid_t startServer(const std::string& path, int cpu, int threads, const std::filesystem::path& log,
                  const std::filesystem::path& data, const std::string& redis) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Run under a real-time priority (bench/room_load.sh), the server comes before any
        // generator thread on its cores, this run's or another's.
        sched_param priority{};
        if (::sched_getscheduler(0) == SCHED_FIFO && ::sched_getparam(0, &priority) == 0) {
            ++priority.sched_priority;
            ::sched_setscheduler(0, SCHED_FIFO, &priority);
        }
        std::FILE* out = std::fopen(log.c_str(), "w");
        if (out) ::dup2(::fileno(out), 1);
        std::vector<std::string> args;
        if (cpu >= 0) args = {"taskset", "-c", cpuRange(cpu, threads)};
        // Every load client comes from loopback, also backend_load's beside it
        // (bench/rooms_under_backend_load.sh): lift the limits of one peer address.
        for (std::string a :
             {path, std::string("--port"), std::string("0"), std::string("--backend-port"),
              std::string("0"), std::string("--data-dir"), data.string(),
              std::string("--rooms-connections-per-address"), std::string("1000000"),
              std::string("--rooms-new-users-per-minute"), std::string("1e9"),
              std::string("--rooms-per-address"), std::string("1000000"),
              std::string("--backend-new-accounts-per-minute"), std::string("1e9")})
            args.push_back(a);
        if (!redis.empty()) {
            args.push_back("--redis");
            args.push_back(redis);
        }
        if (threads > 0) {
            args.push_back("--threads");
            args.push_back(std::to_string(threads));
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        std::_Exit(127);
    }
    return pid;
}

// The Redis that several nodes share, on a socket in `dir`, unpinned; -1 when it does not start.
pid_t startRedis(const std::filesystem::path& dir) {
    auto socket = dir / "redis.sock";
    pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        std::vector<std::string> args{"redis-server",
                                      "--port",
                                      "0",
                                      "--unixsocket",
                                      socket.string(),
                                      "--save",
                                      "",
                                      "--appendonly",
                                      "no",
                                      "--dir",
                                      dir.string(),
                                      "--logfile",
                                      (dir / "redis.log").string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        std::_Exit(127);
    }
    for (int i = 0; i < 500; ++i) {
        if (std::filesystem::exists(socket)) return pid;
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

std::uint16_t waitForPort(const std::filesystem::path& log, const std::string& service) {
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(log);
        std::string line;
        while (std::getline(in, line)) {
            json j = json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == "listening" &&
                j.value("service", "") == service)
                return j.value("port", 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

// One generator process: its threads hold the members of every room r with
// r % processes == index, and it answers the coordinator's commands, one line each:
//   grow R   connect the rooms below R          -> "grown"
//   period N send every N ns from each member's next send on -> "ok"
//   reset    start a measuring window           -> "ok"
//   report   the window's figures
//            -> "<latency histogram> | <lag histogram> | <dropped so far> <errors in the window>"
//   quit
int runGenerator(int index, int processes, int threads, Shared& shared, int commandFd,
                 int replyFd) {
    struct Thread {
        asio::io_context io;
        asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
        Stats stats;
        std::thread thread;
    };
    std::vector<std::unique_ptr<Thread>> pool;
    for (int i = 0; i < threads; ++i) {
        pool.push_back(std::make_unique<Thread>());
        Thread* t = pool.back().get();
        t->thread = std::thread([t] { t->io.run(); });
    }
    std::FILE* commands = ::fdopen(commandFd, "r");
    std::FILE* replies = ::fdopen(replyFd, "w");
    int rooms = 0;
    int members = 0;
    char* line = nullptr;
    std::size_t capacity = 0;
    while (::getline(&line, &capacity, commands) > 0) {
        std::istringstream command(line);
        std::string verb;
        command >> verb;
        if (verb == "grow") {
            int target = 0;
            command >> target;
            for (; rooms < target; ++rooms) {
                if (rooms % processes != index) continue;
                for (int seat = 0; seat < kRoomSize; ++seat, ++members) {
                    // Connect in bounded waves so the listen backlog never overflows.
                    while (shared.connecting.load() > 64)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    Thread& t = *pool[static_cast<std::size_t>(members) % pool.size()];
                    int room = rooms;
                    auto seed = static_cast<unsigned>(room * kRoomSize + seat);
                    asio::post(t.io, [&t, &shared, room, seed] {
                        std::make_shared<LoadClient>(t.io, shared, t.stats, room, seed)->start();
                    });
                }
            }
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (shared.joined.load() + shared.failed.load() < members &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::fprintf(replies, "grown %d %d\n", shared.joined.load(), shared.failed.load());
        } else if (verb == "period") {
            std::int64_t ns = 0;
            command >> ns;
            if (ns > 0) shared.periodNs = ns;
            std::fprintf(replies, "ok\n");
        } else if (verb == "reset") {
            for (auto& t : pool) {
                std::lock_guard lock(t->stats.mutex);
                t->stats.latency.clear();
                t->stats.sendLag.clear();
            }
            shared.refused = 0;
            std::fprintf(replies, "ok\n");
        } else if (verb == "report") {
            Histogram latency, lag;
            for (auto& t : pool) {
                std::lock_guard lock(t->stats.mutex);
                latency.merge(t->stats.latency);
                lag.merge(t->stats.sendLag);
            }
            std::fprintf(replies, "%s | %s | %d %d\n", latency.encode().c_str(),
                         lag.encode().c_str(), shared.dropped.load(), shared.refused.load());
        } else {
            break;
        }
        std::fflush(replies);
    }
    std::free(line);
    for (auto& t : pool) {
        t->work.reset();
        t->io.stop();
        t->thread.join();
    }
    return 0;
}

// The coordinator's end of one generator process.
struct Generator {
    pid_t pid = -1;
    std::FILE* commands = nullptr;
    std::FILE* replies = nullptr;

    void send(const std::string& command) const {
        std::fprintf(commands, "%s\n", command.c_str());
        std::fflush(commands);
    }
    std::string reply() const {
        char* line = nullptr;
        std::size_t capacity = 0;
        std::string text;
        if (::getline(&line, &capacity, replies) > 0) text = line;
        std::free(line);
        return text;
    }
};

// Keeps the calling process off the cores [first, first + count): the servers'.
void avoidCores(int first, int count) {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (::sched_getaffinity(0, sizeof cores, &cores) != 0) return;
    for (int core = first; core < first + count; ++core) CPU_CLR(core, &cores);
    if (CPU_COUNT(&cores) > 0) ::sched_setaffinity(0, sizeof cores, &cores);
}

// `serverCores` (first, count) are left to the servers; a count of 0 leaves every core.
Generator spawnGenerator(int index, int processes, int threads, Shared& shared,
                         std::pair<int, int> serverCores) {
    int down[2], up[2];
    if (::pipe(down) != 0 || ::pipe(up) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(down[1]);
        ::close(up[0]);
        if (serverCores.second > 0) avoidCores(serverCores.first, serverCores.second);
        std::_Exit(runGenerator(index, processes, threads, shared, down[0], up[1]));
    }
    ::close(down[0]);
    ::close(up[1]);
    return {pid, ::fdopen(down[1], "w"), ::fdopen(up[0], "r")};
}

// The first field of /proc/loadavg: the machine is shared, so every figure says how busy it was.
double loadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = -1;
    in >> load;
    return load;
}

// The figures of one measured stage.
struct StageFigures {
    int members = 0;
    int failed = 0;
    int dropped = 0;
    int refused = 0;
    double periodMs = 0;
    double memberEquivalents = 0;  // members x 3 s / period
    double p50 = 0;
    double p99 = 0;
    double messagesPerSecond = 0;  // frames delivered to members
    double serverCpuShare = 0;
    double serverCpuUsPerMessage = 0;
    double serverRunQueueWaitShare = 0;
    double redisCpuShare = 0;
    long serverRss = 0;
    double bytesPerMember = 0;  // server RSS above its idle size, per member
    double generatorCpuShare = 0;
    double busiestGeneratorThreadShare = 0;
    double sendLagP99 = 0;
    double loadAverage = 0;

    void print() const {
        std::printf(
            "members %6d  period %5.0f ms  member-eq %7.0f  failed %4d  dropped %4d  refused %5d  "
            "p50 %7.2f ms  "
            "p99 %7.2f ms  relayed %9.0f msg/s  server cpu %5.1f%% (%.2f us/msg, waited %.1f%%)  "
            "rss %7.1f MiB (%.0f "
            "B/member)  generator cpu %5.1f%% (busiest process %4.1f%% per thread) send lag p99 "
            "%6.2f ms  redis cpu %4.1f%%  load %.1f\n",
            members, periodMs, memberEquivalents, failed, dropped, refused, p50, p99,
            messagesPerSecond, serverCpuShare * 100, serverCpuUsPerMessage,
            serverRunQueueWaitShare * 100, static_cast<double>(serverRss) / (1 << 20),
            bytesPerMember, generatorCpuShare * 100, busiestGeneratorThreadShare * 100, sendLagP99,
            redisCpuShare * 100, loadAverage);
        std::fflush(stdout);
    }
    json toJson() const {
        return {{"members", members},
                {"failed", failed},
                {"dropped", dropped},
                {"refused", refused},
                {"period_ms", periodMs},
                {"member_equivalents", memberEquivalents},
                {"p50_ms", p50},
                {"p99_ms", p99},
                {"messages_per_second", messagesPerSecond},
                {"server_cpu_share", serverCpuShare},
                {"server_cpu_us_per_message", serverCpuUsPerMessage},
                {"server_run_queue_wait_share", serverRunQueueWaitShare},
                {"redis_cpu_share", redisCpuShare},
                {"server_rss_bytes", serverRss},
                {"server_bytes_per_member", bytesPerMember},
                {"generator_cpu_share", generatorCpuShare},
                {"generator_busiest_process_thread_share", busiestGeneratorThreadShare},
                {"generator_send_lag_p99_ms", sendLagP99},
                {"load_average", loadAverage}};
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string server = LUDO_SERVER_PATH;
    int cpu = -1;
    int nodes = 1;
    int serverThreads = 0;
    int processes = 4;
    int threads = 2;
    int sources = 250;
    double windowSeconds = 6;
    double warmupSeconds = 3;
    double targetMs = 20;
    std::vector<int> stages{2500, 5000, 10000, 12500, 15000, 17500, 19500};
    bool overdrive = false;
    int overdriveMembers = 10000;
    std::vector<int> periodsMs{3000, 2500, 2000, 1750, 1500, 1250, 1000, 875,
                               750,  625,  500,  400,  300,  250,  200};
    bool asJson = false;
    CLI::App app{"room_load: realtime rooms under a turn game's load"};
    app.add_option("--server", server, "ludo-server binary")->capture_default_str();
    app.add_option("--cpu", cpu,
                   "pin the (first) server to this core (with --server-threads N, to N cores "
                   "from it), the next nodes to the next cores (taskset); -1 leaves them free");
    app.add_option("--nodes", nodes, "ludo-server processes sharing the rooms through a Redis")
        ->capture_default_str()
        ->check(CLI::Range(1, 8));
    app.add_option("--server-threads", serverThreads,
                   "passed to each ludo-server as --threads (only when given)")
        ->check(CLI::Range(1, 64));
    app.add_option("--processes", processes, "load generator processes")->capture_default_str();
    app.add_option("--threads", threads, "threads per generator process")->capture_default_str();
    app.add_option("--sources", sources, "loopback source addresses (127.0.0.1 up)")
        ->capture_default_str()
        ->check(CLI::Range(1, 250));
    app.add_option("--stages", stages, "connected members per stage")->delimiter(',');
    app.add_flag("--overdrive", overdrive,
                 "hold --members connected and shorten the send period stage by stage");
    app.add_option("--members", overdriveMembers, "members held by --overdrive")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--periods", periodsMs, "send period of each --overdrive stage, in ms")
        ->delimiter(',')
        ->check(CLI::PositiveNumber);
    app.add_option("--window", windowSeconds, "seconds measured per stage")->capture_default_str();
    app.add_option("--warmup", warmupSeconds, "seconds of load before measuring")
        ->capture_default_str();
    app.add_flag("--json", asJson, "print the figures as one JSON object on the last line");
    CLI11_PARSE(app, argc, argv);
    if (overdrive) stages = {overdriveMembers};

    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < static_cast<rlim_t>(stages.back()) + 100)
        std::cerr << "room_load: open-files limit " << limit.rlim_cur
                  << " is below the largest stage\n";

    auto dir = std::filesystem::temp_directory_path() / ("room_load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Several nodes share a Redis, as a cluster does; every room lives on one node, which
    // its members connect to, so the load is the rooms' plus the cluster's bookkeeping.
    Shared shared;
    shared.sources = sources;
    pid_t redisPid = -1;
    std::string redis;
    if (nodes > 1) {
        redisPid = startRedis(dir);
        if (redisPid < 0) {
            std::cerr << "room_load: redis-server did not start (scripts/setup installs it)\n";
            return 1;
        }
        redis = "unix:" + (dir / "redis.sock").string();
    }
    int coresPerNode = std::max(serverThreads, 1);
    std::vector<pid_t> serverPids;
    for (int node = 0; node < nodes; ++node) {
        auto name = "node" + std::to_string(node);
        serverPids.push_back(startServer(server, cpu < 0 ? -1 : cpu + node * coresPerNode,
                                         serverThreads, dir / (name + ".log"), dir / name, redis));
        shared.ports.push_back(waitForPort(dir / (name + ".log"), "rooms"));
        if (shared.ports.back() == 0) {
            std::cerr << "room_load: the server did not start\n";
            return 1;
        }
    }
    auto serverCpuSeconds = [&] {
        double total = 0;
        for (pid_t pid : serverPids) total += cpuSeconds(pid);
        return total;
    };
    auto serverWaitSeconds = [&] {
        double total = 0;
        for (pid_t pid : serverPids) total += runQueueWaitSeconds(pid);
        return total;
    };
    auto serverRss = [&] {
        long total = 0;
        for (pid_t pid : serverPids) total += rssBytes(pid);
        return total;
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    long baseRss = serverRss();

    std::vector<Generator> generators;
    for (int i = 0; i < processes; ++i)
        generators.push_back(spawnGenerator(i, processes, threads, shared,
                                            {cpu, cpu < 0 ? 0 : nodes * coresPerNode}));
    auto broadcast = [&](const std::string& command) {
        std::vector<std::string> replies;
        for (auto& g : generators) g.send(command);
        for (auto& g : generators) replies.push_back(g.reply());
        return replies;
    };

    // Connects every room below target / 4; the figures count who joined and who failed.
    auto grow = [&](int target, StageFigures& figures) {
        for (const auto& reply : broadcast("grow " + std::to_string(target / kRoomSize))) {
            std::istringstream in(reply);
            std::string word;
            int joined = 0, failed = 0;
            in >> word >> joined >> failed;
            figures.members += joined;
            figures.failed += failed;
        }
    };
    // Lets the load settle for `warmup` seconds, then measures one window.
    auto measure = [&](double warmup, StageFigures& figures) {
        std::int64_t periodNs = shared.periodNs.load();
        figures.periodMs = static_cast<double>(periodNs) / 1e6;
        figures.memberEquivalents = static_cast<double>(figures.members) *
                                    static_cast<double>(kGamePeriodNs) /
                                    static_cast<double>(periodNs);
        std::this_thread::sleep_for(std::chrono::duration<double>(warmup));
        broadcast("reset");
        auto begin = std::chrono::steady_clock::now();
        double cpuBegin = serverCpuSeconds();
        double waitBegin = serverWaitSeconds();
        double redisBegin = redisPid > 0 ? cpuSeconds(redisPid) : 0;
        std::vector<double> generatorCpuBegin;
        for (auto& g : generators) generatorCpuBegin.push_back(cpuSeconds(g.pid));
        std::this_thread::sleep_for(std::chrono::duration<double>(windowSeconds));
        auto replies = broadcast("report");
        double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        double serverCpu = serverCpuSeconds() - cpuBegin;
        figures.serverCpuShare = serverCpu / elapsed;
        figures.serverRunQueueWaitShare = (serverWaitSeconds() - waitBegin) / elapsed;
        figures.redisCpuShare = redisPid > 0 ? (cpuSeconds(redisPid) - redisBegin) / elapsed : 0;
        for (std::size_t i = 0; i < generators.size(); ++i) {
            double share = (cpuSeconds(generators[i].pid) - generatorCpuBegin[i]) / elapsed;
            figures.generatorCpuShare += share;
            figures.busiestGeneratorThreadShare =
                std::max(figures.busiestGeneratorThreadShare, share / threads);
        }
        Histogram latency, lag;
        for (const auto& reply : replies) {
            auto bar = reply.find('|');
            std::istringstream first(reply.substr(0, bar));
            latency.decodeAdd(first);
            auto secondBar = reply.find('|', bar + 1);
            std::istringstream second(reply.substr(bar + 1, secondBar - bar - 1));
            lag.decodeAdd(second);
            std::istringstream counts(reply.substr(secondBar + 1));
            int dropped = 0, refused = 0;
            counts >> dropped >> refused;
            figures.dropped += dropped;
            figures.refused += refused;
        }
        figures.serverRss = serverRss();
        figures.p50 = latency.percentileMs(0.50);
        figures.p99 = latency.percentileMs(0.99);
        figures.sendLagP99 = lag.percentileMs(0.99);
        figures.messagesPerSecond = static_cast<double>(latency.total()) / elapsed;
        if (latency.total() > 0)
            figures.serverCpuUsPerMessage = serverCpu * 1e6 / static_cast<double>(latency.total());
        if (figures.members > 0)
            figures.bytesPerMember =
                static_cast<double>(figures.serverRss - baseRss) / figures.members;
        figures.loadAverage = loadAverage();
        figures.print();
    };
    auto passes = [&](const StageFigures& figures) {
        return figures.p99 < targetMs && figures.failed == 0 && figures.dropped == 0 &&
               figures.refused == 0;
    };

    // Another load (bench/rooms_under_backend_load.sh) may write to the first node's backend.
    std::printf("server: rooms port %u, backend port %u\n", shared.ports.front(),
                waitForPort(dir / "node0.log", "backend"));
    std::printf(
        "nodes: %d (server threads %s); generator: %d processes x %d threads, %d source "
        "addresses, %u cores; load average %.1f\n",
        nodes, serverThreads > 0 ? std::to_string(serverThreads).c_str() : "default", processes,
        threads, sources, std::thread::hardware_concurrency(), loadAverage());
    std::fflush(stdout);
    json stageReports = json::array();
    StageFigures best;
    if (overdrive) {
        StageFigures connected;
        grow(overdriveMembers, connected);
        for (int periodMs : periodsMs) {
            // Each member moves to the new grid at its next send, one old period from now.
            double settle = static_cast<double>(shared.periodNs.load()) / 1e9;
            shared.periodNs = std::int64_t{periodMs} * 1'000'000;
            broadcast("period " + std::to_string(shared.periodNs.load()));
            StageFigures figures;
            figures.members = connected.members;
            figures.failed = connected.failed;
            measure(settle + warmupSeconds, figures);
            stageReports.push_back(figures.toJson());
            if (!passes(figures)) break;
            if (figures.memberEquivalents > best.memberEquivalents) best = figures;
        }
    } else {
        for (int target : stages) {
            StageFigures figures;
            grow(target, figures);
            measure(warmupSeconds, figures);
            stageReports.push_back(figures.toJson());
            if (!passes(figures)) break;
            best = figures;
        }
    }

    for (auto& g : generators) g.send("quit");
    for (auto& g : generators) ::waitpid(g.pid, nullptr, 0);
    if (redisPid > 0) serverPids.push_back(redisPid);
    for (pid_t pid : serverPids) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);

    if (overdrive)
        std::printf("max_member_equivalents_p99_under_20ms %.0f\nperiod_ms %.0f\n",
                    best.memberEquivalents, best.periodMs);
    std::printf(
        "max_members_p99_under_20ms %d\nserver_bytes_per_member %.0f\nmessages_per_second "
        "%.0f\nserver_cpu_us_per_message %.2f\nload_average %.1f\n",
        best.members, best.bytesPerMember, best.messagesPerSecond, best.serverCpuUsPerMessage,
        loadAverage());
    if (asJson) {
        json report{{"max_members_p99_under_20ms", best.members},
                    {"server_bytes_per_member", std::llround(best.bytesPerMember)},
                    {"messages_per_second", std::llround(best.messagesPerSecond)},
                    {"server_cpu_us_per_message", best.serverCpuUsPerMessage},
                    {"server_cpu", cpu},
                    {"server_threads", serverThreads},
                    {"nodes", nodes},
                    {"generator_processes", processes},
                    {"generator_threads", threads},
                    {"load_average", loadAverage()},
                    {"stages", stageReports}};
        if (overdrive) {
            report["max_member_equivalents_p99_under_20ms"] = std::llround(best.memberEquivalents);
            report["overdrive_period_ms"] = best.periodMs;
        }
        std::printf("%s\n", report.dump().c_str());
    }
    return 0;
}
