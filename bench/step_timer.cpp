// Times the generation step on each benchmark world, one step at a time from
// the same starting world, and prints per world its live cells and the median
// time of a step in microseconds. Built from the program's own source both
// natively and to WebAssembly (run under node) by
// bench/measure-wasm-step.sh, which sets the two side by side; it needs
// nothing but the C++ library and the clock, so that the two builds time the
// same code in the same way.
#include "worlds.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int warmUpSteps = 200;
constexpr int timedSteps = 3000;

double medianStepMicroseconds(const OpenDomain &start)
{
    auto d = std::make_unique<OpenDomain>();
    std::vector<double> times;
    times.reserve(timedSteps);
    for (int i = 0; i < warmUpSteps + timedSteps; ++i) {
        std::memcpy(d->world, start.world, sizeof d->world);
        const auto t0 = std::chrono::steady_clock::now();
        d->simuleNext();
        const auto t1 = std::chrono::steady_clock::now();
        if (i >= warmUpSteps) {
            times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
    }
    std::nth_element(times.begin(), times.begin() + timedSteps / 2, times.end());
    return times[timedSteps / 2];
}

} // namespace

int main()
{
    for (const BenchWorld &world : benchWorlds()) {
        auto start = std::make_unique<OpenDomain>();
        world.build(*start);
        std::printf("%s %d %.2f\n", world.name.c_str(), start->population(),
                    medianStepMicroseconds(*start));
    }
    return 0;
}
