// simuleNext against literalStep, the rule written out cell by cell: from
// random worlds, from worlds built to put live cells on every face, edge and
// corner of the box, with cell values other than 1 and with other rule
// bounds, both steps must give the same world after every generation.
#include "literal_step.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int n = OpenDomain::n;

struct Bounds {
    const char *name;
    int bornMin, bornMax, keptMin, keptMax;
};

// The default rule, other rules that keep worlds alive, and bounds at and
// beyond the ends of the count's range 0..27 (empty, reversed, negative).
constexpr Bounds ruleBounds[] = {
    {"default", 4, 4, 3, 4},
    {"wide", 5, 7, 4, 9},
    {"birth from nothing", 0, 0, 1, 27},
    {"whole range", 0, 27, 0, 27},
    {"reversed birth", 9, 2, 2, 5},
    {"beyond the range", -5, 3, 20, 40},
    {"never", 28, 100, -10, -1},
    {"overlapping", 3, 6, 5, 8},
};

void setBounds(OpenDomain &d, const Bounds &b)
{
    d.borningMin = b.bornMin;
    d.borningMax = b.bornMax;
    d.survivingMin = b.keptMin;
    d.survivingMax = b.keptMax;
}

std::unique_ptr<OpenDomain> copyOf(const OpenDomain &d)
{
    return std::make_unique<OpenDomain>(d);
}

testing::AssertionResult sameWorld(const OpenDomain &fast, const OpenDomain &literal)
{
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < n; ++k) {
                if (fast.world[i][j][k] != literal.world[i][j][k]) {
                    return testing::AssertionFailure()
                           << "cell (" << i << ", " << j << ", " << k << "): simuleNext gives "
                           << fast.world[i][j][k] << ", the rule " << literal.world[i][j][k];
                }
            }
        }
    }
    return testing::AssertionSuccess();
}

// Runs both steps side by side from the given world; returns the population
// of the last generation so that callers can tell a dead run from a live one.
int expectSameEvolution(const OpenDomain &start, int generations)
{
    auto fast = copyOf(start);
    auto literal = copyOf(start);
    for (int g = 1; g <= generations; ++g) {
        fast->simuleNext();
        literalStep(*literal);
        const testing::AssertionResult same = sameWorld(*fast, *literal);
        if (!same) {
            ADD_FAILURE() << "generation " << g << ": " << same.message();
            return -1;
        }
    }
    return literal->population();
}

// Each cell live with the odds 1 in `odds`, holding a value drawn by `value`.
template <typename Value>
void randomWorld(OpenDomain &d, std::mt19937 &engine, unsigned odds, Value value)
{
    for (auto &plane : d.world) {
        for (auto &row : plane) {
            for (int &cell : row) {
                cell = engine() % odds == 0 ? value(engine) : 0;
            }
        }
    }
}

int one(std::mt19937 &)
{
    return 1;
}

// Any non-zero value, negative and extreme ones included.
int anyNonZero(std::mt19937 &engine)
{
    constexpr int values[] = {1, 2, -1, 7, INT_MAX, INT_MIN, 1 << 8, 1 << 16};
    return values[engine() % (sizeof values / sizeof values[0])];
}

TEST(StepDifferential, RandomWorldsUnderTheDefaultRuleEvolveAlike)
{
    // The program's own odds grow into a busy steady state; the denser ones
    // crowd and thin out first. Each seed is one whose world stays alive.
    struct Start {
        unsigned seed, odds;
    };
    constexpr Start starts[] = {{0, 70}, {2, 70}, {1, 20}, {0, 2}};
    constexpr int generations = 100;
    auto start = std::make_unique<OpenDomain>();
    for (const Start &s : starts) {
        SCOPED_TRACE("seed " + std::to_string(s.seed) + ", odds 1 in " + std::to_string(s.odds));
        std::mt19937 engine(s.seed);
        randomWorld(*start, engine, s.odds, one);
        const int population = expectSameEvolution(*start, generations);
        // A run that died out would have compared empty worlds for most of
        // its length and proved little.
        EXPECT_GT(population, 0);
    }
}

// Values other than 1 only exist until the first step, and the odd rules
// settle (dead, full or still) within a few generations.
TEST(StepDifferential, RandomWorldsWithAnyNonZeroValueUnderEveryRuleEvolveAlike)
{
    constexpr int generations = 8;
    auto start = std::make_unique<OpenDomain>();
    std::mt19937 engine(1234);
    for (const Bounds &bounds : ruleBounds) {
        for (const unsigned odds : {3u, 30u}) {
            SCOPED_TRACE(std::string(bounds.name) + ", odds 1 in " + std::to_string(odds));
            randomWorld(*start, engine, odds, anyNonZero);
            setBounds(*start, bounds);
            expectSameEvolution(*start, generations);
        }
    }
}

// Dense random blocks of 3 x 3 x 3 cells at every corner, on every edge and
// every face of the box, and one in the middle: each axis takes the low end,
// the middle or the high end.
void worldOnEveryBoundary(OpenDomain &d, std::mt19937 &engine)
{
    d.clear();
    constexpr int starts[] = {0, n / 2 - 1, n - 3};
    for (const int i0 : starts) {
        for (const int j0 : starts) {
            for (const int k0 : starts) {
                for (int i = i0; i < i0 + 3; ++i) {
                    for (int j = j0; j < j0 + 3; ++j) {
                        for (int k = k0; k < k0 + 3; ++k) {
                            d.world[i][j][k] = engine() % 2 == 0 ? anyNonZero(engine) : 0;
                        }
                    }
                }
            }
        }
    }
}

TEST(StepDifferential, BlocksOnEveryFaceEdgeAndCornerEvolveAlike)
{
    constexpr int generations = 20;
    auto start = std::make_unique<OpenDomain>();
    std::mt19937 engine(42);
    for (const Bounds &bounds : ruleBounds) {
        SCOPED_TRACE(bounds.name);
        worldOnEveryBoundary(*start, engine);
        setBounds(*start, bounds);
        expectSameEvolution(*start, generations);
    }
}

// The whole outer shell live, with the given value: every face, edge and
// corner cell sees a different number of neighbours inside the box.
TEST(StepDifferential, LiveShellEvolvesAlike)
{
    constexpr int generations = 6;
    auto start = std::make_unique<OpenDomain>();
    for (const int value : {1, -3, INT_MIN}) {
        for (const Bounds &bounds : ruleBounds) {
            SCOPED_TRACE(std::string(bounds.name) + ", value " + std::to_string(value));
            start->clear();
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    for (int k = 0; k < n; ++k) {
                        const bool onShell =
                            i == 0 || j == 0 || k == 0 || i == n - 1 || j == n - 1 || k == n - 1;
                        start->world[i][j][k] = onShell ? value : 0;
                    }
                }
            }
            setBounds(*start, bounds);
            expectSameEvolution(*start, generations);
        }
    }
}

} // namespace
