// The life domain without its drawing: the generation rule, seeding, and the
// pace and pause controls.
#include "case_name.h"
#include "literal_step.h"
#include "open_domain.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Cell = std::array<int, 3>;
using Cells = std::vector<Cell>;

// A cleared domain on the heap: the world alone is 108 kB.
std::unique_ptr<OpenDomain> emptyDomain()
{
    auto domain = std::make_unique<OpenDomain>();
    domain->clear();
    return domain;
}

// Only the listed cells are written, so repeated calls add up. Indices are used unchecked and must
// lie between 0 and n - 1 on every axis.
void setCells(OpenDomain &domain, const Cells &cells, int value = 1)
{
    for (const Cell &c : cells) {
        domain.world[c[0]][c[1]][c[2]] = value;
    }
}

// The live cells in sweep order (i slowest, k fastest), which is also the
// lexicographic order the expectations below are written in.
Cells liveCells(const OpenDomain &domain)
{
    Cells cells;
    for (int i = 0; i < OpenDomain::n; ++i) {
        for (int j = 0; j < OpenDomain::n; ++j) {
            for (int k = 0; k < OpenDomain::n; ++k) {
                // Every non-zero value counts as live and the value itself is dropped, so a world
                // holding 7 and one holding 1 in the same cell give equal lists. Tests that care
                // about the stored value also call onlyZeroAndOne.
                if (domain.world[i][j][k] != 0) {
                    cells.push_back({i, j, k});
                }
            }
        }
    }
    return cells;
}

