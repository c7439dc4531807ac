// The domain with its state open to tests and benchmarks.
#ifndef CUBARIUM_TESTS_OPEN_DOMAIN_H
#define CUBARIUM_TESTS_OPEN_DOMAIN_H

#include "gamelife.h"

#include <cstring>

// Opens the domain's protected state to tests and benchmarks, so they can
// build worlds by hand and read the fields back.
class OpenDomain : public GameOfLife
{
public:
    static constexpr int n = worldSize;
    using World = int[n][n][n];

    using GameOfLife::borningMax;
    using GameOfLife::borningMin;
    using GameOfLife::domainPause;
    using GameOfLife::eS;
    using GameOfLife::lifeTime;
    using GameOfLife::lines;
    using GameOfLife::pM;
    using GameOfLife::randFactor;
    using GameOfLife::rolines;
    using GameOfLife::rows;
    using GameOfLife::survivingMax;
    using GameOfLife::survivingMin;
    using GameOfLife::world;

    void clear() { std::memset(world, 0, sizeof world); }
    void fill(int value)
    {
        for (auto &plane : world) {
            for (auto &row : plane) {
                for (int &cell : row) {
                    cell = value;
                }
            }
        }
    }
    int population() const
    {
        int count = 0;
        for (const auto &plane : world) {
            for (const auto &row : plane) {
                for (const int cell : row) {
                    count += cell != 0;
                }
            }
        }
        return count;
    }
};

#endif
