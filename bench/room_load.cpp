// Load generator for the realtime rooms: fills rooms of four members playing at a turn
// game's pace (each member sends one remote call to all others every 3 s, the master sets a
// 4 KB room property every 3 s), in growing stages, and measures the relay latency from
// sender to receivers. Sender and receivers live in this process and share its steady
// clock, so a latency is one subtraction. The server runs as a child process, optionally
// pinned to one core.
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

constexpr auto kPeriod = std::chrono::seconds(3);
constexpr int kRoomSize = 4;

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// What every load thread collects; the main thread reads and resets it between windows.
struct Stats {
    std::mutex mutex;
    std::vector<double> latenciesMs;
    std::uint64_t delivered = 0;
};

struct Shared {
    std::uint16_t port = 0;
    std::atomic<int> joined{0};
    std::atomic<int> failed{0};
    std::atomic<int> connecting{0};
    std::string bigValue = std::string(4096, 'x');
};

class LoadClient : public std::enable_shared_from_this<LoadClient> {
public:
    LoadClient(asio::io_context& io, Shared& shared, Stats& stats, int room, unsigned seed)
        : ws_(io), timer_(io), shared_(shared), stats_(stats), room_(room), rng_(seed) {}

    void start() {
        ++shared_.connecting;
        tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), shared_.port);
        ws_.next_layer().async_connect(endpoint, [self = shared_from_this()](auto ec) {
            if (ec) return self->fail();
            self->ws_.next_layer().set_option(tcp::no_delay(true));
            self->ws_.async_handshake("127.0.0.1", "/", [self](auto ec) {
                if (ec) return self->fail();
                self->ws_.text(true);
                self->send(
                    json{{"t", "hello"}, {"v", 1}, {"app", "room_load"}, {"version", "1"}}.dump());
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
            std::uniform_int_distribution<int> phase(0, 2999);
            schedule(std::chrono::milliseconds(phase(rng_)));
        } else if (text.find("\"t\":\"master\"") != std::string_view::npos) {
            master_ = false;  // rooms here never lose members; nothing to hand over
        }
    }

    void record(std::int64_t ns) {
        std::lock_guard lock(stats_.mutex);
        stats_.latenciesMs.push_back(static_cast<double>(ns) / 1e6);
        ++stats_.delivered;
    }

    void schedule(std::chrono::steady_clock::duration after) {
        timer_.expires_after(after);
        timer_.async_wait([self = shared_from_this()](auto ec) {
            if (ec || self->done_) return;
            self->tick();
            self->schedule(kPeriod);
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

struct Worker {
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    Stats stats;
    std::thread thread;
};

long rssBytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) * 1024;
    return -1;
}

// Seconds of CPU the process has used (user + system).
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

pid_t startServer(const std::string& path, int cpu, const std::filesystem::path& log,
                  const std::filesystem::path& data) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        std::FILE* out = std::fopen(log.c_str(), "w");
        if (out) ::dup2(::fileno(out), 1);
        std::vector<std::string> args;
        if (cpu >= 0) args = {"taskset", "-c", std::to_string(cpu)};
        // Every load client comes from loopback: lift the limits of one peer address.
        for (std::string a :
             {path, std::string("--port"), std::string("0"), std::string("--backend-port"),
              std::string("0"), std::string("--data-dir"), data.string(),
              std::string("--rooms-connections-per-address"), std::string("1000000"),
              std::string("--rooms-new-users-per-minute"), std::string("1e9"),
              std::string("--rooms-per-address"), std::string("1000000")})
            args.push_back(a);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        std::_Exit(127);
    }
    return pid;
}

std::uint16_t waitForPort(const std::filesystem::path& log) {
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(log);
        std::string line;
        while (std::getline(in, line)) {
            json j = json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == "listening" &&
                j.value("service", "") == "rooms")
                return j.value("port", 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

}  // namespace

int main(int argc, char** argv) {
    std::string server = LUDO_SERVER_PATH;
    int cpu = -1;
    int threads = 6;
    double windowSeconds = 6;
    double warmupSeconds = 3;
    double targetMs = 20;
    std::vector<int> stages{2500, 5000, 10000, 12500, 15000, 17500, 20000};
    bool asJson = false;
    CLI::App app{"room_load: realtime rooms under a turn game's load"};
    app.add_option("--server", server, "ludo-server binary")->capture_default_str();
    app.add_option("--cpu", cpu, "pin the server to this core (taskset); -1 leaves it free");
    app.add_option("--threads", threads, "load generator threads")->capture_default_str();
    app.add_option("--stages", stages, "connected members per stage")->delimiter(',');
    app.add_option("--window", windowSeconds, "seconds measured per stage")->capture_default_str();
    app.add_option("--warmup", warmupSeconds, "seconds of load before measuring")
        ->capture_default_str();
    app.add_flag("--json", asJson, "print the figures as one JSON object on the last line");
    CLI11_PARSE(app, argc, argv);

    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < static_cast<rlim_t>(stages.back()) + 100)
        std::cerr << "room_load: open-files limit " << limit.rlim_cur
                  << " is below the largest stage\n";

    auto dir = std::filesystem::temp_directory_path() / ("room_load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    pid_t serverPid = startServer(server, cpu, dir / "server.log", dir / "data");
    Shared shared;
    shared.port = waitForPort(dir / "server.log");
    if (shared.port == 0) {
        std::cerr << "room_load: the server did not start\n";
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    long baseRss = rssBytes(serverPid);

    std::vector<std::unique_ptr<Worker>> workers;
    for (int i = 0; i < threads; ++i) {
        workers.push_back(std::make_unique<Worker>());
        Worker* w = workers.back().get();
        w->thread = std::thread([w] { w->io.run(); });
    }

    json stageReports = json::array();
    int maxPassing = 0;
    double passingRate = 0;
    double bytesPerMember = 0;
    int members = 0;
    for (int target : stages) {
        target -= target % kRoomSize;
        // Connect in bounded waves so the listen backlog never overflows.
        while (members < target) {
            if (shared.connecting.load() > 256) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            Worker& w = *workers[static_cast<std::size_t>(members) % workers.size()];
            int room = members / kRoomSize;
            unsigned seed = static_cast<unsigned>(members);
            asio::post(w.io, [&w, &shared, room, seed] {
                std::make_shared<LoadClient>(w.io, shared, w.stats, room, seed)->start();
            });
            ++members;
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (shared.joined.load() + shared.failed.load() < members &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::duration<double>(warmupSeconds));
        for (auto& w : workers) {
            std::lock_guard lock(w->stats.mutex);
            w->stats.latenciesMs.clear();
            w->stats.delivered = 0;
        }
        auto begin = std::chrono::steady_clock::now();
        double cpuBegin = cpuSeconds(serverPid);
        std::this_thread::sleep_for(std::chrono::duration<double>(windowSeconds));
        double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        double cpuShare = (cpuSeconds(serverPid) - cpuBegin) / elapsed;
        std::vector<double> all;
        std::uint64_t delivered = 0;
        for (auto& w : workers) {
            std::lock_guard lock(w->stats.mutex);
            all.insert(all.end(), w->stats.latenciesMs.begin(), w->stats.latenciesMs.end());
            delivered += w->stats.delivered;
        }
        long rss = rssBytes(serverPid);
        int connected = shared.joined.load();
        double p50 = percentile(all, 0.50);
        double p99 = percentile(all, 0.99);
        double rate = static_cast<double>(delivered) / elapsed;
        double perMember = connected > 0 ? static_cast<double>(rss - baseRss) / connected : 0;
        std::printf(
            "members %6d  failed %4d  p50 %7.2f ms  p99 %7.2f ms  relayed %9.0f msg/s  "
            "server cpu %5.1f%%  rss %7.1f MiB (%.0f B/member)\n",
            connected, shared.failed.load(), p50, p99, rate, cpuShare * 100,
            static_cast<double>(rss) / (1 << 20), perMember);
        std::fflush(stdout);
        stageReports.push_back({{"members", connected},
                                {"failed", shared.failed.load()},
                                {"p50_ms", p50},
                                {"p99_ms", p99},
                                {"messages_per_second", rate},
                                {"server_cpu_share", cpuShare},
                                {"server_rss_bytes", rss},
                                {"server_bytes_per_member", perMember}});
        if (p99 >= targetMs || shared.failed.load() > 0) break;
        maxPassing = connected;
        passingRate = rate;
        bytesPerMember = perMember;
    }

    for (auto& w : workers) w->work.reset();
    ::kill(serverPid, SIGKILL);
    for (auto& w : workers) {
        w->io.stop();
        w->thread.join();
    }
    int status = 0;
    ::waitpid(serverPid, &status, 0);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);

    std::printf(
        "max_members_p99_under_20ms %d\nserver_bytes_per_member %.0f\nmessages_per_second %.0f\n",
        maxPassing, bytesPerMember, passingRate);
    if (asJson) {
        json report{{"max_members_p99_under_20ms", maxPassing},
                    {"server_bytes_per_member", std::llround(bytesPerMember)},
                    {"messages_per_second", std::llround(passingRate)},
                    {"server_cpu", cpu},
                    {"stages", stageReports}};
        std::printf("%s\n", report.dump().c_str());
    }
    return 0;
}
