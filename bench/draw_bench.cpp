// Benchmarks of the drawing walk against the null GL, with its exact GL calls per frame.
#include "counting_new.h"
#include "null_gl.h"
#include "worlds.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// What the drawing may issue per frame: the outline's 6 loops of 4 vertices
// under one colour, then per live cell 6 quads of 4 vertices and 15 colours.
GlCallCounts expectedCalls(long live)
{
    GlCallCounts c;
    c.begins = 6 + 6 * live;
    c.ends = 6 + 6 * live;
    c.vertices = 24 + 24 * live;
    c.colours = 1 + 15 * live;
    return c;
}

void report(benchmark::State &state, long live, const GlCallCounts &expected,
            long allocationsBefore)
{
    // Read before the counters are set: filling them allocates.
    const long allocations = heapAllocations() - allocationsBefore;
    const auto iterations = static_cast<double>(state.iterations());
    const GlCallCounts got = glCallCounts();
    state.counters["live"] = static_cast<double>(live);
    state.counters["glCalls"] = static_cast<double>(got.total()) / iterations;
    state.counters["expected"] = static_cast<double>(expected.total());
    state.counters["mismatch"] = (got.begins != expected.begins * state.iterations() ||
                                  got.ends != expected.ends * state.iterations() ||
                                  got.vertices != expected.vertices * state.iterations() ||
                                  got.colours != expected.colours * state.iterations());
    state.counters["allocs"] = static_cast<double>(allocations) / iterations;
}

// One frame's worth of the domain's drawing, as the shell asks for it.
void runFrame(benchmark::State &state, const BenchWorld &world)
{
    auto d = std::make_unique<OpenDomain>();
    world.build(*d);
    const long live = d->population();
    resetGlCallCounts();
    const long allocationsBefore = heapAllocations();
    for (auto _ : state) {
        d->drawDomain();
        d->fillWithCubes();
    }
    report(state, live, expectedCalls(live), allocationsBefore);
}

void runOutline(benchmark::State &state)
{
    auto d = std::make_unique<OpenDomain>();
    resetGlCallCounts();
    const long allocationsBefore = heapAllocations();
    for (auto _ : state) {
        d->drawDomain();
    }
    report(state, 0, expectedCalls(0), allocationsBefore);
}

const bool registered = [] {
    benchmark::RegisterBenchmark("draw/drawDomain", runOutline)->Unit(benchmark::kMicrosecond);
    for (const BenchWorld &world : benchWorlds()) {
        benchmark::RegisterBenchmark(("draw/frame/" + world.name).c_str(), runFrame, world)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