// Complements liveCells, which cannot tell a 1 from any other non-zero value.
bool onlyZeroAndOne(const OpenDomain &domain)
{
    for (const auto &plane : domain.world) {
        for (const auto &row : plane) {
            for (const int cell : row) {
                if (cell != 0 && cell != 1) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Every cell of the box spanned by two opposite corners, in sweep order.
Cells box(Cell low, Cell high)
{
    // Both corners are inclusive: (10, 10, 14) to (11, 11, 16) gives 2 x 2 x 3 = 12 cells. A low
    // corner above the high one on any axis gives an empty list, so callers must order them.
    Cells cells;
    for (int i = low[0]; i <= high[0]; ++i) {
        for (int j = low[1]; j <= high[1]; ++j) {
            for (int k = low[2]; k <= high[2]; ++k) {
                cells.push_back({i, j, k});
            }
        }
    }
    return cells;
}

struct PatternCase {
    const char *name;
    Cells start;
    // Entry g is the whole set of live cells expected after g + 1 steps, in sweep order. An empty
    // entry means an empty world, while an empty vector would check nothing.
    std::vector<Cells> generations;
};

class Patterns : public testing::TestWithParam<PatternCase>
{
};

TEST_P(Patterns, EvolveAsTheRuleSays)
{
    const PatternCase &c = GetParam();
    auto domain = emptyDomain();
    setCells(*domain, c.start);
    // The world is carried from one generation to the next, so each expectation builds on the step
    // before it.
    for (size_t g = 0; g < c.generations.size(); ++g) {
        domain->simuleNext();
        EXPECT_EQ(liveCells(*domain), c.generations[g]) << "generation " << g + 1;
    }
}

// In the rows, the middle cell has two live neighbours and stays while the ends have one and die;
// the lone survivor dies a step later. In the flat square each cell has three neighbours and
// stays, and each of the eight cells directly above and below it sees all four and is born, which
// makes 12. In the corner, the four missing cells of the 2 x 2 x 2 block each touch all four live
// ones, so the block fills.
INSTANTIATE_TEST_SUITE_P(
    Rule, Patterns,
    testing::Values(
        PatternCase{"EmptyWorldStaysEmpty", {}, {{}, {}}},
        PatternCase{"SingleCellDies", {{15, 15, 15}}, {{}}},
        PatternCase{"AdjacentPairDies", {{10, 10, 10}, {10, 10, 11}}, {{}}},
        PatternCase{
            "RowAlongFirstAxis", {{9, 15, 15}, {10, 15, 15}, {11, 15, 15}}, {{{10, 15, 15}}, {}}},
        PatternCase{
            "RowAlongSecondAxis", {{15, 9, 15}, {15, 10, 15}, {15, 11, 15}}, {{{15, 10, 15}}, {}}},
        PatternCase{
            "RowAlongThirdAxis", {{15, 15, 9}, {15, 15, 10}, {15, 15, 11}}, {{{15, 15, 10}}, {}}},
        PatternCase{"FlatSquareGrowsIntoBlock",
                    {{10, 10, 15}, {10, 11, 15}, {11, 10, 15}, {11, 11, 15}},
                    {box({10, 10, 14}, {11, 11, 16})}},
        PatternCase{"CornerTetrahedronFillsCorner",
                    {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                    {box({0, 0, 0}, {1, 1, 1})}}),
    CaseName());

// A flat 2 x 2 square lying on a face of the box grows into the box only: with
// wrap-around, cells on the opposite face would be born as well.
TEST(Rule, NoWrapAroundAtAnyFace)
{
    for (int axis = 0; axis < 3; ++axis) {
        for (const int face : {0, OpenDomain::n - 1}) {
            SCOPED_TRACE("axis " + std::to_string(axis) + ", face " + std::to_string(face));
            // The layer next to the face, inside the box: 1 for face 0, 28 for face 29.
            const int inner = face == 0 ? 1 : face - 1;
            Cell low{10, 10, 10};
            Cell high{11, 11, 11};
            // Flattens the 2 x 2 x 2 box to one layer: axis 0 with face 29 gives (29, 10, 10) to
            // (29, 11, 11), four cells.
            low[axis] = high[axis] = face;
            auto domain = emptyDomain();
            setCells(*domain, box(low, high));

            domain->simuleNext();

            // At the upper face the inner layer has the smaller index, and box needs its low
            // corner first. The result is layers 0 to 1 or 28 to 29, eight cells in all.
            low[axis] = std::min(face, inner);
            high[axis] = std::max(face, inner);
            EXPECT_EQ(liveCells(*domain), box(low, high));
        }
    }
}

// The fate of a centre cell by its own state and the number of its live
// neighbours, taken among the corners of its 3 x 3 x 3 block so that none of
// them touches another.
struct NeighbourCase {
    bool centreLive;
    // At most 8, the number of corners that the test can fill.
    int neighbours;
    bool liveAfter;
};

class Neighbours : public testing::TestWithParam<NeighbourCase>
{
};

TEST_P(Neighbours, DecideTheCentre)
{
    const NeighbourCase &c = GetParam();
    const Cells corners = {{14, 14, 14}, {16, 16, 16}, {14, 16, 14}, {16, 14, 16},
                           {14, 14, 16}, {16, 16, 14}, {14, 16, 16}, {16, 14, 14}};
    auto domain = emptyDomain();
    // Takes the first corners of the list; a count above its size would run past the end.
    setCells(*domain, Cells(corners.begin(), corners.begin() + c.neighbours));
    domain->world[15][15][15] = c.centreLive ? 1 : 0;

    domain->simuleNext();

    // Only the centre is checked, since the cells around it may change as well.
    EXPECT_EQ(domain->world[15][15][15], c.liveAfter ? 1 : 0);
}

// The cases sit on both sides of each limit: a dead cell is born with exactly 4 live neighbours, a
// live one stays with 2 or 3. The default surviving bounds are 3 and 4 because the count for a
// live cell includes the cell itself. Names come out as DeadWith3 or LiveWith2.
INSTANTIATE_TEST_SUITE_P(Rule, Neighbours,
                         testing::Values(NeighbourCase{false, 3, false},
                                         NeighbourCase{false, 4, true},
                                         NeighbourCase{false, 5, false},
                                         NeighbourCase{true, 1, false},
                                         NeighbourCase{true, 2, true}, NeighbourCase{true, 3, true},
                                         NeighbourCase{true, 4, false}),
                         [](const testing::TestParamInfo<NeighbourCase> &info) {
                             return std::string(info.param.centreLive ? "Live" : "Dead") + "With" +
                                    std::to_string(info.param.neighbours);
                         });

TEST(Rule, AnyNonZeroCellCountsAsLive)
{
    auto domain = emptyDomain();
    const Cells square = {{10, 10, 15}, {10, 11, 15}, {11, 10, 15}, {11, 11, 15}};
    // A step that added up the stored values instead of counting non-zero cells would not arrive
    // at 4 here. INT_MIN is included because it has no positive counterpart in an int.
    const int values[] = {7, -1, 2, INT_MIN};
    for (size_t n = 0; n < square.size(); ++n) {
        setCells(*domain, {square[n]}, values[n]);
    }

    domain->simuleNext();

    EXPECT_EQ(liveCells(*domain), box({10, 10, 14}, {11, 11, 16}));
    // The square's cells survive, so their odd values must have been replaced by 1; liveCells
    // alone would not notice if they were kept.
    EXPECT_TRUE(onlyZeroAndOne(*domain));
}

// The pause flag does not hold back simuleNext, and the step leaves the flag set. Holding the
// world still is therefore up to whoever calls it.
TEST(Rule, NextGenerationIgnoresThePause)
{
    auto domain = emptyDomain();
    setCells(*domain, {{10, 10, 15}, {10, 11, 15}, {11, 10, 15}, {11, 11, 15}});
    domain->domainPause = true;

    domain->simuleNext();

    EXPECT_EQ(liveCells(*domain), box({10, 10, 14}, {11, 11, 16}));
    EXPECT_TRUE(domain->getStatus());
}

// The fast step against the rule written out literally, cell for cell, over
// several generations of random worlds, with the bounds as fields.
struct ReferenceCase {
    const char *name;
    // One cell in this many starts live, on average. It must be positive, as it is used as a
    // divisor; 1 fills the world, because every number modulo 1 is 0.
    int liveOneIn;
    int borningMin, borningMax, survivingMin, survivingMax;
};

class MatchesLiteralRule : public testing::TestWithParam<ReferenceCase>
{
};

TEST_P(MatchesLiteralRule, OverSeveralGenerations)
{
    const ReferenceCase &c = GetParam();
    auto fast = emptyDomain();
    auto literal = emptyDomain();
    // Both worlds need the same bounds, or they would part for reasons that have nothing to do
    // with the step.
    for (OpenDomain *d : {fast.get(), literal.get()}) {
        d->borningMin = c.borningMin;
        d->borningMax = c.borningMax;
        d->survivingMin = c.survivingMin;
        d->survivingMax = c.survivingMax;
    }
    // The seed is fixed and the standard defines this generator's output exactly, so a failing
    // world comes back on every run. The draws are reduced with a plain modulo, as the standard's
    // distributions may differ between libraries.
    std::mt19937 generator(20240611);
    // Half of the live cells start as 1 and the rest as other non-zero values, so the first step
    // also meets cells it did not write itself.
    const int liveValues[] = {1, 1, 1, 2, -1, 7};
    for (auto &plane : fast->world) {
        for (auto &row : plane) {
            for (int &cell : row) {
                cell = generator() % c.liveOneIn == 0 ? liveValues[generator() % 6] : 0;
            }
        }
    }
    // Copies the raw values, not just which cells are live. This relies on world being a plain
    // array member, so that sizeof covers all of it.
    std::memcpy(literal->world, fast->world, sizeof fast->world);

    for (int g = 1; g <= 4; ++g) {
        fast->simuleNext();
        literalStep(*literal);
        // Stops at the first generation that differs, because the later ones would differ merely
        // as a consequence.
        ASSERT_EQ(liveCells(*fast), liveCells(*literal)) << "generation " << g;
        ASSERT_TRUE(onlyZeroAndOne(*fast)) << "generation " << g;
    }
}

// Full starts with at least 8 live cells in every count, even at the corners, so all die at once.
// BirthFromNothing gives birth where no neighbour is live and keeps only cells whose count,
// themselves included, is 26 or 27. WideBounds and DisjointRanges move the limits away from the
// defaults, so a step with those built in would fail.
INSTANTIATE_TEST_SUITE_P(Rule, MatchesLiteralRule,
                         testing::Values(ReferenceCase{"Sparse", 70, 4, 4, 3, 4},
                                         ReferenceCase{"Dense", 3, 4, 4, 3, 4},
                                         ReferenceCase{"Full", 1, 4, 4, 3, 4},
                                         ReferenceCase{"WideBounds", 3, 5, 7, 2, 9},
                                         ReferenceCase{"BirthFromNothing", 4, 0, 0, 26, 27},
                                         ReferenceCase{"DisjointRanges", 2, 12, 14, 6, 8}),
                         CaseName());

// Other tests lean on these defaults: the pattern and neighbour tables on the birth and survival
// bounds, and the draw-order test on a randFactor of 70.
TEST(Domain, ConstructionSetsEveryDefault)
{
    const auto domain = std::make_unique<OpenDomain>();
    EXPECT_EQ(domain->rows, 30);
    EXPECT_EQ(domain->lines, 30);
    EXPECT_EQ(domain->rolines, 30);
    EXPECT_EQ(domain->eS, 0.05);
    EXPECT_EQ(domain->pM, 0.01);
    EXPECT_EQ(domain->borningMin, 4);
    EXPECT_EQ(domain->borningMax, 4);
    EXPECT_EQ(domain->survivingMin, 3);
    EXPECT_EQ(domain->survivingMax, 4);
    EXPECT_EQ(domain->randFactor, 70);
    EXPECT_EQ(domain->lifeTime, 200u);
    EXPECT_FALSE(domain->domainPause);
    EXPECT_EQ(domain->getLifeTime(), 200u);
    EXPECT_FALSE(domain->getStatus());
}

// Seeding a world already full of a value that seeding never writes, so a
// cell that it skips shows.
struct SeedCase {
    int randFactor;
    double expectedLive;
};

class Seeding : public testing::TestWithParam<SeedCase>
{
};

TEST_P(Seeding, GivesZeroOrOneAtTheOddsOfRandFactor)
{
    const SeedCase &c = GetParam();
    auto domain = emptyDomain();
    domain->fill(5);
    domain->randFactor = c.randFactor;

    domain->initDomain();

    EXPECT_TRUE(onlyZeroAndOne(*domain));
    const double cells = OpenDomain::n * OpenDomain::n * OpenDomain::n;
    // Six standard deviations of a binomial count, as the seed changes with the clock and the
    // count with it. For one in 70, 385.7 cells are expected with a deviation of about 19.5, so
    // anything within about 117 passes; for one in 3, 9000 within about 465.
    const double spread = 6 * std::sqrt(c.expectedLive * (1 - c.expectedLive / cells));
    EXPECT_NEAR(domain->population(), c.expectedLive, spread);
}

INSTANTIATE_TEST_SUITE_P(Domain, Seeding,
                         testing::Values(SeedCase{70, 27000.0 / 70}, SeedCase{3, 27000.0 / 3}),
                         [](const testing::TestParamInfo<SeedCase> &info) {
                             return "OneIn" + std::to_string(info.param.randFactor);
                         });

TEST(Domain, TwoReseedsInOneSecondGiveOneWorld)
{
    auto first = emptyDomain();
    auto second = emptyDomain();
    // The seed is the time in whole seconds: retry if a second boundary falls
    // between the two reseeds.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        first->initDomain();
        second->initDomain();
        // The same second before and after means that both reseeds fell within it.
        if (std::time(nullptr) == before) {
            break;
        }
    }
    // Two empty worlds would also be equal, so the comparison means something only if cells are
    // live.
    EXPECT_GT(first->population(), 0);
    EXPECT_EQ(liveCells(*first), liveCells(*second));
}

// The seed is the calendar second, and every cell takes one draw of the C
// library's generator, in sweep order: live when the draw modulo randFactor
// is 2.
TEST(Domain, SeedingDrawsOncePerCellInSweepOrder)
{
    auto domain = emptyDomain();
    std::time_t second = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        second = std::time(nullptr);
        domain->initDomain();
        if (std::time(nullptr) == second) {
            break;
        }
    }
    // Restarts the generator from the seed the domain used, so the loop below replays the same
    // draws. It has to come after the seeding, which takes its draws from the same global
    // generator.
    std::srand(static_cast<unsigned>(second));
    int mismatches = 0;
    for (int i = 0; i < OpenDomain::n; ++i) {
        for (int j = 0; j < OpenDomain::n; ++j) {
            for (int k = 0; k < OpenDomain::n; ++k) {
                const int expected = std::rand() % 70 == 2 ? 1 : 0;
                // Counts the differing cells, so that a wrong order gives one failure instead of
                // thousands.
                mismatches += domain->world[i][j][k] != expected;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Domain, ReseedKeepsPaceAndPause)
{
    auto domain = emptyDomain();
    // Differs from the default of 200, as the pause does from false, so a reseed that restored the
    // defaults would show.
    domain->lifeTime = 700;
    domain->domainPause = true;

    domain->initDomain();

    EXPECT_EQ(domain->getLifeTime(), 700u);
    EXPECT_TRUE(domain->getStatus());
}

// The pace and pause state machine, driven through its operations from a
// given state; every step is checked.
struct PaceStep {
    // The operation to call; the two fields after it are the state expected once it has run.
    void (GameOfLife::*operation)();
    Uint32 lifeTime;
    bool paused;
};

struct PaceCase {
    const char *name;
    Uint32 startLifeTime;
    bool startPaused;
    std::vector<PaceStep> steps;
};

class Pace : public testing::TestWithParam<PaceCase>
{
};

TEST_P(Pace, FollowsTheStateMachine)
{
    const PaceCase &c = GetParam();
    auto domain = emptyDomain();
    domain->lifeTime = c.startLifeTime;
    domain->domainPause = c.startPaused;
    // Steps act on the same domain in turn, so each one starts from the state the previous one
    // left.
    for (size_t s = 0; s < c.steps.size(); ++s) {
        (domain.get()->*c.steps[s].operation)();
        EXPECT_EQ(domain->getLifeTime(), c.steps[s].lifeTime) << "after step " << s + 1;
        EXPECT_EQ(domain->getStatus(), c.steps[s].paused) << "after step " << s + 1;
    }
}

// Faster means a shorter life time per generation, hence the decrement.
constexpr auto faster = &GameOfLife::decLifeTime;
constexpr auto slower = &GameOfLife::incLifeTime;
constexpr auto toggle = &GameOfLife::switchStatus;

// Each press moves the life time by 100, within 100 to 1000. Reaching 1000 does not pause yet; the
// next slower press does. While paused, faster or slower resumes and moves the pace in the same
// press, except at a limit: faster at 100 just resumes, and slower at 1000 stays paused.
INSTANTIATE_TEST_SUITE_P(
    Domain, Pace,
    testing::Values(
        PaceCase{"FasterStopsAt100", 200, false, {{faster, 100, false}, {faster, 100, false}}},
        PaceCase{"SlowerPausesAt1000ThenFasterResumes",
                 200,
                 false,
                 {{slower, 300, false},
                  {slower, 400, false},
                  {slower, 500, false},
                  {slower, 600, false},
                  {slower, 700, false},
                  {slower, 800, false},
                  {slower, 900, false},
                  {slower, 1000, false},
                  {slower, 1000, true},
                  {slower, 1000, true},
                  {faster, 900, false}}},
        PaceCase{"FasterAt100WhilePausedResumes", 100, true, {{faster, 100, false}}},
        PaceCase{"FasterWhilePausedResumesFaster", 500, true, {{faster, 400, false}}},
        PaceCase{"SlowerWhilePausedResumesSlower", 500, true, {{slower, 600, false}}},
        PaceCase{
            "SwitchFlipsThePauseOnly", 300, false, {{toggle, 300, true}, {toggle, 300, false}}}),
    CaseName());

} // namespace
