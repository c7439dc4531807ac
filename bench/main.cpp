// Runs every benchmark, then prints a summary: the fast step against the
// literal one on each world, and whether the drawing issued exactly the GL
// calls it should with no heap allocation. Exits 1 if either check fails, or
// if a result a check needs is missing: a filter that leaves benchmarks out
// fails too, since their checks were not made.
#include "worlds.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Result {
    double time = 0; // in the benchmark's own unit, per iteration
    benchmark::UserCounters counters;
};

// Keeps the figure of every benchmark that ran to its end; with repetitions,
// the median's.
class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!run.error_occurred && (run.run_type == Run::RT_Iteration || median)) {
                results[run.run_name.function_name] =
                    Result{run.GetAdjustedRealTime(), run.counters};
            }
        }
    }

    std::map<std::string, Result> results;
};

// The results and counters the checks read, and the names of those that are
// not there: read as zero, a missing counter would pass its check.
class Findings
{
public:
    explicit Findings(const std::map<std::string, Result> &results) : results_(results) {}

    const Result *result(const std::string &name)
    {
        const auto it = results_.find(name);
        if (it == results_.end()) {
            missing_.push_back(name);
            return nullptr;
        }
        return &it->second;
    }

    double counter(const std::string &benchmark, const Result &r, const char *name)
    {
        const auto it = r.counters.find(name);
        if (it == r.counters.end()) {
            missing_.push_back(benchmark + " (counter " + name + ")");
            return 0;
        }
        return it->second.value;
    }

    const std::vector<std::string> &missing() const { return missing_; }

private:
    const std::map<std::string, Result> &results_;
    std::vector<std::string> missing_;
};

bool summariseSteps(Findings &findings)
{
    bool ok = true;
    std::printf("\nGeneration step (steady world: %d generations after seeding)\n",
                steadyGenerations);
    std::printf("%-8s %6s %14s %14s %8s %8s\n", "world", "live", "simuleNext us", "literal us",
                "ratio", "allocs");
    for (const BenchWorld &world : benchWorlds()) {
        const std::string fastName = "step/simuleNext/" + world.name;
        const Result *fast = findings.result(fastName);
        const Result *literal = findings.result("step/literalStep/" + world.name);
        if (fast == nullptr || literal == nullptr) {
            std::printf("%-8s missing\n", world.name.c_str());
            continue;
        }
        const double allocs = findings.counter(fastName, *fast, "allocs");
        ok = ok && allocs == 0;
        std::printf("%-8s %6.0f %14.2f %14.2f %8.4f %8.0f\n", world.name.c_str(),
                    findings.counter(fastName, *fast, "live"), fast->time, literal->time,
                    fast->time / literal->time, allocs);
    }
    return ok;
}

bool summariseFrame(Findings &findings, const std::string &label, const std::string &name)
{
    const Result *r = findings.result(name);
    if (r == nullptr) {
        std::printf("%-12s missing\n", label.c_str());
        return true;
    }
    const bool exact = findings.counter(name, *r, "mismatch") == 0;
    const double allocs = findings.counter(name, *r, "allocs");
    std::printf("%-12s %6.0f %10.2f %10.0f %10.0f %8.0f %6s\n", label.c_str(),
                findings.counter(name, *r, "live"), r->time, findings.counter(name, *r, "glCalls"),
                findings.counter(name, *r, "expected"), allocs, exact ? "exact" : "WRONG");
    return exact && allocs == 0;
}

bool summariseDrawing(Findings &findings)
{
    std::printf("\nDrawing against a null GL (per frame: outline, then every live cell)\n");
    std::printf("%-12s %6s %10s %10s %10s %8s %6s\n", "world", "live", "us", "GL calls", "expected",
                "allocs", "calls");
    bool ok = summariseFrame(findings, "outline", "draw/drawDomain");
    for (const BenchWorld &world : benchWorlds()) {
        ok = summariseFrame(findings, world.name, "draw/frame/" + world.name) && ok;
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
    const size_t matched = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (matched == 0) {
        std::printf("\nFAILED: no benchmark matched the filter\n");
        return 1;
    }
    Findings findings(reporter.results);
    const bool stepsOk = summariseSteps(findings);
    const bool drawingOk = summariseDrawing(findings);
    if (!findings.missing().empty()) {
        std::printf("\nFAILED: no result, so no check, for:\n");
        for (const std::string &name : findings.missing()) {
            std::printf("  %s\n", name.c_str());
        }
        return 1;
    }
    if (!stepsOk || !drawingOk) {
        std::printf("\nFAILED: a step allocated, or the drawing did not issue exactly its calls\n");
        return 1;
    }
    return 0;
}
