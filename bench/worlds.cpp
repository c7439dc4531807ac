// The benchmark worlds: empty, seeded from a fixed engine, steady and full.
#include "worlds.h"

#include <random>

namespace {

// The program seeds with the clock; the benchmarks need the same world in
// every run, so they draw from a fixed engine, one draw per cell in sweep
// order, live when the draw modulo randFactor is 2 as in the program.
void seeded(OpenDomain &d)
{
    std::mt19937 engine(1);
    for (auto &plane : d.world) {
        for (auto &row : plane) {
            for (int &cell : row) {
                cell = static_cast<int>(engine() % static_cast<unsigned>(d.randFactor)) == 2;
            }
        }
    }
}

void steady(OpenDomain &d)
{
    seeded(d);
    for (int g = 0; g < steadyGenerations; ++g) {
        d.simuleNext();
    }
}

void empty(OpenDomain &d)
{
    d.clear();
}

void full(OpenDomain &d)
{
    d.fill(1);
}

} // namespace

const std::vector<BenchWorld> &benchWorlds()
{
    static const std::vector<BenchWorld> worlds = {
        {"empty", empty},
        {"seeded", seeded},
        {"steady", steady},
        {"full", full},
    };
    return worlds;
}
