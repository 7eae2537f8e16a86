// Frame cost of a busy screen and the cost of short-lived routines.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/HeadlessRunner.h"
#include "engine/Wait.h"

namespace {

// Every allocation of the program is counted, to show that a steady frame makes none.
std::atomic<std::uint64_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// GCC pairs the builtin new it sees in headers with these and warns; ours match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

class Ticker : public eng::Behaviour {
public:
    std::uint64_t ticks = 0;
    std::uint64_t beats = 0;
    void start() override { startRoutine(beat()); }
    void update() override { ++ticks; }

private:
    eng::Routine beat() {
        for (;;) {
            co_await eng::Seconds(0.25);
            ++beats;
        }
    }
};

void BM_FrameStep(benchmark::State& state) {
    eng::HeadlessRunner runner(30);
    std::vector<Ticker*> tickers;
    for (int i = 0; i < state.range(0); ++i) {
        tickers.push_back(runner.runtime().createObject("ticker")->add<Ticker>());
    }
    runner.step(30);  // past the starts and the first waits
    const std::uint64_t before = allocations.load();
    for (auto _ : state) runner.step();
    const std::uint64_t allocated = allocations.load() - before;
    std::uint64_t beats = 0;
    for (const Ticker* t : tickers) beats += t->beats;
    benchmark::DoNotOptimize(beats);
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

class Host : public eng::Behaviour {};

eng::Routine oneFrame(std::uint64_t* done) {
    co_await eng::NextFrame();
    ++*done;
}

void BM_RoutineChurn(benchmark::State& state) {
    constexpr int kRoutines = 10'000;
    eng::HeadlessRunner runner(30);
    Host* host = runner.runtime().createObject("host")->add<Host>();
    std::uint64_t done = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRoutines; ++i) host->startRoutine(oneFrame(&done));
        runner.step();  // every one of them resumes and ends
    }
    if (done != static_cast<std::uint64_t>(state.iterations()) * kRoutines)
        state.SkipWithError("routines did not finish");
    state.counters["per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kRoutines),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineChurn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
