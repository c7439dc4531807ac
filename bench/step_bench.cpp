// Benchmarks of the generation step against the literal rule, and of its heap use.
#include "counting_new.h"
#include "literal_step.h"
#include "worlds.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <memory>

namespace {

using Step = void (*)(OpenDomain &);

void fastStep(OpenDomain &d)
{
    d.simuleNext();
}

// A step changes its world, so each iteration starts again from the same one;
// only the step itself is timed.
void runStep(benchmark::State &state, const BenchWorld &world, Step step)
{
    auto start = std::make_unique<OpenDomain>();
    world.build(*start);
    auto d = std::make_unique<OpenDomain>();
    const long allocationsBefore = heapAllocations();
    for (auto _ : state) {
        std::memcpy(d->world, start->world, sizeof d->world);
        const auto t0 = std::chrono::steady_clock::now();
        step(*d);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    // Read before the counters are set: filling them allocates.
    const long allocations = heapAllocations() - allocationsBefore;
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["live"] = start->population();
    state.counters["allocs"] = static_cast<double>(allocations) / iterations;
}

const bool registered = [] {
    for (const BenchWorld &world : benchWorlds()) {
        benchmark::RegisterBenchmark(("step/simuleNext/" + world.name).c_str(), runStep, world,
                                     fastStep)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("step/literalStep/" + world.name).c_str(), runStep, world,
                                     literalStep)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
