// Runs every benchmark, then prints a summary: the fast step against the
// literal one on each world, and whether the drawing issued exactly the GL
// calls it should with no heap allocation. Exits 1 if either check fails.
#include "worlds.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

struct Result {
    double time = 0; // in the benchmark's own unit, per iteration
    benchmark::UserCounters counters;
};

// Keeps the figure of every benchmark; with repetitions, the median's.
class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median) {
                results[run.run_name.function_name] =
                    Result{run.GetAdjustedRealTime(), run.counters};
            }
        }
    }

    std::map<std::string, Result> results;
};

double counter(const Result &r, const char *name)
{
    const auto it = r.counters.find(name);
    return it == r.counters.end() ? 0 : it->second.value;
}

bool summariseSteps(const std::map<std::string, Result> &results)
{
    bool ok = true;
    std::printf("\nGeneration step (steady world: %d generations after seeding)\n",
                steadyGenerations);
    std::printf("%-8s %6s %14s %14s %8s %8s\n", "world", "live", "simuleNext us", "literal us",
                "ratio", "allocs");
    for (const BenchWorld &world : benchWorlds()) {
        const auto fast = results.find("step/simuleNext/" + world.name);
        const auto literal = results.find("step/literalStep/" + world.name);
        if (fast == results.end() || literal == results.end()) {
            continue;
        }
        const double allocs = counter(fast->second, "allocs");
        ok = ok && allocs == 0;
        std::printf("%-8s %6.0f %14.2f %14.2f %8.4f %8.0f\n", world.name.c_str(),
                    counter(fast->second, "live"), fast->second.time, literal->second.time,
                    fast->second.time / literal->second.time, allocs);
    }
    return ok;
}

bool summariseDrawing(const std::map<std::string, Result> &results)
{
    bool ok = true;
    std::printf("\nDrawing against a null GL (per frame: outline, then every live cell)\n");
    std::printf("%-12s %6s %10s %10s %10s %8s %6s\n", "world", "live", "us", "GL calls", "expected",
                "allocs", "calls");
    for (const BenchWorld &world : benchWorlds()) {
        const auto frame = results.find("draw/frame/" + world.name);
        if (frame == results.end()) {
            continue;
        }
        const Result &r = frame->second;
        const bool exact = counter(r, "mismatch") == 0;
        const double allocs = counter(r, "allocs");
        ok = ok && exact && allocs == 0;
        std::printf("%-12s %6.0f %10.2f %10.0f %10.0f %8.0f %6s\n", world.name.c_str(),
                    counter(r, "live"), r.time, counter(r, "glCalls"), counter(r, "expected"),
                    allocs, exact ? "exact" : "WRONG");
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const bool stepsOk = summariseSteps(reporter.results);
    const bool drawingOk = summariseDrawing(reporter.results);
    if (!stepsOk || !drawingOk) {
        std::printf("\nFAILED: a step allocated, or the drawing did not issue exactly its calls\n");
        return 1;
    }
    return 0;
}
