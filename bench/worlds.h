// The worlds every benchmark runs on.
#ifndef CUBARIUM_BENCH_WORLDS_H
#define CUBARIUM_BENCH_WORLDS_H

#include "open_domain.h"

#include <string>
#include <vector>

// The worlds every benchmark runs on, each built the same way in every run.
struct BenchWorld {
    std::string name;
    void (*build)(OpenDomain &);
};

const std::vector<BenchWorld> &benchWorlds();

// Generations run from the seeded world to reach the steady state.
constexpr int steadyGenerations = 100;

#endif
