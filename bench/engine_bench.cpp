// Frame cost of a busy screen and the cost of short-lived routines.

#include <benchmark/benchmark.h>

#include "engine/HeadlessRunner.h"
#include "engine/Wait.h"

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
    runner.step(2);  // past the starts
    for (auto _ : state) runner.step();
    std::uint64_t beats = 0;
    for (const Ticker* t : tickers) beats += t->beats;
    benchmark::DoNotOptimize(beats);
    state.counters["objects"] = static_cast<double>(state.range(0));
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
